// Phase 3 of drapeB, the vector build (sphere_contact.h), for processors
// with AVX2: the same results as the plain build in sphere_contact.cpp, bit
// for bit.

#include "cloth/euler_step_avx2.h"
#include "cloth/time_step.h"
#include "variants/drapeB/sphere_contact.h"

// Everything from here on is compiled for AVX2.
#pragma GCC push_options
#pragma GCC target("avx2")

namespace {

// The lanes whose node lies outside the sphere, as bits: squaredDistanceToSphere
// of its position in nextGrid, above 1.0. The float sum is compared in float:
// 1.0 is a float, and widening the sum to double changes no comparison.
int lanesOutsideSphere(ClothNode* const next[lanes]) {
    __m256 position[4];
    loadPositions(next, position);
    const __m256 dy = _mm256_sub_ps(position[1], _mm256_set1_ps(sphereCentreY));
    const __m256 dz = _mm256_add_ps(_mm256_set1_ps(sphereCentreDepth()), position[2]);
    __m256d squares[2];
    for (int half = 0; half < 2; ++half) {
        const __m256d x = widen(position[0], half), y = widen(dy, half), z = widen(dz, half);
        squares[half] = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(x, x), _mm256_mul_pd(y, y)),
                                      _mm256_mul_pd(z, z));
    }
    const __m256 distance = narrow(squares[0], squares[1]);
    return _mm256_movemask_ps(_mm256_cmp_ps(_mm256_set1_ps(1.0f), distance, _CMP_LT_OQ));
}

// The plain build's loop body for the group's nodes, one in each lane: the
// nodes outside the sphere step and move into nextGrid from `next`, the
// others take their nextGrid record back.
void stepGroupInto(ClothNode* next, NodeGroup& group) {
    ClothNode* nextNodes[lanes];
    for (int n = 0; n < lanes; ++n) nextNodes[n] = next + (group.nodes[n] - group.first);
    const int stepped = lanesOutsideSphere(nextNodes);

    alignas(32) float netForceZ[lanes];
    stepFreeLanes(group, nodeMass, netForceZ);
    // A frozen node's record written here is replaced by its nextGrid record.
    storeGroupInto(next, group, netForceZ, stepped, stepped);
}

}  // namespace

void integrateNodesAvx2() {
    forEachNodeGroup([](ClothNode* next, NodeGroup& group) { stepGroupInto(next, group); });
}

#pragma GCC pop_options
