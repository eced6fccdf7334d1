// Phase 3 of drapeA: a node that touches the ball or lies inside the table
// volume has its velocity reversed; every other node takes one semi-implicit
// Euler step under its spring forces and gravity.

#include "cloth/ball.h"
#include "cloth/cloth_state.h"
#include "cloth/euler_step.h"
#include "cloth/time_step.h"

namespace {

// A node this close to the ball's centre (squared) touches it; a little more
// than the drawn radius of 1.0.
constexpr double contactDistanceSquared = 1.05;

float nodeMass() { return 45 * spacing / 3; }

// The open box under the table top: -2.35 < x < 2.35, -4.05 < y < 0.05,
// -11.35 < z < -6.65, every bound strict. The bounds that follow spacing are
// worked out once per step, each in the precision its comparison uses.
struct TableVolume {
    float lowX = -45 * spacing / 4;          // against x + 0.1
    double highX = 45 * spacing / 4 + 0.1;
    float lowZ = -225 * spacing / 4;         // against z + 0.1
    double highZ = 0.1 - 135 * spacing / 4;

    // Every comparison is made, joined with & rather than &&: the same
    // answer without a branch per bound for nodes at the table's edges.
    bool contains(const ClothVector& p) const {
        return (p.x + 0.1 > lowX) & (p.x < highX)
             & (p.y > -4.05) & (p.y < 0.05)
             & (p.z + 0.1 > lowZ) & (p.z < highZ);
    }
};

float squaredDistance(const ClothVector& p, const ClothVector& centre) {
    const double dx = p.x - centre.x;
    const double dy = p.y - centre.y;
    const double dz = p.z - centre.z;
    return static_cast<float>(dx * dx + dy * dy + dz * dz);
}

}  // namespace

void integrateNodes() {
    const TableVolume table;
    const ClothVector ball = ballPosition;
    const float mass = nodeMass();
    stepEveryNodeInto(nextGrid, clothGrid, [&](ClothNode& node) {
        const float d2 = squaredDistance(node.position, ball);
        const bool contact = table.contains(node.position) | (d2 <= contactDistanceSquared);
        if (contact) {
            // Bounce: no force, gravity or damping this step.
            node.velocity.x *= -1.0;
            node.velocity.y *= -1.0;
            node.velocity.z *= -1.0;
        } else {
            sumNetForce(node);
            accelerate(node, mass);
        }
    });
}
