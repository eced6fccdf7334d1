#pragma once
// drapeA: a 46 x 46 sheet, lit, falling onto a movable ball and a table.

#include "cloth/parameters.h"

// Grid. Most scene sizes are multiples of gridLast and spacing.
inline constexpr int gridSize = 46;
inline constexpr int gridLast = gridSize - 1;  // 45

// Values that initScene gives the simulation parameters.
inline constexpr double spacingAtRest = 0.2;
inline constexpr double stiffnessAtRest = 0.6;
inline constexpr double dampingAtRest = 0.991;

// Held still while pinEnabled is set; pinnedNodeSave[i] holds pinnedNodes[i].
inline constexpr GridIndex pinnedNodes[2] = {{40, 45}, {5, 45}};

// Flat and level, high in the room.
inline ClothVector restPosition(int nodeRow, int nodeColumn) {
    return {nodeRow * spacing - 22 * spacing, 45 * spacing / 2,
            nodeColumn * spacing - 45 * spacing / 2 - 45 * spacing};
}

// The cloth is simulated this far above where it is drawn.
inline constexpr double heightOffset = 0.0;

// Scene. The light stands at (0, 0, -18) whatever the camera does.
inline constexpr float lightPosition[4] = {0, 0, -18, 1};
inline constexpr bool sceneIsLit = true;
// drapeC alone starts each context with front faces outlined.
inline constexpr bool frontFacesOutlinedAtRest = false;
