#pragma once
// The simulation parameters that initScene sets every time it runs, and the
// pin switch; defined with the rest of the simulation's state in
// cloth_state.cpp. Their values per program are in that program's
// program_parameters.h; the constants that never change at run time
// (grid size, pinned nodes, obstacles) are there too.

#include "cloth/cloth_node.h"

extern float spacing;        // distance between neighbouring nodes at rest
extern float stiffness;      // Hooke constant of every spring
extern float damping;        // velocity factor per step
extern ClothVector gravity;  // added to every free node's spring force sum

// While set, the two pinned nodes end every frame as they began it.
// Set at start; toggled by the B key, never by initScene.
extern bool pinEnabled;
