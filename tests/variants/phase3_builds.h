#pragma once
// Holds a program's vector phase 3 to its plain one: both are run from the
// same two grids, and must leave both grids and the counters the same bit
// for bit. The vector function is called itself, not through the choice of
// build, so that the comparison holds whatever that choice does.

#include <gtest/gtest.h>

#include "cloth/rest_state.h"
#include "cloth/time_step.h"
#include "tests/cloth/cloth_test_support.h"

// Runs before each build, e.g. to seed the random generator alike.
inline void expectPhase3BuildsAgree(
    const char* state, void (*beforeEachBuild)() = [] {}) {
    const NodeRecords clothBefore = recordsOf(clothGrid), nextBefore = recordsOf(nextGrid);
    beforeEachBuild();
    integrateNodesScalar();
    const NodeRecords plainCloth = recordsOf(clothGrid), plainNext = recordsOf(nextGrid);
    const int plainRow = row, plainColumn = column;

    restoreGrid(clothGrid, clothBefore);
    restoreGrid(nextGrid, nextBefore);
    row = column = -1;
    beforeEachBuild();
    integrateNodesAvx2();
    EXPECT_TRUE(sameGridAs("clothGrid", clothGrid, plainCloth)) << state;
    EXPECT_TRUE(sameGridAs("nextGrid", nextGrid, plainNext)) << state;
    EXPECT_EQ(row, plainRow) << state;
    EXPECT_EQ(column, plainColumn) << state;
}

// Every test starts from the rest sheet with pinning on, on a processor
// that can run the vector build.
class Phase3Builds : public ::testing::Test {
protected:
    void SetUp() override {
        if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "this processor has no AVX2";
        pinEnabled = true;
        layClothAtRest();
    }
};

// The spring forces a frame hands phase 3, after `frames` whole frames.
inline void fallFramesThenSprings(int frames) {
    for (int frame = 0; frame < frames; ++frame) stepCloth();
    accumulateSpringForces();
    savePinnedNodes();
}
