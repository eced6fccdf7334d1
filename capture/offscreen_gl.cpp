#include "capture/offscreen_gl.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <cstdlib>

bool openOffscreenGl(OffscreenGl& gl, int width, int height, std::string& error) {
    gl = OffscreenGl{};
    // The same pictures on every machine: Mesa's software renderer even
    // where there is a GPU, unless the caller asks otherwise.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Interruptions are the capture's to handle (it removes what it wrote).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no offscreen video driver: ") + SDL_GetError();
        return false;
    }
    // One more hold on the GL library (EGL) than the window takes: it stays
    // loaded when the window goes, for the rest of the process (see
    // closeOffscreenGl).
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        error = std::string("no EGL library: ") + SDL_GetError();
        return false;
    }
    switch (openGlSurface(gl.surface, "drape-capture", 0, 0, width, height, SDL_WINDOW_HIDDEN)) {
    case GlSurfaceFailure::none: break;
    case GlSurfaceFailure::window:
        error = std::string("no offscreen GL surface (EGL): ") + SDL_GetError();
        return false;
    case GlSurfaceFailure::context:
        error = std::string("no offscreen GL context (EGL): ") + SDL_GetError();
        return false;
    }
    gl.width = width;
    gl.height = height;
    // The surface is single-buffered, but GL draws it as its back buffer and
    // reads from the front by default: read where the frames are drawn.
    GLint drawBuffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    glReadBuffer(static_cast<GLenum>(drawBuffer));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    return true;
}

void readOffscreenPicture(const OffscreenGl& gl, unsigned char* rgbBottomUp) {
    glReadPixels(0, 0, gl.width, gl.height, GL_RGB, GL_UNSIGNED_BYTE, rgbBottomUp);
}

void closeOffscreenGl(OffscreenGl& gl) {
    // SDL's video and the GL library stay until the process ends (gl_surface.h).
    closeGlSurface(gl.surface);
}
