#pragma once
// The program's entry and its only loop.

// Exit statuses: an end the user chose (Escape, closing the window, a
// terminate signal, or No to a window in place of a refused fullscreen mode),
// and a render window that could not be built, at start or at a fullscreen
// toggle, for any other reason.
inline constexpr int exitStatusSuccess = 0;
inline constexpr int exitStatusWindowFailed = 1;

// Asks whether to run fullscreen, builds the render window and runs the loop
// until the user quits. Returns the exit status.
int runProgram();

// One message per pass, or, when the queue is empty, a frame (while the
// window is active) and the held keys' actions. Needs the render window
// built. Releases it when the user quits (Escape, or closing the window) and
// returns the exit status.
int runMainLoop();
