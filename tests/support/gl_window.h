#pragma once
// A real SDL window with a GL context, for tests and tools that draw. Runs on
// an X server (Xvfb in the test suite); never falls back to an invisible
// offscreen driver.

#include "capture/gl_surface.h"

// The window and its context (capture/gl_surface.h opens and closes them).
using GlWindow = GlSurface;

inline constexpr int glWindowWidth = 640;
inline constexpr int glWindowHeight = 480;

// Opens a 640 x 480 window with a double-buffered RGBA context with a 16-bit
// depth buffer and 8 bits per colour channel (so colours read back exactly
// on a 24-bit screen), makes it current and sets the viewport and projection
// with the program's own resizeViewport (shell/viewport.h): whatever links
// this links a program's shell too (drape_link_gl_window). On failure
// returns false with nothing held; SDL_GetError() tells why.
bool openGlWindow(GlWindow& window, const char* title = "drape test");

// Deletes the context and the window. Safe on a window that failed to open.
void closeGlWindow(GlWindow& window);

struct Rgb {
    int r;
    int g;
    int b;
};

// One pixel of the buffer being drawn (the back buffer), in GL window
// coordinates: origin at the bottom left.
Rgb readPixel(int x, int y);

// The whole drawn buffer, 640 x 480 rows of RGB bytes, top row first.
void readPicture(unsigned char* rgbTopDown);

// Where the point (x, y, z) lands in window coordinates under the current
// modelview and projection matrices and viewport; false when it is behind the
// eye or outside the window.
bool projectToWindow(double x, double y, double z, int& windowX, int& windowY);
