#pragma once
// The render window: the window class, the window (windowed or fullscreen on a
// changed display mode), its drawing surface and the GL context, built in one
// fixed order and released in the reverse order. Every failure is told to the
// user in a message box. The handles live with the rest of the shell's state
// (shell/control_state.h).

#include "platform/platform.h"
#include "shell/control_state.h"

// The window every program asks for, at start and at every fullscreen toggle.
inline constexpr const char* renderWindowTitle = "Oxam's OpenGL Framework";
inline constexpr int renderWindowWidth = 640;
inline constexpr int renderWindowHeight = 480;
inline constexpr int renderWindowBits = 16;

// The pixel format asked for: double-buffered RGBA of `bits` colour bits with
// a 16-bit depth buffer, drawn to a window by OpenGL.
PixelFormatRequest pixelFormatRequest(int bits);

// Builds everything, makes the GL context current, sets the viewport and runs
// initScene. True when the window is up and the scene ready. On failure it has
// released what it built (except after the fullscreen refusal, which leaves
// the class registered) and told the user why. When the user answers No to a
// window in place of a refused fullscreen mode it also posts the quit message:
// the program is to end as the user chose; told to end while that question
// is up, it returns false at once and leaves the waiting quit to end it.
// Sets fullscreenMode, which stays false when the user accepts a window
// instead of a refused fullscreen.
bool createRenderWindow(const char* title, int width, int height, int bits, bool fullscreen);

// Releases whatever is held, in reverse order of building. A failing step is
// told to the user and the rest of the release goes on. Safe with any subset
// of the handles held.
void destroyRenderWindow();
