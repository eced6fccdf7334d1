#pragma once
// Helpers shared by the simulation tests of every program, each compiled
// against that program's parameters.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "cloth/cloth_state.h"

// Bitwise equality of two records: the step must be exact, not approximately right.
inline bool sameBits(const ClothNode& a, const ClothNode& b) {
    return std::memcmp(&a, &b, sizeof(ClothNode)) == 0;
}

inline bool sameBits(const ClothVector& a, const ClothVector& b) {
    return std::memcmp(&a, &b, sizeof(ClothVector)) == 0;
}

inline bool isFinite(const ClothVector& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Position, velocity and the force fields of every node are finite; the
// first node that is not is named.
inline ::testing::AssertionResult clothIsFinite() {
    for (int r = 0; r < gridSize; ++r) {
        for (int c = 0; c < gridSize; ++c) {
            const ClothNode& node = clothGrid[r][c];
            if (!isFinite(node.position) || !isFinite(node.velocity) || !isFinite(node.netForce)) {
                return ::testing::AssertionFailure() << "node (" << r << ", " << c << ") is not finite";
            }
        }
    }
    return ::testing::AssertionSuccess();
}
