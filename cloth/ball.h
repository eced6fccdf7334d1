#pragma once
// The ball that the user moves with the keys, in the programs with a ball
// only, so it is not part of cloth_state.h: those programs link ball.cpp. The
// shell's ball keys move it, their frames draw it, and drapeA's phase 3
// bounces the cloth off it.

#include "cloth/cloth_node.h"

// Centre of the ball, radius 1.0. At the origin at start; only the keys move
// it, and neither initScene nor the fullscreen toggle does.
extern ClothVector ballPosition;
