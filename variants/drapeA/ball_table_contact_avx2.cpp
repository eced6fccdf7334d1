// Phase 3 of drapeA, the vector build (ball_table_contact.h), for
// processors with AVX2: the same results as the plain build in
// ball_table_contact.cpp, bit for bit.

#include "cloth/euler_step_avx2.h"
#include "cloth/time_step.h"
#include "variants/drapeA/ball_table_contact.h"

// Everything from here on is compiled for AVX2.
#pragma GCC push_options
#pragma GCC target("avx2")

namespace {

// The plain build's stepNode for the group's nodes, one in each lane, every
// lane doing stepNode's operations in their precision and order; then the
// nodes are copied into nextGrid from `next` and moved there by their new
// velocities.
void stepGroupInto(ClothNode* next, NodeGroup& group, const StepContext& context) {
    const __m256* const position = group.position;

    // Contact, four lanes at a time in double.
    const TableVolume& table = context.table;
    const ClothVector& ball = context.ball;
    const __m256 dx = _mm256_sub_ps(position[0], _mm256_set1_ps(ball.x));
    const __m256 dy = _mm256_sub_ps(position[1], _mm256_set1_ps(ball.y));
    const __m256 dz = _mm256_sub_ps(position[2], _mm256_set1_ps(ball.z));
    int contact = 0;
    for (int half = 0; half < 2; ++half) {
        const __m256d x = widen(dx, half), y = widen(dy, half), z = widen(dz, half);
        const __m256d sumOfSquares = _mm256_add_pd(
            _mm256_add_pd(_mm256_mul_pd(x, x), _mm256_mul_pd(y, y)), _mm256_mul_pd(z, z));
        const __m256d d2 =
            _mm256_cvtps_pd(_mm256_cvtpd_ps(sumOfSquares));  // the float, compared in double
        __m256d touching = _mm256_cmp_pd(d2, _mm256_set1_pd(contactDistanceSquared), _CMP_LE_OQ);
        const __m256d px = widen(position[0], half), py = widen(position[1], half),
                      pz = widen(position[2], half);
        const __m256d tenth = _mm256_set1_pd(0.1);
        __m256d inside =
            _mm256_cmp_pd(_mm256_add_pd(px, tenth), _mm256_set1_pd(table.lowX), _CMP_GT_OQ);
        inside = _mm256_and_pd(inside, _mm256_cmp_pd(px, _mm256_set1_pd(table.highX), _CMP_LT_OQ));
        inside = _mm256_and_pd(inside, _mm256_cmp_pd(py, _mm256_set1_pd(-4.05), _CMP_GT_OQ));
        inside = _mm256_and_pd(inside, _mm256_cmp_pd(py, _mm256_set1_pd(0.05), _CMP_LT_OQ));
        inside = _mm256_and_pd(inside, _mm256_cmp_pd(_mm256_add_pd(pz, tenth),
                                                     _mm256_set1_pd(table.lowZ), _CMP_GT_OQ));
        inside = _mm256_and_pd(inside, _mm256_cmp_pd(pz, _mm256_set1_pd(table.highZ), _CMP_LT_OQ));
        touching = _mm256_or_pd(touching, inside);
        contact |= _mm256_movemask_pd(touching) << (4 * half);
    }
    const __m256i laneBits = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    const __m256 bounces = _mm256_castsi256_ps(
        _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(contact), laneBits), laneBits));

    // Free: netForce = gravity + springForceSum; velocity += netForce / mass,
    // then velocity *= damping. Bouncing: velocity *= -1.0, in double.
    const float gravityAxis[3] = {gravity.x, gravity.y, gravity.z};
    alignas(32) float netForceZ[lanes];
    for (int axis = 0; axis < 3; ++axis) {
        const __m256 netForce = netForceLanes(group, axis, gravityAxis[axis]);
        const __m256 free = acceleratedLanes(group.velocity(axis), netForce, context.mass);
        const __m256d minusOne = _mm256_set1_pd(-1.0);
        const __m256 bounced = narrow(_mm256_mul_pd(widen(group.velocity(axis), 0), minusOne),
                                      _mm256_mul_pd(widen(group.velocity(axis), 1), minusOne));
        group.velocity(axis) = _mm256_blendv_ps(free, bounced, bounces);
        if (axis < 2) {
            group.netForce(axis) = _mm256_blendv_ps(netForce, group.netForce(axis), bounces);
        } else {
            _mm256_store_ps(netForceZ, netForce);
        }
    }

    // A bouncing node keeps its netForce; every node moves into nextGrid.
    storeGroupInto(next, group, netForceZ, ~contact, group.nodeLanes());
}

}  // namespace

void integrateNodesAvx2() {
    const StepContext context;
    // Each group is copied on into nextGrid while it is still in the cache.
    forEachNodeGroup(
        [&context](ClothNode* next, NodeGroup& group) { stepGroupInto(next, group, context); });
}

#pragma GCC pop_options
