#pragma once
// What the held keys do, applied once per pass of the main loop that found
// the message queue empty, whether or not the window is active.

// Turns camera angles in degrees into radians; 3.14, not pi, so that the
// camera moves exactly as it always has.
inline constexpr double degreesToRadians = 3.14 / 180;
// How far one pass of a camera move goes.
inline constexpr double cameraStep = 0.2;

// Applies the action of every key that is down, in a fixed order: pitch up,
// the scene-object keys, pitch down, the camera moves and turns, reset, the
// pin toggle, the fullscreen toggle. False only when the fullscreen toggle
// could not build the new window: the program must end, and the failure has
// been reported and cleaned up already (the quit message waits when the user
// chose that end).
bool applyKeyActions();
