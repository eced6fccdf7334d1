#include "cloth/time_step.h"

#include <cstring>

#include "cloth/cloth_state.h"
#include "cloth/grid_regions.h"
#include "cloth/interior_springs.h"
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
    ClothNode& node = clothGrid[row][column];
    forEachNeighbour(region, [&node] {
        // springKernel(), with the node looked up once rather than per slot.
        evaluateSpring(node, clothGrid[row + rowOffset][column + columnOffset], slotCount);
        ++slotCount;
    });
}

}  // namespace

void accumulateSpringForces() {
    accumulateInteriorSprings();
    for (const GridRegion& region : borderRegions) {
        forEachNodeRowsOuter(region, [&region] {
            evaluateNodeSprings(region);
            sumSpringForces(clothGrid[row][column], slotCount);
        });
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
