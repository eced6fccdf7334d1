#pragma once
// Helpers shared by the simulation tests.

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

// True when every position and velocity of clothGrid is finite.
inline bool clothIsFinite() {
    for (const auto& gridRow : clothGrid) {
        for (const ClothNode& node : gridRow) {
            if (!isFinite(node.position) || !isFinite(node.velocity)) return false;
        }
    }
    return true;
}
