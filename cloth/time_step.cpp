#include "cloth/time_step.h"

#include "cloth/cloth_state.h"
#include "cloth/grid_regions.h"
#include "cloth/spring_kernel.h"
#include "cloth/spring_passes.h"

void accumulateSpringForces() {
    accumulateInteriorAndEdges();
    for (int corner = 4; corner < 8; ++corner) {
        const GridRegion& region = borderRegions[corner];
        forEachNodeRowsOuter(region, [&region] { evaluateRegionNode(region); });
    }
}

void copyBackNextGrid() {
    // Phase 3 leaves the grids differing in the positions alone: a node that
    // stepped was copied into nextGrid and moved there, and a node that did
    // not took its nextGrid record back. Copying the positions thus gives
    // clothGrid every record of nextGrid.
    for (row = 0; row <= gridLast; ++row) {
        for (column = 0; column <= gridLast; ++column) {
            ClothNode& node = clothGrid[row][column];
            node.position = nextGrid[row][column].position;
            node.springForceSum = {0, 0, 0};
        }
    }
}

void restorePinnedNodes() {
    if (!pinEnabled) return;
    for (int i = 0; i < 2; ++i)
        clothGrid[pinnedNodes[i].row][pinnedNodes[i].column] = pinnedNodeSave[i];
}

void stepCloth() {
    accumulateSpringForces();
    savePinnedNodes();
    integrateNodes();
    copyBackNextGrid();
    restorePinnedNodes();
}
