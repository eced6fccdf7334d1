// Phase 3 of drapeB: a node on or inside the fixed sphere is frozen; every
// other node takes one semi-implicit Euler step.
//
// The test reads the node's position in nextGrid, the one its last step
// produced. A frozen node is never written again, so the copy-back hands it
// that same record every frame: it stays put whatever a key or its pin did
// to it in clothGrid, until initScene rewrites both grids.

#include "cloth/cloth_state.h"
#include "cloth/euler_step.h"
#include "cloth/time_step.h"

namespace {

// Constant, unlike drapeA's mass, which follows spacing.
constexpr double nodeMass = 25.0;

// Squared distance from the sphere's centre, (0, 12, -25 * spacing) in
// simulated coordinates: the drawn (0, 0, -5) raised by heightOffset.
// Each square in double precision, the sum stored as a float.
float squaredDistanceToSphere(const ClothVector& p) {
    const double dx = p.x;
    const double dy = p.y - 12;
    const double dz = 25 * spacing + p.z;
    return static_cast<float>(dx * dx + dy * dy + dz * dz);
}

}  // namespace

void integrateNodesScalar() {
    for (row = 0; row <= gridLast; ++row) {
        for (column = 0; column <= gridLast; ++column) {
            ClothNode& next = nextGrid[row][column];
            if (!(1.0 < squaredDistanceToSphere(next.position))) continue;
            ClothNode& node = clothGrid[row][column];
            sumNetForce(node);
            accelerate(node, nodeMass);
            moveInto(next, node);
        }
    }
}
