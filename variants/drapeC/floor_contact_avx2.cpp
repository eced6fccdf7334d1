// Phase 3 of drapeC, the vector build (floor_contact.h), for processors with
// AVX2: the same results as the plain build in floor_contact.cpp, bit for
// bit.

#include "cloth/euler_step_avx2.h"
#include "cloth/time_step.h"
#include "variants/drapeC/floor_contact.h"

// Everything from here on is compiled for AVX2.
#pragma GCC push_options
#pragma GCC target("avx2")

namespace {

// The lanes whose node lies above the floor, as bits: its y in nextGrid,
// compared in double.
int lanesAboveFloor(ClothNode* const next[lanes], double floor) {
    __m256 position[4];
    loadPositions(next, position);
    int above = 0;
    for (int half = 0; half < 2; ++half) {
        const __m256d y = widen(position[1], half);
        above |= _mm256_movemask_pd(_mm256_cmp_pd(_mm256_set1_pd(floor), y, _CMP_LT_OQ))
                 << (4 * half);
    }
    return above;
}

// The plain build's loop body for the group's nodes, one in each lane: the
// nodes above the floor step and move into nextGrid from `next`, the others
// take their nextGrid record back.
void stepGroupInto(ClothNode* next, NodeGroup& group, double floor) {
    ClothNode* nextNodes[lanes];
    for (int n = 0; n < lanes; ++n) nextNodes[n] = next + (group.nodes[n] - group.first);
    const int stepped = lanesAboveFloor(nextNodes, floor);

    alignas(32) float netForceZ[lanes];
    stepFreeLanes(group, nodeMass, netForceZ);
    // A frozen node's record written here is replaced by its nextGrid record.
    storeGroupInto(next, group, netForceZ, stepped, stepped);
}

}  // namespace

void integrateNodesAvx2() {
    const double floor = floorHeight();
    forEachNodeGroup(
        [floor](ClothNode* next, NodeGroup& group) { stepGroupInto(next, group, floor); });
}

#pragma GCC pop_options
