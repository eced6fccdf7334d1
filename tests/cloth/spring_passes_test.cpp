#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "cloth/pass_choice.h"
#include "cloth/rest_state.h"
#include "cloth/spring_passes.h"
#include "cloth/time_step.h"
#include "cloth_test_support.h"

namespace {

std::vector<ClothNode> gridCopy() {
    return {&clothGrid[0][0], &clothGrid[0][0] + gridSize * gridSize};
}

void restoreGrid(const std::vector<ClothNode>& nodes) {
    std::memcpy(clothGrid, nodes.data(), sizeof clothGrid);
}

struct Counters {
    int row, column, rowOffset, columnOffset, slotCount;
    bool operator==(const Counters&) const = default;
};

Counters counters() {
    return {row, column, rowOffset, columnOffset, slotCount};
}

// The vector build of the pass must store exactly what the scalar build
// stores, in every field of every node, and leave the same counters.
void expectBothBuildsAgree(const char* state) {
    const std::vector<ClothNode> before = gridCopy();
    accumulateInteriorAndEdgesScalar();
    const std::vector<ClothNode> scalar = gridCopy();
    const Counters scalarCounters = counters();
    restoreGrid(before);
    row = column = rowOffset = columnOffset = slotCount = -7;
    accumulateInteriorAndEdges();
    for (int i = 0; i < gridSize * gridSize; ++i) {
        ASSERT_TRUE(sameBits((&clothGrid[0][0])[i], scalar[i])) << state << ": node " << i / gridSize << ", "
                                                                 << i % gridSize;
    }
    EXPECT_TRUE(counters() == scalarCounters) << state;
}

}  // namespace

TEST(SpringPasses, VectorBuildMatchesScalarBitForBit) {
    if (!vectorBuildsRun()) GTEST_SKIP() << "the vector build is left out, or this processor has no AVX2";
    layClothAtRest();
    expectBothBuildsAgree("at rest");

    for (int frame = 0; frame < 250; ++frame) stepCloth();
    expectBothBuildsAgree("fallen onto the table");

    // Force sums left over from a step (a restored pinned node keeps its own).
    for (int r = 0; r < gridSize; r += 3) {
        for (int c = 0; c < gridSize; c += 2) clothGrid[r][c].springForceSum = {0.5f * r, -0.25f * c, 1e-3f};
    }
    expectBothBuildsAgree("with force sums");

    // Edge nodes have five slots: whatever their other three hold stays.
    for (int i = 0; i < gridLast; ++i) {
        for (ClothNode* node : {&clothGrid[0][i], &clothGrid[gridLast][i], &clothGrid[i][0], &clothGrid[i][gridLast]}) {
            for (int k = 5; k < maxSlots; ++k) {
                node->springForce[k] = node->springDirection[k] = {42, 43, 44};
                node->currentLength[k] = node->compression[k] = 45;
            }
        }
    }
    expectBothBuildsAgree("with unused slots filled");

    // A crumpled corner: stretched, compressed and coincident springs, in
    // full groups and in the short groups at the ends of rows and columns.
    for (int r = 10; r < 14; ++r) {
        for (int c = 10; c < 14; ++c) clothGrid[r][c].position = {0.25f * (r % 2), -1.0f, -9.0f};
    }
    clothGrid[20][20].position = clothGrid[20][21].position;
    clothGrid[gridLast - 1][gridLast - 1].position = clothGrid[gridLast - 1][gridLast - 2].position;
    clothGrid[0][7].position = clothGrid[1][7].position;
    clothGrid[gridLast - 2][gridLast].position = clothGrid[gridLast - 3][gridLast].position;
    clothGrid[4][0].position = clothGrid[5][1].position;
    expectBothBuildsAgree("crumpled");

    // Neighbours with coordinates that differ only in the sign of zero, or
    // not at all, apart along another axis.
    clothGrid[30][30].position = {0.0f, -0.0f, -9.0f};
    clothGrid[30][31].position = {-0.0f, 0.0f, -9.2f};
    clothGrid[31][30].position = {0.0f, 0.0f, -8.8f};
    clothGrid[31][31].position = {-0.0f, -0.0f, -9.05f};
    clothGrid[31][32].position = {0.0f, 0.0f, -9.1f};
    expectBothBuildsAgree("signed zeros");

    // Lengths too long for a float, and positions that are not numbers.
    clothGrid[35][20].position = {3e38f, -1.0f, -9.0f};
    clothGrid[36][2].position = {-1.0f, std::nanf(""), -9.0f};
    clothGrid[0][30].position = {std::numeric_limits<float>::infinity(), 0.0f, 0.0f};
    expectBothBuildsAgree("infinite and not a number");
}
