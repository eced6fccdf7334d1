// Phase 3 of drapeB, the plain build (sphere_contact.h): a node on or inside
// the fixed sphere is frozen; every other node takes one semi-implicit Euler
// step.
//
// The test reads the node's position in nextGrid, the one its last step
// produced. A frozen node's nextGrid record is never written again, and
// every frame it takes that same record back into clothGrid: it stays put
// whatever a key or its pin did to it there, until initScene rewrites both
// grids.

#include "variants/drapeB/sphere_contact.h"

#include "cloth/euler_step.h"
#include "cloth/time_step.h"

void integrateNodesScalar() {
    for (row = 0; row <= gridLast; ++row) {
        for (column = 0; column <= gridLast; ++column) {
            ClothNode& next = nextGrid[row][column];
            ClothNode& node = clothGrid[row][column];
            if (!(1.0 < squaredDistanceToSphere(next.position))) {
                node = next;
                continue;
            }
            sumNetForce(node);
            accelerate(node, nodeMass);
            moveInto(next, node);
        }
    }
}
