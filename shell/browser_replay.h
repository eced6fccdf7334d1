#pragma once
// A replay in the browser: what the page's tests may set up while the start
// question is on screen, so that a run in the browser can be held against
// the same run on the desktop (drape-capture plays the same key scripts):
// a fixed random seed, the camera, a key script played by frame number, and
// a frame after which the program holds still. Nothing of it happens unless
// asked for; the functions the page calls are exported by name (drapeReplay…).

// Queues, as key messages, the key script's presses and releases of `frame`
// (counted from 1), for the passes that draw it.
void queueReplayedKeys(long frame);

// True when the replay has drawn all the frames it asked for, before `frame`.
bool replayHoldsAt(long frame);
