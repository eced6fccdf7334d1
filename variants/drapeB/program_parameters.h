#pragma once
// drapeB: a 26 x 26 stiffer sheet, unlit, that falls onto a fixed sphere and
// freezes wherever it touches it. The ball keys drag cloth nodes instead.

#include "cloth/parameters.h"

// Grid. Most scene sizes are multiples of gridLast and spacing.
inline constexpr int gridSize = 26;
inline constexpr int gridLast = gridSize - 1;  // 25

// Values that initScene gives the simulation parameters.
inline constexpr double spacingAtRest = 0.2;
inline constexpr double stiffnessAtRest = 1.0;
inline constexpr double dampingAtRest = 0.994;

// Held still while pinEnabled is set; pinnedNodeSave[i] holds pinnedNodes[i].
inline constexpr GridIndex pinnedNodes[2] = {{21, 25}, {4, 25}};

// The cloth and the sphere are simulated this far above where they are drawn.
inline constexpr double heightOffset = 12.0;

// Flat and level, 12 above its drawn height of 2.5, well clear of the sphere.
inline ClothVector restPosition(int nodeRow, int nodeColumn) {
    return {nodeRow * spacing - 12 * spacing, static_cast<float>(25 * spacing / 2 + 12.0),
            nodeColumn * spacing - 25 * spacing / 2 - 25 * spacing};
}

// Scene. Light 0 is set up but lighting is never switched on.
inline constexpr float lightPosition[4] = {0, 0, -10, 1};
inline constexpr bool sceneIsLit = false;
inline constexpr bool frontFacesOutlinedAtRest = false;
