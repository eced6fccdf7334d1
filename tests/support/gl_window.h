#pragma once
// A real SDL window with a GL context, for tests and tools that draw. Runs on
// an X server (Xvfb in the test suite); never falls back to an invisible
// offscreen driver.

#include <SDL2/SDL.h>

struct GlWindow {
    SDL_Window* window;
    SDL_GLContext context;
};

inline constexpr int glWindowWidth = 640;
inline constexpr int glWindowHeight = 480;

// Opens a 640 x 480 window with a double-buffered RGBA context with a 16-bit
// depth buffer and 8 bits per colour channel (so colours read back exactly
// on a 24-bit screen), makes it current and sets the projection as the
// programs do (setProgramProjection). On failure returns false with nothing
// held; SDL_GetError() tells why.
bool openGlWindow(GlWindow& window, const char* title = "drape test");

// Deletes the context and the window. Safe on a window that failed to open.
void closeGlWindow(GlWindow& window);

// Viewport 0, 0, width, height; the projection matrix set to
// gluPerspective(45, width / height in float, 0.1f, 100); then the
// modelview matrix selected and reset to the identity.
void setProgramProjection(int width, int height);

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
