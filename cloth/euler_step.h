#pragma once
// The pieces of a free node's step that every program's integrateNodes uses:
// semi-implicit Euler with unit time step, so the new velocity moves the node.

#include <cstring>

#include "cloth/cloth_node.h"
#include "cloth/parameters.h"

// The shared loop counters (cloth_state.h).
extern int row;
extern int column;

// netForce = gravity + springForceSum.
inline void sumNetForce(ClothNode& node) {
    node.netForce.x = gravity.x + node.springForceSum.x;
    node.netForce.y = gravity.y + node.springForceSum.y;
    node.netForce.z = gravity.z + node.springForceSum.z;
}

// velocity += netForce / mass, then velocity *= damping. The mass keeps the
// type each program gives it (a float computed from spacing, or a double
// constant), and with it the precision of the division.
template <typename Mass>
inline void accelerate(ClothNode& node, Mass mass) {
    node.velocity.x += node.netForce.x / mass;
    node.velocity.y += node.netForce.y / mass;
    node.velocity.z += node.netForce.z / mass;
    node.velocity.x *= damping;
    node.velocity.y *= damping;
    node.velocity.z *= damping;
}

// Copies the node into its place in nextGrid and moves it there by its
// velocity. The moved position is computed from the node before the copy, so
// that it is not read back from the copy still on its way to memory.
inline void moveInto(ClothNode& next, const ClothNode& node) {
    const ClothVector moved = {node.position.x + node.velocity.x,
                               node.position.y + node.velocity.y,
                               node.position.z + node.velocity.z};
    next = node;
    next.position = moved;
}

// moveInto for every node of the grid, for a program whose integrateNodes
// steps them all: one block copy of the whole grid, then every position
// moved. Leaves row and column at gridSize, like the node loops.
template <int size>
inline void moveGridInto(ClothNode (&next)[size][size], const ClothNode (&grid)[size][size]) {
    std::memcpy(next, grid, sizeof next);
    for (row = 0; row < size; ++row) {
        for (column = 0; column < size; ++column) {
            ClothNode& moved = next[row][column];
            moved.position.x += moved.velocity.x;
            moved.position.y += moved.velocity.y;
            moved.position.z += moved.velocity.z;
        }
    }
}
