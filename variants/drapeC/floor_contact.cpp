// Phase 3 of drapeC: a node at or below the floor is frozen; every other node
// takes one semi-implicit Euler step.
//
// The test reads the node's y in nextGrid, the one its last step produced. A
// frozen node is never written again, so the copy-back hands it that same
// record every frame until initScene rewrites both grids. Only y is tested:
// the floor has no edges.

#include "cloth/cloth_state.h"
#include "cloth/euler_step.h"
#include "cloth/time_step.h"

namespace {

// Constant, unlike drapeA's mass, which follows spacing.
constexpr double nodeMass = 15.0;

// 5.6 in simulated coordinates, the drawn -1.4 raised by heightOffset.
// Computed in double from the float spacing: 5.59999998, just above the
// float nearest 5.6, so a node at that float is already on the floor.
double floorHeight() { return (spacing - 1.0) * (-7.0); }

}  // namespace

void integrateNodesScalar() {
    const double floor = floorHeight();
    for (row = 0; row <= gridLast; ++row) {
        for (column = 0; column <= gridLast; ++column) {
            ClothNode& next = nextGrid[row][column];
            if (!(floor < next.position.y)) continue;
            ClothNode& node = clothGrid[row][column];
            sumNetForce(node);
            accelerate(node, nodeMass);
            moveInto(next, node);
        }
    }
}
