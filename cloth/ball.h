#pragma once
// The ball that the user moves with the keys (drapeA and drapeD).

#include "cloth/cloth_node.h"

// Centre of the ball, radius 1.0. At the origin at start; only the keys move
// it, and neither initScene nor the fullscreen toggle does.
extern ClothVector ballPosition;
