#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "cloth/ball.h"
#include "cloth/pass_choice.h"
#include "cloth/rest_state.h"
#include "cloth/time_step.h"
#include "tests/cloth/cloth_test_support.h"

namespace {

std::vector<ClothNode> copyOf(const ClothNode (&grid)[gridSize][gridSize]) {
    return {&grid[0][0], &grid[0][0] + gridSize * gridSize};
}

// The vector build of drapeA's integration must leave both grids exactly as
// the scalar build does, and the counters too.
void expectBothBuildsAgree(const char* state) {
    const std::vector<ClothNode> before = copyOf(clothGrid);
    integrateNodesScalar();
    const std::vector<ClothNode> scalarCloth = copyOf(clothGrid), scalarNext = copyOf(nextGrid);
    const int scalarRow = row, scalarColumn = column;

    std::memcpy(clothGrid, before.data(), sizeof clothGrid);
    std::memset(nextGrid, 0, sizeof nextGrid);
    row = column = -1;
    integrateNodesAvx2();
    for (int i = 0; i < gridSize * gridSize; ++i) {
        ASSERT_TRUE(sameBits((&clothGrid[0][0])[i], scalarCloth[i])) << state << ": clothGrid node " << i;
        ASSERT_TRUE(sameBits((&nextGrid[0][0])[i], scalarNext[i])) << state << ": nextGrid node " << i;
    }
    EXPECT_EQ(row, scalarRow) << state;
    EXPECT_EQ(column, scalarColumn) << state;
}

}  // namespace

TEST(BallTableContact, VectorBuildMatchesScalarBitForBit) {
    if (!vectorBuildsRun()) GTEST_SKIP() << "no AVX2 on this processor";
    ballPosition = {0, 0, 0};
    layClothAtRest();
    expectBothBuildsAgree("at rest");

    for (int frame = 0; frame < 300; ++frame) stepCloth();
    accumulateSpringForces();
    expectBothBuildsAgree("fallen onto the ball and the table");

    // Every node of a few rows on or just beside a bound of the table or
    // of the ball, in every lane of a group and in the nodes after the last
    // group, with velocities and force sums of both signs.
    ballPosition = {0, 2, -20};
    const float ballEdge = std::sqrt(1.05f);
    const ClothVector bounds[] = {
        {0, -1, -9}, {0, 0.05f, -9}, {0, std::nextafter(0.05f, 0.0f), -9}, {0, -4.05f, -9},
        {2.35f, -1, -9}, {std::nextafter(2.35f, 3.0f), -1, -9}, {-2.35f, -1, -9}, {0, -1, -6.65f},
        {0, -1, std::nextafter(-6.65f, 0.0f)}, {0, -1, -11.35f}, {ballEdge, 2, -20},
        {std::nextafter(ballEdge, 2.0f), 2, -20}, {0, 2, -20}, {0, -0.0f, -9},
    };
    constexpr int boundCount = sizeof bounds / sizeof bounds[0];
    for (int r = 10; r < 14; ++r) {
        for (int c = 0; c < gridSize; ++c) {
            ClothNode& node = clothGrid[r][c];
            node.position = bounds[(r * gridSize + c) % boundCount];
            node.velocity = {0.001f * (c % 3 - 1), -0.01f * (r % 2 ? 1 : -1), 0.002f};
            node.springForceSum = {0.01f * (c % 5 - 2), -0.03f, 0.0f};
        }
    }
    expectBothBuildsAgree("on the bounds");
    ballPosition = {0, 0, 0};
}
