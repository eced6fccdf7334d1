// Phase 3 of drapeD, the plain build (random_push.h): every node takes one
// semi-implicit Euler step under its spring forces, gravity and the frame's
// random push along z. Nothing is an obstacle: the ball and the table are
// drawn but the cloth passes through them.

#include "variants/drapeD/random_push.h"

#include "cloth/euler_step.h"
#include "cloth/random.h"
#include "cloth/time_step.h"

float drawFrameJitter() { return static_cast<float>(randomBelow(10) - 5) / 250; }

void integrateNodesScalar() {
    // One push for the whole sheet: it sways, it does not crumple.
    const float frameJitter = drawFrameJitter();
    stepEveryNodeInto(nextGrid, clothGrid, [frameJitter](ClothNode& node) {
        sumNetForce(node);
        node.netForce.z += frameJitter;
        accelerate(node, nodeMass());
    });
}
