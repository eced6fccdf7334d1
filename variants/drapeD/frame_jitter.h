#pragma once
// The random push of drapeD along z.

// Draws this frame's push: (randomBelow(10) - 5) / 250, one of the ten values
// -0.02, -0.016, ..., 0.012, 0.016 (never +0.02). The time step draws it once
// per frame, before its node loop, and adds it to every node's net force.
float drawFrameJitter();
