// Phase 2 of drapeC: the two pinned nodes of the top edge are held 0.225
// behind the sheet's plane, with the x and y they had when pinning began.
// Every frame pulls them back there before they are saved.

#include "cloth/cloth_state.h"
#include "cloth/time_step.h"

namespace {

// -3.2250001 as a float: the sum and the product in double precision.
float heldDepth() { return static_cast<float>((spacing + 0.015) * (-15.0)); }

}  // namespace

void savePinnedNodes() {
    if (!pinEnabled) return;
    for (const GridIndex& pin : pinnedNodes)
        clothGrid[pin.row][pin.column].springForceSum = {0, 0, 0};
    for (const GridIndex& pin : pinnedNodes)
        clothGrid[pin.row][pin.column].position.z = heldDepth();
    for (int i = 0; i < 2; ++i)
        pinnedNodeSave[i] = clothGrid[pinnedNodes[i].row][pinnedNodes[i].column];
}
