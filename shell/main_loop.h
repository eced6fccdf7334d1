#pragma once
// The program's entry and its only loop, written as one pass at a time so
// that every host runs the same pass: the desktop back to back
// (runMainLoop), the browser once per animation frame until a pass finds the
// queue empty, and drape-capture once per scripted frame in the same way.

// Exit statuses: an end the user chose (Escape, closing the window, a
// terminate signal, or No to a window in place of a refused fullscreen mode),
// and a render window that could not be built, at start or at a fullscreen
// toggle, for any other reason.
inline constexpr int exitStatusSuccess = 0;
inline constexpr int exitStatusWindowFailed = 1;

// What the loop keeps for itself between passes: whether it is to end, and
// the parameter of the last quit message taken, which becomes the status.
struct MainLoop {
    bool done = false;
    int exitStatus = exitStatusSuccess;
};

// What one pass did.
enum class LoopPass {
    tookMessage,      // took one message and dispatched it; nothing else
    foundQueueEmpty,  // drew a frame if the window is active, then applied the held keys
    ended,            // the program is over; the loop's exitStatus says how
};

// Asks whether to run fullscreen and builds the render window. False when
// the program ends there, with its status in `exitStatus`.
bool startProgram(int& exitStatus);

// One pass: if the loop is done, releases the render window and ends;
// otherwise takes one message, or, when the queue is empty, draws a frame
// (while the window is active; Escape ends the loop instead) and applies the
// held keys' actions. A fullscreen toggle whose new window cannot be built
// ends the program at once. Needs the render window built.
LoopPass runLoopPass(MainLoop& loop);

// Passes until one finds the queue empty, which drew the frame, or the
// program ends: one turn of a host that gives the program a turn a frame.
LoopPass runPassesForOneFrame(MainLoop& loop);

// Runs passes back to back until the program ends. Returns the exit status.
int runMainLoop();

// startProgram, then runMainLoop. Returns the exit status.
int runProgram();
