// Phase 3 of drapeA, the plain build (ball_table_contact.h): a node that
// touches the ball or lies inside the table volume has its velocity
// reversed; every other node takes one semi-implicit Euler step under its
// spring forces and gravity.

#include "variants/drapeA/ball_table_contact.h"

#include "cloth/euler_step.h"
#include "cloth/time_step.h"

namespace {

float squaredDistance(const ClothVector& p, const ClothVector& centre) {
    const double dx = p.x - centre.x;
    const double dy = p.y - centre.y;
    const double dz = p.z - centre.z;
    return static_cast<float>(dx * dx + dy * dy + dz * dz);
}

void stepNode(ClothNode& node, const StepContext& context) {
    const float d2 = squaredDistance(node.position, context.ball);
    const bool contact = context.table.contains(node.position) || d2 <= contactDistanceSquared;
    if (contact) {
        // Bounce: no force, gravity or damping this step.
        node.velocity.x *= -1.0;
        node.velocity.y *= -1.0;
        node.velocity.z *= -1.0;
    } else {
        sumNetForce(node);
        accelerate(node, context.mass);
    }
}

}  // namespace

void integrateNodesScalar() {
    const StepContext context;
    stepEveryNodeInto(nextGrid, clothGrid,
                      [&context](ClothNode& node) { stepNode(node, context); });
}
