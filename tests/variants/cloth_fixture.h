#pragma once
// Helpers for the simulation tests of one program, compiled against that
// program's parameters.

#include <gtest/gtest.h>

#include "cloth/cloth_state.h"
#include "cloth/rest_state.h"
#include "cloth/time_step.h"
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

inline bool isPinned(int r, int c) {
    for (const GridIndex& pin : pinnedNodes) {
        if (pin.row == r && pin.column == c) return true;
    }
    return false;
}
