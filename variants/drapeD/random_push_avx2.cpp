// Phase 3 of drapeD, the vector build (random_push.h), for processors with
// AVX2: the same results as the plain build in random_push.cpp, bit for bit.

#include "cloth/euler_step_avx2.h"
#include "cloth/time_step.h"
#include "variants/drapeD/random_push.h"

// Everything from here on is compiled for AVX2.
#pragma GCC push_options
#pragma GCC target("avx2")

void integrateNodesAvx2() {
    // Drawn once, before any node steps, as the plain build draws it.
    const float frameJitter = drawFrameJitter();
    const float mass = nodeMass();
    forEachNodeGroup([frameJitter, mass](ClothNode* next, NodeGroup& group) {
        alignas(32) float netForceZ[lanes];
        stepFreeLanes(group, mass, netForceZ, &frameJitter);
        storeGroupInto(next, group, netForceZ, group.nodeLanes(), group.nodeLanes());
    });
}

#pragma GCC pop_options
