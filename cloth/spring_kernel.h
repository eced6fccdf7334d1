#pragma once
// One spring: the Hooke force that the spring between a node and one of its
// neighbours exerts on the node.

#include <cmath>

#include "cloth/cloth_node.h"
#include "cloth/grid_regions.h"
#include "cloth/parameters.h"

// Distance between two nodes: the squares and the root in double precision,
// the result stored as a float.
inline float springLength(const ClothNode& node, const ClothNode& neighbour) {
    const float dx = node.position.x - neighbour.position.x;
    const float dy = node.position.y - neighbour.position.y;
    const float dz = node.position.z - neighbour.position.z;
    return static_cast<float>(std::sqrt(static_cast<double>(dx) * dx +
                                        static_cast<double>(dy) * dy +
                                        static_cast<double>(dz) * dz));
}

// Evaluates the spring of slot k of `node`, whose other end is `neighbour`,
// and writes currentLength, springDirection, compression and springForce of
// that slot. Reads only the neighbour's position.
//
// Two nodes at the same place have no direction between them. The slot then
// keeps the direction of its last evaluation instead of dividing by zero, so
// the spring pushes the two nodes apart along the line they approached on
// (a spring that has never been evaluated has no direction and no force).
inline void evaluateSpring(ClothNode& node, const ClothNode& neighbour, int k) {
    const float length = springLength(node, neighbour);
    node.currentLength[k] = length;

    ClothVector& direction = node.springDirection[k];
    if (length != 0.0f) {
        direction.x = neighbour.position.x - node.position.x;
        direction.y = neighbour.position.y - node.position.y;
        direction.z = neighbour.position.z - node.position.z;
        direction.x /= length;
        direction.y /= length;
        direction.z /= length;
    }

    node.compression[k] = node.restLength[k] - length;
    const float compression = node.compression[k];
    node.springForce[k].x = (-stiffness * direction.x) * compression;
    node.springForce[k].y = (-stiffness * direction.y) * compression;
    node.springForce[k].z = (-stiffness * direction.z) * compression;
}

// The spring of the shared counters: node (row, column) of clothGrid, its
// neighbour at (row + rowOffset, column + columnOffset), slot slotCount.
// Changes no counter.
void springKernel();

// Every spring of node (row, column) of `region` through springKernel, slot
// by slot, then the node's force sum. Leaves slotCount at the node's number
// of slots and rowOffset and columnOffset as forEachNeighbour does.
void evaluateRegionNode(const GridRegion& region);
