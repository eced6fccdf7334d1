#pragma once
// drapeD's phase 3, in two builds with the same results bit for bit: the
// plain one in random_push.cpp (integrateNodesScalar), and beside it the
// vector build for processors with AVX2 (integrateNodesAvx2), which steps
// eight nodes of a row side by side. This header holds the node mass both
// use and the frame's random push along z that both add.

#include "cloth/cloth_state.h"

// Heavier than drapeA's, and like it following spacing.
inline float nodeMass() { return 25 * spacing; }

// Draws this frame's push: (randomBelow(10) - 5) / 250, one of the ten values
// -0.02, -0.016, ..., 0.012, 0.016 (never +0.02). The time step draws it once
// per frame, before its node loop, and adds it to every node's net force.
float drawFrameJitter();
