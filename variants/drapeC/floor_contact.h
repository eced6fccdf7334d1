#pragma once
// drapeC's phase 3, in two builds with the same results bit for bit: the
// plain one in floor_contact.cpp (integrateNodesScalar), and beside it the
// vector build for processors with AVX2 (integrateNodesAvx2), which steps
// eight nodes of a row side by side. This header holds what both builds
// test a node against, the floor, and the node mass.

#include "cloth/cloth_state.h"

// Constant, unlike drapeA's mass, which follows spacing.
inline constexpr double nodeMass = 15.0;

// 5.6 in simulated coordinates, the drawn -1.4 raised by heightOffset.
// Computed in double from the float spacing: 5.59999998, just above the
// float nearest 5.6, so a node at that float is already on the floor. A
// node is stepped only while its y is above this.
inline double floorHeight() { return (spacing - 1.0) * (-7.0); }
