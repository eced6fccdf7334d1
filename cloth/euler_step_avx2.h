#pragma once
// The vector counterpart of euler_step.h, for the programs' vector phase 3
// (variants/<program>/*_avx2.cpp): up to eight consecutive nodes of a row of
// clothGrid, one in each lane, stepped side by side, every lane doing the
// plain functions' operations in their precision and order; then the
// group's records written back and carried into nextGrid as the plain phase
// 3 carries them. Every function here is compiled for AVX2, and only code
// compiled for AVX2 calls them.

#include <cstddef>
#include <cstring>

#include "cloth/cloth_state.h"
#include "cloth/node_lanes_avx2.h"

// One load of eight floats from velocity gives a node's velocity, its
// springForceSum and netForce.x and .y, and one store puts them back; its
// position is loaded as four floats, the fourth one not its own. Should
// these fields move apart or change places, or position become the last
// field of the record, the step would take forces for velocities or write
// them into the wrong fields.
static_assert(offsetof(ClothNode, springForceSum) ==
              offsetof(ClothNode, velocity) + 3 * sizeof(float));
static_assert(offsetof(ClothNode, netForce) == offsetof(ClothNode, velocity) + 6 * sizeof(float));
static_assert(offsetof(ClothNode, position) + 4 * sizeof(float) <= sizeof(ClothNode));

#pragma GCC push_options
#pragma GCC target("avx2")

// Four floats (lanes 0-3 or 4-7) as doubles.
inline __m256d widen(__m256 v, int half) {
    return _mm256_cvtps_pd(half == 0 ? _mm256_castps256_ps128(v) : _mm256_extractf128_ps(v, 1));
}

// Eight doubles, four in each, rounded to floats: lanes 0-3 from `low`.
inline __m256 narrow(__m256d low, __m256d high) {
    return _mm256_set_m128(_mm256_cvtpd_ps(high), _mm256_cvtpd_ps(low));
}

// `count` (1 to 8) consecutive nodes of a row from `first`, one in each lane;
// lanes past `count` take the last node again and store nothing.
struct NodeGroup {
    ClothNode* first;
    int count;
    ClothNode* nodes[lanes];
    __m256 position[4];    // x, y, z
    __m256 motion[lanes];  // velocity x, y, z, springForceSum x, y, z, netForce x, y

    NodeGroup(ClothNode* firstNode, int nodeCount) : first(firstNode), count(nodeCount) {
        for (int n = 0; n < lanes; ++n) nodes[n] = first + (n < count ? n : count - 1);
        loadPositions(nodes, position);
        loadRows(nodes, offsetof(ClothNode, velocity), motion);
    }

    __m256& velocity(int axis) { return motion[axis]; }
    __m256 springForceSum(int axis) const { return motion[3 + axis]; }
    __m256& netForce(int axis) { return motion[6 + axis]; }  // x and y only

    // The lanes of this group's nodes, as bits.
    int nodeLanes() const { return (1 << count) - 1; }
};

// sumNetForce for one axis: gravity + springForceSum.
inline __m256 netForceLanes(const NodeGroup& group, int axis, float gravityAxis) {
    return _mm256_add_ps(_mm256_set1_ps(gravityAxis), group.springForceSum(axis));
}

// accelerate for one axis, with a float mass: velocity += netForce / mass,
// then velocity *= damping, all in float.
inline __m256 acceleratedLanes(__m256 velocity, __m256 netForce, float mass) {
    const __m256 accelerated =
        _mm256_add_ps(velocity, _mm256_div_ps(netForce, _mm256_set1_ps(mass)));
    return _mm256_mul_ps(accelerated, _mm256_set1_ps(damping));
}

// accelerate for one axis, with a double mass: the quotient and the sum in
// double, stored as a float, then velocity *= damping in float.
inline __m256 acceleratedLanes(__m256 velocity, __m256 netForce, double mass) {
    __m256d sums[2];
    for (int half = 0; half < 2; ++half) {
        sums[half] = _mm256_add_pd(widen(velocity, half),
                                   _mm256_div_pd(widen(netForce, half), _mm256_set1_pd(mass)));
    }
    return _mm256_mul_ps(narrow(sums[0], sums[1]), _mm256_set1_ps(damping));
}

// A free node's step, sumNetForce then accelerate, for every lane: the new
// velocities and netForce x and y into the motion rows, netForce z into
// `netForceZ`. Where `pushZ` is given, it is added to netForce z before the
// velocity is accelerated, as a random push of the frame is.
template <typename Mass>
inline void stepFreeLanes(NodeGroup& group, Mass mass, float netForceZ[lanes],
                          const float* pushZ = nullptr) {
    const float gravityAxis[3] = {gravity.x, gravity.y, gravity.z};
    for (int axis = 0; axis < 3; ++axis) {
        __m256 netForce = netForceLanes(group, axis, gravityAxis[axis]);
        if (axis == 2 && pushZ != nullptr)
            netForce = _mm256_add_ps(netForce, _mm256_set1_ps(*pushZ));
        group.velocity(axis) = acceleratedLanes(group.velocity(axis), netForce, mass);
        if (axis < 2) {
            group.netForce(axis) = netForce;
        } else {
            _mm256_storeu_ps(netForceZ, netForce);
        }
    }
}

// Writes the group's motion rows back into its records, and netForce.z from
// `netForceZ` into the nodes whose bit is set in `netForceZLanes`. Then, in
// the plain phase 3's terms, the nodes whose bit is set in `steppedLanes`
// are copied into nextGrid from `next` and moved there by their velocities
// (moveInto), the moved positions straight from the registers, while every
// other node takes its nextGrid record back.
inline void storeGroupInto(ClothNode* next, NodeGroup& group, const float netForceZ[lanes],
                           int netForceZLanes, int steppedLanes) {
    alignas(32) float rows[lanes][lanes];
    for (int j = 0; j < lanes; ++j) _mm256_store_ps(rows[j], group.motion[j]);
    const int allLanes = group.nodeLanes();
    steppedLanes &= allLanes;
    ClothNode* nextNodes[lanes];
    for (int n = 0; n < lanes; ++n) nextNodes[n] = next + (group.nodes[n] - group.first);
    if (steppedLanes == allLanes) {
        // Every node steps: the records go into nextGrid as they were, and
        // the results into both grids. Copying first leaves the copy no
        // loads of results still on their way to the cache.
        std::memcpy(next, group.first, group.count * sizeof(ClothNode));
        storeRows(rows, group.nodes, group.count, offsetof(ClothNode, velocity), lanes);
        storeRows(rows, nextNodes, group.count, offsetof(ClothNode, velocity), lanes);
        for (int n = 0; n < group.count; ++n) {
            if ((netForceZLanes >> n & 1) != 0)
                group.nodes[n]->netForce.z = next[n].netForce.z = netForceZ[n];
        }
    } else {
        storeRows(rows, group.nodes, group.count, offsetof(ClothNode, velocity), lanes);
        for (int n = 0; n < group.count; ++n) {
            if ((netForceZLanes >> n & 1) != 0) group.nodes[n]->netForce.z = netForceZ[n];
        }
        for (int n = 0; n < group.count; ++n) {
            if ((steppedLanes >> n & 1) != 0) {
                next[n] = group.first[n];
            } else {
                group.first[n] = next[n];
            }
        }
    }
    __m256 moved[4] = {_mm256_add_ps(group.position[0], group.velocity(0)),
                       _mm256_add_ps(group.position[1], group.velocity(1)),
                       _mm256_add_ps(group.position[2], group.velocity(2)), _mm256_setzero_ps()};
    transposeHalves(moved[0], moved[1], moved[2], moved[3]);  // node n low, node n + 4 high
    for (int n = 0; n < 4; ++n) {
        if ((steppedLanes >> n & 1) != 0)
            storeVector(&next[n].position, _mm256_castps256_ps128(moved[n]));
        if ((steppedLanes >> (n + 4) & 1) != 0) {
            storeVector(&next[n + 4].position, _mm256_extractf128_ps(moved[n], 1));
        }
    }
}

// Phase 3 over the whole grid in groups of eight along each row, a row's
// last group shorter where the row is: stepGroup(next, group) steps one
// group and stores it with storeGroupInto. Leaves row and column at
// gridSize, like the plain node loops.
template <typename StepGroup>
inline void forEachNodeGroup(StepGroup stepGroup) {
    for (row = 0; row < gridSize; ++row) {
        for (int c = 0; c < gridSize; c += lanes) {
            NodeGroup group(&clothGrid[row][c], gridSize - c < lanes ? gridSize - c : lanes);
            stepGroup(&nextGrid[row][c], group);
        }
    }
    column = gridSize;
}

#pragma GCC pop_options
