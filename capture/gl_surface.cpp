/*
 * Creates and releases an SDL window with its GL context: attributes are set before the window is
 * created, then the context is made, and a context failure hands the half-made surface to
 * closeGlSurface, which frees whatever is non-null.
 */
#include "capture/gl_surface.h"

#include <string>

GlSurfaceFailure openGlSurface(GlSurface& surface, const char* title, int x, int y, int width,
                               int height, Uint32 flags) {
    // Cleared first, so that closing after a failure frees only what this call created.
    surface = GlSurface{};
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    surface.window = SDL_CreateWindow(title, x, y, width, height, flags | SDL_WINDOW_OPENGL);
    if (surface.window == nullptr) return GlSurfaceFailure::window;
    surface.context = SDL_GL_CreateContext(surface.window);
    if (surface.context == nullptr || SDL_GL_MakeCurrent(surface.window, surface.context) != 0) {
        // Letting go of the window may set an error of its own: keep the reason.
        const std::string why = SDL_GetError();
        closeGlSurface(surface);
        SDL_SetError("%s", why.c_str());
        return GlSurfaceFailure::context;
    }
    return GlSurfaceFailure::none;
}

void closeGlSurface(GlSurface& surface) {
    if (surface.context != nullptr) {
        // The context is no longer current before it is deleted.
        SDL_GL_MakeCurrent(surface.window, nullptr);
        SDL_GL_DeleteContext(surface.context);
        surface.context = nullptr;
    }
    if (surface.window != nullptr) {
        SDL_DestroyWindow(surface.window);
        surface.window = nullptr;
    }
}
