#pragma once
// drapeB's phase 3, in two builds with the same results bit for bit: the
// plain one in sphere_contact.cpp (integrateNodesScalar), and beside it the
// vector build for processors with AVX2 (integrateNodesAvx2), which steps
// eight nodes of a row side by side. This header holds what both builds
// test a node against, the sphere, and the node mass.

#include "cloth/cloth_state.h"

// Constant, unlike drapeA's mass, which follows spacing.
inline constexpr double nodeMass = 25.0;

// The sphere's centre, (0, 12, -25 * spacing) in simulated coordinates: the
// drawn (0, 0, -5) raised by heightOffset. Its y is subtracted from a
// node's y and its z added to -z, both in float.
inline constexpr float sphereCentreY = 12;
inline float sphereCentreDepth() { return 25 * spacing; }

// Squared distance from the sphere's centre: each difference in float, each
// square in double precision, the sum stored as a float. A node is stepped
// only while this is above 1.0.
inline float squaredDistanceToSphere(const ClothVector& p) {
    const double dx = p.x;
    const double dy = p.y - sphereCentreY;
    const double dz = sphereCentreDepth() + p.z;
    return static_cast<float>(dx * dx + dy * dy + dz * dz);
}
