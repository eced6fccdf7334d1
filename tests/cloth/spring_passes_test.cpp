// The vector build of the spring passes against the plain build, on the
// grid of the program this file is compiled for: every field of every node
// the same bit for bit, and the same counters. The vector function is called
// itself, not through the choice of build, so that the comparison holds
// whatever that choice does.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cloth/rest_state.h"
#include "cloth/spring_passes.h"
#include "cloth/time_step.h"
#include "tests/cloth/cloth_test_support.h"

namespace {

struct Counters {
    int row, column, rowOffset, columnOffset, slotCount;
    bool operator==(const Counters&) const = default;
};

Counters counters() { return {row, column, rowOffset, columnOffset, slotCount}; }

void expectBothBuildsAgree(const char* state) {
    const NodeRecords before = recordsOf(clothGrid);
    accumulateInteriorAndEdgesScalar();
    const NodeRecords plain = recordsOf(clothGrid);
    const Counters plainCounters = counters();
    restoreGrid(clothGrid, before);
    row = column = rowOffset = columnOffset = slotCount = -7;
    accumulateInteriorAndEdgesAvx2();
    EXPECT_TRUE(sameGridAs("clothGrid", clothGrid, plain)) << state;
    EXPECT_TRUE(counters() == plainCounters) << state;
}

// The last interior column, the first and last node of each edge, and one
// node in the middle: the last group of a row or column (short where the
// grid's interior is not a whole number of groups) and a full one.
constexpr int middle = gridSize / 2;
constexpr int lastInterior = gridLast - 1;

class SpringPassBuilds : public ::testing::Test {
protected:
    void SetUp() override {
        if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "this processor has no AVX2";
        pinEnabled = true;
        layClothAtRest();
    }
};

TEST_F(SpringPassBuilds, AtRestAndFallen) {
    expectBothBuildsAgree("at rest");
    for (int frame = 0; frame < 250; ++frame) stepCloth();
    expectBothBuildsAgree("after 250 frames");
}

// Force sums left over before the pass (a restored pinned node keeps its
// own), and edge nodes' unused slots 5 to 7 filled: the pass adds to the
// first and leaves the second as they are.
TEST_F(SpringPassBuilds, LeftOverSumsAndUnusedSlots) {
    for (int frame = 0; frame < 60; ++frame) stepCloth();
    for (int r = 0; r < gridSize; r += 3) {
        for (int c = 0; c < gridSize; c += 2)
            clothGrid[r][c].springForceSum = {0.5f * r, -0.25f * c, 1e-3f};
    }
    for (int i = 0; i <= gridLast; ++i) {
        for (ClothNode* node : {&clothGrid[0][i], &clothGrid[gridLast][i], &clothGrid[i][0],
                                &clothGrid[i][gridLast]}) {
            for (int k = 5; k < maxSlots; ++k) {
                node->springForce[k] = node->springDirection[k] = {42, 43, 44};
                node->currentLength[k] = node->compression[k] = 45;
            }
        }
    }
    expectBothBuildsAgree("with force sums and unused slots filled");
}

// Zero-length springs (coincident neighbours) keep their slot's previous
// direction: groups holding one go node by node. A node coincident with a
// neighbour in each region and at each end of a row or column, and one
// coincident with all eight neighbours.
TEST_F(SpringPassBuilds, CoincidentNeighbours) {
    for (int frame = 0; frame < 30; ++frame) stepCloth();
    const GridIndex pairs[][2] = {
        // clang-format off
        {{middle, middle}, {middle, middle + 1}},               // interior, full group
        {{middle + 1, lastInterior}, {middle + 1, lastInterior - 1}},  // interior, last group of the row
        {{2, 1}, {3, 2}},                                        // interior, first group, diagonal
        {{0, 3}, {1, 3}},                                        // row 0
        {{gridLast, lastInterior}, {gridLast - 1, lastInterior}},  // row gridLast, its last group
        {{lastInterior, 0}, {lastInterior - 1, 1}},              // column 0, its last group
        {{4, gridLast}, {5, gridLast}},                          // column gridLast
        {{0, 0}, {1, 1}},                                        // a corner and the interior
        // clang-format on
    };
    for (const auto& pair : pairs)
        clothGrid[pair[0].row][pair[0].column].position =
            clothGrid[pair[1].row][pair[1].column].position;
    // A crumpled patch: every node of a 3 x 3 block at one place.
    for (int r = 3; r < 6; ++r) {
        for (int c = middle - 1; c <= middle + 1; ++c)
            clothGrid[r][c].position = {0.25f, -1.0f, -4.0f};
    }
    expectBothBuildsAgree("coincident");
    // Their directions came from the plain pass: once more, from there.
    accumulateInteriorAndEdgesScalar();
    expectBothBuildsAgree("coincident, a second pass");
}

// Neighbours with coordinates that differ only in the sign of zero, or not
// at all, apart along another axis: the direction's zero keeps its sign.
TEST_F(SpringPassBuilds, SignedZeros) {
    clothGrid[middle][middle].position = {0.0f, -0.0f, -9.0f};
    clothGrid[middle][middle + 1].position = {-0.0f, 0.0f, -9.2f};
    clothGrid[middle + 1][middle].position = {0.0f, 0.0f, -8.8f};
    clothGrid[middle + 1][middle + 1].position = {-0.0f, -0.0f, -9.05f};
    clothGrid[middle + 1][middle + 2].position = {0.0f, 0.0f, -9.1f};
    clothGrid[lastInterior][lastInterior].position = {-0.0f, 0.0f, -9.0f};
    clothGrid[lastInterior][gridLast].position = {0.0f, -0.0f, -9.3f};
    clothGrid[0][middle].position = {-0.0f, 0.0f, 1.0f};
    clothGrid[1][middle].position = {0.0f, -0.0f, 1.5f};
    // Along the last row, and down column 0 (their springs seen from both ends).
    clothGrid[gridLast][middle].position = {0.5f, -0.0f, -9.0f};
    clothGrid[gridLast][middle + 1].position = {0.5f, 0.0f, -9.2f};
    clothGrid[middle][0].position = {-0.0f, 0.25f, -8.5f};
    clothGrid[middle + 1][0].position = {0.0f, 0.25f, -8.7f};
    expectBothBuildsAgree("signed zeros");
}

// Lengths too long for a float, and positions infinite or not a number, in
// the interior, at a row's end and on the edges.
TEST_F(SpringPassBuilds, InfiniteAndNotANumber) {
    constexpr float infinity = std::numeric_limits<float>::infinity();
    clothGrid[middle][2].position = {3e38f, -1.0f, -9.0f};
    clothGrid[middle + 1][lastInterior].position = {-1.0f, std::nanf(""), -9.0f};
    clothGrid[2][gridLast].position = {0.0f, 0.0f, -infinity};
    clothGrid[0][middle].position = {infinity, 0.0f, 0.0f};
    clothGrid[lastInterior][0].position = {std::nanf(""), 0.0f, 0.0f};
    expectBothBuildsAgree("infinite and not a number");
}

}  // namespace
