#include "cloth/time_step.h"

#include <cstring>

#include "cloth/cloth_state.h"
#include "cloth/grid_regions.h"
#include "cloth/spring_passes.h"
#include "cloth/spring_kernel.h"

void accumulateSpringForces() {
    accumulateInteriorAndEdges();
    for (int corner = 4; corner < 8; ++corner) {
        const GridRegion& region = borderRegions[corner];
        forEachNodeRowsOuter(region, [&region] { evaluateRegionNode(region); });
    }
}

void copyBackNextGrid() {
    if constexpr (everyNodeStepsEachFrame) {
        // The grids differ in the positions alone: copy those.
        for (row = 0; row <= gridLast; ++row) {
            for (column = 0; column <= gridLast; ++column) {
                ClothNode& node = clothGrid[row][column];
                node.position = nextGrid[row][column].position;
                node.springForceSum = {0, 0, 0};
            }
        }
    } else {
        // One block copy of the whole grid, then the sums: the same records
        // as copying node by node, at the speed of a plain memory copy.
        std::memcpy(clothGrid, nextGrid, sizeof clothGrid);
        for (row = 0; row <= gridLast; ++row) {
            for (column = 0; column <= gridLast; ++column) clothGrid[row][column].springForceSum = {0, 0, 0};
        }
    }
}

void restorePinnedNodes() {
    if (!pinEnabled) return;
    for (int i = 0; i < 2; ++i) clothGrid[pinnedNodes[i].row][pinnedNodes[i].column] = pinnedNodeSave[i];
}

void stepCloth() {
    accumulateSpringForces();
    savePinnedNodes();
    integrateNodes();
    copyBackNextGrid();
    restorePinnedNodes();
}
