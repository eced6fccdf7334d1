#pragma once
// An SDL window with a GL context made current on it: how drape-capture's
// offscreen surface (offscreen_gl.h) and the real windows of the tests and
// benchmarks (tests/support/gl_window.h) are made and let go, written once.

#include <SDL2/SDL.h>

struct GlSurface {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

// What openGlSurface could not make.
enum class GlSurfaceFailure { none, window, context };

// Asks for a double-buffered RGBA context with 8 bits per colour channel (so
// colours read back exactly) and a 16-bit depth buffer, as the programs do;
// creates the window (SDL_WINDOW_OPENGL added to `flags`) and its context,
// and makes it current. SDL's video must be initialised. On failure says
// which step failed, with nothing held; SDL_GetError() tells why.
GlSurfaceFailure openGlSurface(GlSurface& surface, const char* title, int x, int y, int width,
                               int height, Uint32 flags);

// Releases the context, then the window. Safe on a surface that failed to
// open, and twice. SDL's video and the GL library stay loaded: unloading them
// unloads Mesa, after which the sanitizer build's leak checker can no longer
// name (and so no longer suppress) what the driver keeps.
void closeGlSurface(GlSurface& surface);
