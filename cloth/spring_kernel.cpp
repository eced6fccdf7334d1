/*
 * Evaluates a node's springs through the shared counters that forEachNeighbour sets before each
 * call; slotCount serves as the slot index while it counts.
 */
#include "cloth/spring_kernel.h"

#include "cloth/cloth_state.h"

void springKernel() {
    evaluateSpring(clothGrid[row][column], clothGrid[row + rowOffset][column + columnOffset],
                   slotCount);
}

void evaluateRegionNode(const GridRegion& region) {
    slotCount = 0;
    forEachNeighbour(region, [] {
        springKernel();
        ++slotCount;
    });
    ClothNode& node = clothGrid[row][column];
    // Added onto the existing sum in slot order, never reset here.
    for (int k = 0; k < slotCount; ++k) {
        node.springForceSum.x += node.springForce[k].x;
        node.springForceSum.y += node.springForce[k].y;
        node.springForceSum.z += node.springForce[k].z;
    }
}
