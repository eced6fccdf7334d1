#pragma once
// drapeD: a 26 x 26 stiffer, heavier sheet pushed along z by a random force
// that changes every frame. The ball and the table are drawn but not felt;
// unlit.

#include "cloth/parameters.h"

// Grid. Most scene sizes are multiples of gridLast and spacing.
inline constexpr int gridSize = 26;
inline constexpr int gridLast = gridSize - 1;  // 25

// Values that initScene gives the simulation parameters.
inline constexpr double spacingAtRest = 0.2;
inline constexpr double stiffnessAtRest = 1.0;
inline constexpr double dampingAtRest = 0.991;

// Held still while pinEnabled is set; pinnedNodeSave[i] holds pinnedNodes[i].
inline constexpr GridIndex pinnedNodes[2] = {{20, 25}, {5, 25}};

// Flat and level, high in the room.
inline ClothVector restPosition(int nodeRow, int nodeColumn) {
    return {nodeRow * spacing - 12 * spacing, 25 * spacing / 2,
            nodeColumn * spacing - 25 * spacing / 2 - 25 * spacing};
}

// The cloth is drawn where it is simulated.
inline constexpr double heightOffset = 0.0;

// Scene. Light 0 is set up but lighting is never switched on.
inline constexpr float lightPosition[4] = {0, 0, -10, 1};
inline constexpr bool sceneIsLit = false;
inline constexpr bool frontFacesOutlinedAtRest = false;
