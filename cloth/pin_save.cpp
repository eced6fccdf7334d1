#include "cloth/cloth_state.h"
#include "cloth/time_step.h"

// Phase 2: the pinned nodes begin the frame with no spring force of their own,
// so that restorePinnedNodes hands them back exactly as they were.
void savePinnedNodes() {
    if (!pinEnabled) return;
    for (int i = 0; i < 2; ++i) {
        ClothNode& node = clothGrid[pinnedNodes[i].row][pinnedNodes[i].column];
        node.springForceSum = {0, 0, 0};
        pinnedNodeSave[i] = node;
    }
}
