#pragma once
// What the browser's platform offers beyond platform/platform.h. In a page
// the browser owns the loop: it calls the program once per animation frame,
// and the program cannot block between frames. The shell's browser entry
// (shell/browser_main.cpp) uses these; nothing else does.

// Calls `frame` once per animation frame of the page, from now on, until
// webStopFrames. Returns at once; the page then runs on.
void webRunEveryFrame(void (*frame)());
void webStopFrames();

// Tells the page that the program has ended with `exitStatus`: the page says
// so and offers to start it again. Called once, last.
void webProgramEnded(int exitStatus);

// Queues a key's press or release as the page's key events do, for a replay.
void webQueueKeyMessage(int virtualKey, bool down);

// Frames drawn since the page was loaded: one per buffer swap.
long webFramesDrawn();
