// Phase 3 of drapeA, the vector build (ball_table_contact.h), for
// processors with AVX2: the same results as the plain build in
// ball_table_contact.cpp, bit for bit.

#include <cstddef>
#include <cstring>

#include "cloth/node_lanes_avx2.h"
#include "cloth/time_step.h"
#include "variants/drapeA/ball_table_contact.h"

// One load of eight floats from velocity gives a node's velocity, its
// springForceSum and netForce.x and .y, and one store puts them back; its
// position is loaded as four floats, the fourth one not its own. Should
// these fields move apart or change places, or position become the last
// field of the record, the step would take forces for velocities or write
// them into the wrong fields.
static_assert(offsetof(ClothNode, springForceSum) == offsetof(ClothNode, velocity) + 3 * sizeof(float));
static_assert(offsetof(ClothNode, netForce) == offsetof(ClothNode, velocity) + 6 * sizeof(float));
static_assert(offsetof(ClothNode, position) + 4 * sizeof(float) <= sizeof(ClothNode));

// Everything from here on is compiled for AVX2.
#pragma GCC push_options
#pragma GCC target("avx2")

namespace {

// Four floats as doubles.
inline __m256d widen(__m256 v, int half) {
    return _mm256_cvtps_pd(half == 0 ? _mm256_castps256_ps128(v) : _mm256_extractf128_ps(v, 1));
}

// The plain build's stepNode for `count` (1 to 8) consecutive nodes of
// clothGrid from `first`, one in each lane, every lane doing stepNode's
// operations in their precision and order; then the nodes are copied into
// nextGrid from `next` and moved there by their new velocities. Lanes past
// `count` take the last node again and store nothing.
void stepNodesInto(ClothNode* next, ClothNode* first, int count, const StepContext& context) {
    ClothNode* nodes[lanes];
    for (int n = 0; n < lanes; ++n) nodes[n] = first + (n < count ? n : count - 1);

    // Position, then velocity, springForceSum and netForce.x, .y.
    __m256 position[4];
    for (int n = 0; n < 4; ++n) position[n] = loadHalves(&nodes[n]->position.x, &nodes[n + 4]->position.x);
    transposeHalves(position[0], position[1], position[2], position[3]);
    __m256 motion[lanes];
    loadRows(nodes, offsetof(ClothNode, velocity), motion);
    __m256* const velocity = motion;
    const __m256* const sum = motion + 3;
    __m256* const netForceXY = motion + 6;

    // Contact, four lanes at a time in double.
    const TableVolume& table = context.table;
    const ClothVector& ball = context.ball;
    const __m256 dx = _mm256_sub_ps(position[0], _mm256_set1_ps(ball.x));
    const __m256 dy = _mm256_sub_ps(position[1], _mm256_set1_ps(ball.y));
    const __m256 dz = _mm256_sub_ps(position[2], _mm256_set1_ps(ball.z));
    int contact = 0;
    for (int half = 0; half < 2; ++half) {
        const __m256d x = widen(dx, half), y = widen(dy, half), z = widen(dz, half);
        const __m256d sumOfSquares = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(x, x), _mm256_mul_pd(y, y)),
                                                   _mm256_mul_pd(z, z));
        const __m256d d2 = _mm256_cvtps_pd(_mm256_cvtpd_ps(sumOfSquares));  // the float, compared in double
        __m256d touching = _mm256_cmp_pd(d2, _mm256_set1_pd(contactDistanceSquared), _CMP_LE_OQ);
        const __m256d px = widen(position[0], half), py = widen(position[1], half), pz = widen(position[2], half);
        const __m256d tenth = _mm256_set1_pd(0.1);
        __m256d inside = _mm256_cmp_pd(_mm256_add_pd(px, tenth), _mm256_set1_pd(table.lowX), _CMP_GT_OQ);
        inside = _mm256_and_pd(inside, _mm256_cmp_pd(px, _mm256_set1_pd(table.highX), _CMP_LT_OQ));
        inside = _mm256_and_pd(inside, _mm256_cmp_pd(py, _mm256_set1_pd(-4.05), _CMP_GT_OQ));
        inside = _mm256_and_pd(inside, _mm256_cmp_pd(py, _mm256_set1_pd(0.05), _CMP_LT_OQ));
        inside = _mm256_and_pd(inside, _mm256_cmp_pd(_mm256_add_pd(pz, tenth), _mm256_set1_pd(table.lowZ), _CMP_GT_OQ));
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
        const __m256 netForce = _mm256_add_ps(_mm256_set1_ps(gravityAxis[axis]), sum[axis]);
        const __m256 accelerated = _mm256_add_ps(velocity[axis], _mm256_div_ps(netForce, _mm256_set1_ps(context.mass)));
        const __m256 free = _mm256_mul_ps(accelerated, _mm256_set1_ps(damping));
        const __m256d minusOne = _mm256_set1_pd(-1.0);
        const __m256 bounced = _mm256_set_m128(_mm256_cvtpd_ps(_mm256_mul_pd(widen(velocity[axis], 1), minusOne)),
                                               _mm256_cvtpd_ps(_mm256_mul_pd(widen(velocity[axis], 0), minusOne)));
        velocity[axis] = _mm256_blendv_ps(free, bounced, bounces);
        if (axis < 2) {
            netForceXY[axis] = _mm256_blendv_ps(netForce, netForceXY[axis], bounces);
        } else {
            _mm256_store_ps(netForceZ, netForce);
        }
    }

    // Back into the records: the sums and a bouncing node's netForce as they were.
    alignas(32) float rows[lanes][lanes];
    for (int j = 0; j < lanes; ++j) _mm256_store_ps(rows[j], motion[j]);
    storeRows(rows, nodes, count, offsetof(ClothNode, velocity), lanes);
    for (int n = 0; n < count; ++n) {
        if ((contact >> n & 1) == 0) nodes[n]->netForce.z = netForceZ[n];
    }

    // Into nextGrid, the moved positions straight from the registers.
    std::memcpy(next, first, count * sizeof(ClothNode));
    __m256 moved[4] = {_mm256_add_ps(position[0], velocity[0]), _mm256_add_ps(position[1], velocity[1]),
                       _mm256_add_ps(position[2], velocity[2]), _mm256_setzero_ps()};
    transposeHalves(moved[0], moved[1], moved[2], moved[3]);  // node n low, node n + 4 high
    for (int n = 0; n < 4 && n < count; ++n) storeVector(&next[n].position, _mm256_castps256_ps128(moved[n]));
    for (int n = 0; n < 4 && n + 4 < count; ++n) {
        storeVector(&next[n + 4].position, _mm256_extractf128_ps(moved[n], 1));
    }
}

}  // namespace

void integrateNodesAvx2() {
    const StepContext context;
    // Eight nodes at a time, each group copied on into nextGrid while it is
    // still in the cache; a row's last group may be shorter.
    for (row = 0; row < gridSize; ++row) {
        for (int c = 0; c < gridSize; c += lanes) {
            const int count = gridSize - c < lanes ? gridSize - c : lanes;
            stepNodesInto(&nextGrid[row][c], &clothGrid[row][c], count, context);
        }
    }
    column = gridSize;
}

#pragma GCC pop_options
