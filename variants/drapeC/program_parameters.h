#pragma once
// drapeC: a 16 x 16 sheet hanging upright like a curtain above a floor that
// freezes every node reaching it; unlit, front faces outlined, a small cube
// on every node. The ball keys drag cloth nodes.

#include "cloth/parameters.h"

// Grid. Most scene sizes are multiples of gridLast and spacing.
inline constexpr int gridSize = 16;
inline constexpr int gridLast = gridSize - 1;  // 15

// Values that initScene gives the simulation parameters.
inline constexpr double spacingAtRest = 0.2;
inline constexpr double stiffnessAtRest = 1.0;
inline constexpr double dampingAtRest = 0.994;

// Two nodes of the top edge, held a little behind the sheet while
// pinEnabled is set; pinnedNodeSave[i] holds pinnedNodes[i].
inline constexpr GridIndex pinnedNodes[2] = {{11, 15}, {4, 15}};

// The cloth and the floor are simulated this far above where they are drawn.
inline constexpr double heightOffset = 7.0;

// Upright in the plane z = -3, columns running up from y 5.5 to 8.5: the
// bottom edge starts below the floor at 5.6.
inline ClothVector restPosition(int nodeRow, int nodeColumn) {
    return {nodeRow * spacing - 7 * spacing,
            static_cast<float>(nodeColumn * spacing + 7.0 - 15 * spacing / 2), -15 * spacing};
}

// Scene. Light 0 is set up but lighting is never switched on; every new
// context starts with front faces outlined.
inline constexpr float lightPosition[4] = {0, -32, -58, 1};
inline constexpr bool sceneIsLit = false;
inline constexpr bool frontFacesOutlinedAtRest = true;
