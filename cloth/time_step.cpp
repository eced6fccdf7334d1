#include "cloth/time_step.h"

#include "cloth/cloth_state.h"
#include "cloth/grid_regions.h"
#include "cloth/spring_kernel.h"

namespace {

// Adds the forces of the node's first `count` slots to its force sum, slot by
// slot in ascending order.
inline void sumSpringForces(ClothNode& node, int count) {
    for (int k = 0; k < count; ++k) {
        node.springForceSum.x += node.springForce[k].x;
        node.springForceSum.y += node.springForce[k].y;
        node.springForceSum.z += node.springForce[k].z;
    }
}

inline void evaluateNodeSprings(const GridRegion& region) {
    slotCount = 0;
    forEachNeighbour(region, [] {
        springKernel();
        ++slotCount;
    });
}

}  // namespace

void accumulateSpringForces() {
    forEachNodeColumnsOuter(interiorRegion, [] {
        evaluateNodeSprings(interiorRegion);
        sumSpringForces(clothGrid[row][column], maxSlots);
    });
    for (const GridRegion& region : borderRegions) {
        forEachNodeRowsOuter(region, [&region] {
            evaluateNodeSprings(region);
            sumSpringForces(clothGrid[row][column], slotCount);
        });
    }
}

void copyBackNextGrid() {
    for (row = 0; row <= gridLast; ++row) {
        for (column = 0; column <= gridLast; ++column) {
            ClothNode& node = clothGrid[row][column];
            node = nextGrid[row][column];
            node.springForceSum = {0, 0, 0};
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
