#pragma once
// drapeD's phase 3, in two builds with the same results bit for bit: the
// plain one in random_push.cpp (integrateNodesScalar), and beside it the
// vector build for processors with AVX2 (integrateNodesAvx2), which steps
// eight nodes of a row side by side. This header holds the node mass both
// use; the frame's push is drawn by drawFrameJitter (frame_jitter.h).

#include "cloth/cloth_state.h"

// Heavier than drapeA's, and like it following spacing.
inline float nodeMass() { return 25 * spacing; }
