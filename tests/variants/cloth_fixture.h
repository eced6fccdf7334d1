#pragma once
// Helpers for the simulation tests of one program, compiled against that
// program's parameters.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "cloth/cloth_state.h"
#include "cloth/rest_state.h"
#include "cloth/time_step.h"

// Every test starts from the rest sheet with pinning on, as a program starts.
class ClothTest : public ::testing::Test {
protected:
    void SetUp() override {
        pinEnabled = true;
        layClothAtRest();
    }
    void TearDown() override { pinEnabled = true; }
};

inline void stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) stepCloth();
}

// Whole records compared bit for bit.
inline bool sameBits(const ClothNode& a, const ClothNode& b) {
    return std::memcmp(&a, &b, sizeof(ClothNode)) == 0;
}

inline bool sameBits(const ClothVector& a, const ClothVector& b) {
    return std::memcmp(&a, &b, sizeof(ClothVector)) == 0;
}

inline bool isFinite(const ClothVector& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Position, velocity and the force fields of every node are finite.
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

inline bool isPinned(int r, int c) {
    for (const GridIndex& pin : pinnedNodes) {
        if (pin.row == r && pin.column == c) return true;
    }
    return false;
}
