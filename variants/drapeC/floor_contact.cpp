// Phase 3 of drapeC, the plain build (floor_contact.h): a node at or below
// the floor is frozen; every other node takes one semi-implicit Euler step.
//
// The test reads the node's y in nextGrid, the one its last step produced. A
// frozen node's nextGrid record is never written again, and every frame it
// takes that same record back into clothGrid, until initScene rewrites both
// grids. Only y is tested: the floor has no edges.

#include "variants/drapeC/floor_contact.h"

#include "cloth/euler_step.h"
#include "cloth/time_step.h"

void integrateNodesScalar() {
    const double floor = floorHeight();
    for (row = 0; row <= gridLast; ++row) {
        for (column = 0; column <= gridLast; ++column) {
            ClothNode& next = nextGrid[row][column];
            ClothNode& node = clothGrid[row][column];
            if (!(floor < next.position.y)) {
                node = next;
                continue;
            }
            sumNetForce(node);
            accelerate(node, nodeMass);
            moveInto(next, node);
        }
    }
}
