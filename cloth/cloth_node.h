#pragma once
// The record of one node of the cloth: 84 consecutive 32-bit floats.
//
// Every spring is held twice, once in each of its two nodes, in the slot that
// numbers the neighbour (see grid_regions.h); all per-spring intermediate
// values live here, so a time step allocates nothing.

#include <cstddef>

struct ClothVector {
    float x;
    float y;
    float z;
};

// A node has at most eight neighbours: interior nodes use slots 0..7, edge
// nodes 0..4 and corners 0..2. Unused slots are never written or read.
inline constexpr int maxSlots = 8;

struct ClothNode {
    ClothVector position;
    ClothVector springForce[maxSlots];      // force of each spring on this node
    ClothVector springDirection[maxSlots];  // unit vector towards each neighbour
    ClothVector velocity;                   // scene units per frame
    ClothVector springForceSum;             // zero between steps
    ClothVector netForce;                   // springForceSum + gravity
    float restLength[maxSlots];
    float currentLength[maxSlots];
    float compression[maxSlots];  // restLength - currentLength
};

static_assert(sizeof(ClothVector) == 3 * sizeof(float));
static_assert(sizeof(ClothNode) == 84 * sizeof(float));
static_assert(offsetof(ClothNode, position) == 0 * sizeof(float));
static_assert(offsetof(ClothNode, springForce) == 3 * sizeof(float));
static_assert(offsetof(ClothNode, springDirection) == 27 * sizeof(float));
static_assert(offsetof(ClothNode, velocity) == 51 * sizeof(float));
static_assert(offsetof(ClothNode, springForceSum) == 54 * sizeof(float));
static_assert(offsetof(ClothNode, netForce) == 57 * sizeof(float));
static_assert(offsetof(ClothNode, restLength) == 60 * sizeof(float));
static_assert(offsetof(ClothNode, currentLength) == 68 * sizeof(float));
static_assert(offsetof(ClothNode, compression) == 76 * sizeof(float));

// A node's place in the grid.
struct GridIndex {
    int row;
    int column;
};
