#pragma once
// A replay in the browser: what the page's tests ask for before the program
// starts, so that a run in the browser can be held against the same run on
// the desktop (drape-capture plays the same key scripts): a fixed random
// seed, the camera, a key script played by frame number, a frame after
// which the program holds still, and the GL calls of the first frames.
//
// The page asks by setting window.drapeReplay before the program's script
// loads, e.g. { seed: 1, camera: [20, 0, 0, -3, 2], keys: "100 down B\n",
// stopAfter: 300, traceFrames: 2 }; every member may be left out. Nothing
// happens unless asked for. Afterwards the page reads the cloth's hash and
// the trace through the functions exported by name (drapeClothHash,
// drapeReplayTrace), which it calls only between frames: never while a
// message box or the switch to fullscreen waits.

// Takes what the page asked for. Called first, before the start question.
void loadReplay();

// Queues, as key messages, the key script's presses and releases of `frame`
// (counted from 1), for the passes that draw it.
void queueReplayedKeys(long frame);

// True when the replay has drawn all the frames it asked for, before `frame`.
bool replayHoldsAt(long frame);
