#pragma once
// A GL context with no window and no display: SDL's offscreen video driver
// over EGL, on Mesa's software renderer, drawing into a width x height
// buffer that glReadPixels reads back.

#include <string>

#include "capture/gl_surface.h"

struct OffscreenGl {
    GlSurface surface;
    int width = 0;
    int height = 0;
};

// Makes the context current, with 8 bits per colour channel and a 16-bit
// depth buffer as the programs ask for. False with `error` saying why (no
// EGL, no software renderer, ...), with nothing held.
bool openOffscreenGl(OffscreenGl& gl, int width, int height, std::string& error);

// The whole buffer the frames are drawn into: 3 bytes a pixel, rows bottom
// first. Waits for the drawing to finish.
void readOffscreenPicture(const OffscreenGl& gl, unsigned char* rgbBottomUp);

// Releases the context and the window. Safe after a failed open.
void closeOffscreenGl(OffscreenGl& gl);
