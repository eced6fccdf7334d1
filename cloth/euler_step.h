#pragma once
// The pieces of a free node's step that every program's integrateNodes uses:
// semi-implicit Euler with unit time step, so the new velocity moves the node.

#include <cstring>

#include "cloth/cloth_state.h"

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
    const ClothVector moved = {node.position.x + node.velocity.x, node.position.y + node.velocity.y,
                               node.position.z + node.velocity.z};
    next = node;
    next.position = moved;
}

// Phase 3 for a program that steps every node: stepRow(nodes) steps every
// node of one row of clothGrid, rows in order, and each row is then copied
// into nextGrid and moved by its velocities while it is still in the cache
// from being stepped, as one block copy. Leaves row and column at gridSize,
// like the node loops.
template <int size, typename StepRow>
inline void stepEveryRowInto(ClothNode (&next)[size][size], ClothNode (&grid)[size][size],
                             StepRow stepRow) {
    for (row = 0; row < size; ++row) {
        stepRow(grid[row]);
        column = size;
        std::memcpy(next[row], grid[row], sizeof next[row]);
        // The moved positions are worked out from the row just stepped rather
        // than read back from the copy, which may still be on its way.
        for (int c = 0; c < size; ++c) {
            const ClothNode& node = grid[row][c];
            next[row][c].position = {node.position.x + node.velocity.x,
                                     node.position.y + node.velocity.y,
                                     node.position.z + node.velocity.z};
        }
    }
}

// stepEveryRowInto with stepNode(node) for each node of a row in turn.
template <int size, typename StepNode>
inline void stepEveryNodeInto(ClothNode (&next)[size][size], ClothNode (&grid)[size][size],
                              StepNode stepNode) {
    stepEveryRowInto(next, grid, [&stepNode](ClothNode(&nodes)[size]) {
        for (column = 0; column < size; ++column) stepNode(nodes[column]);
    });
}
