#pragma once
// Helpers for the simulation tests of one program, compiled against that
// program's parameters and its table of expected values (expected_values.h
// in tests/variants/<program>/). Pins, values and places come from the
// table, never from the code under test.

#include <gtest/gtest.h>

#include <cstdlib>

#include "cloth/ball.h"
#include "cloth/cloth_state.h"
#include "cloth/rest_state.h"
#include "cloth/time_step.h"
#include "expected_values.h"
#include "tests/cloth/cloth_test_support.h"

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

// One of the program's two pinned nodes, by the table.
inline bool isPinned(int r, int c) {
    for (const NodeAt& pin : expected::pinnedNodes) {
        if (pin.row == r && pin.column == c) return true;
    }
    return false;
}

// Seeds rand() so that the next randomBelow(10) gives `draw`: the random push
// for the next step. The seed is found on this platform's rand(); the
// programs that draw no push are not affected.
inline void seedNextDraw(int draw) {
    for (unsigned seed = 1;; ++seed) {
        std::srand(seed);
        if (std::rand() % 10 == draw) {
            std::srand(seed);
            return;
        }
    }
}

// Puts the ball at `place` in the programs that have one;
// the others have no ball, and this does nothing there.
template <bool programHasBall = expected::hasBall>
void placeBall(const ClothVector& place) {
    if constexpr (programHasBall) ballPosition = place;
}
