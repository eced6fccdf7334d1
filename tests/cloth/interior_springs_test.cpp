/*
 * Checks that the vector build of the interior spring pass stores exactly what the scalar build
 * stores, on a grid at rest, after 250 steps, and crumpled. Each check snapshots clothGrid, runs
 * the scalar pass, records its result, puts the snapshot back, then runs the other pass on the
 * same input and compares every node bit for bit.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "cloth/interior_springs.h"
#include "cloth/rest_state.h"
#include "cloth/time_step.h"
#include "cloth_test_support.h"

namespace {

std::vector<ClothNode> gridCopy() {
    return {&clothGrid[0][0], &clothGrid[0][0] + gridSize * gridSize};
}

void restoreGrid(const std::vector<ClothNode>& nodes) {
    // The vector must hold gridSize * gridSize records, as gridCopy gives, since the whole grid's
    // size is copied.
    std::memcpy(clothGrid, nodes.data(), sizeof clothGrid);
}

// The vector build of the interior pass must store exactly what the scalar
// build stores, in every field of every node.
void expectBothBuildsAgree(const char* state) {
    const std::vector<ClothNode> before = gridCopy();
    accumulateInteriorSpringsScalar();
    const std::vector<ClothNode> scalar = gridCopy();
    // Both passes must start from the same grid; without this the second would run on the first's
    // output.
    restoreGrid(before);
    accumulateInteriorSprings();
    for (int i = 0; i < gridSize * gridSize; ++i) {
        ASSERT_TRUE(sameBits((&clothGrid[0][0])[i], scalar[i])) << state << ": node " << i / gridSize << ", "
                                                                 << i % gridSize;
    }
}

}  // namespace

TEST(InteriorSprings, VectorBuildMatchesScalarBitForBit) {
    if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "no AVX2 on this processor";
    layClothAtRest();
    expectBothBuildsAgree("at rest");

    for (int frame = 0; frame < 250; ++frame) stepCloth();
    expectBothBuildsAgree("fallen onto the table");

    // A crumpled corner: stretched, compressed and coincident springs.
    for (int r = 10; r < 14; ++r) {
        // Within a row all 16 nodes coincide (zero-length springs), while even and odd rows sit
        // 0.25 apart in x.
        for (int c = 10; c < 14; ++c) clothGrid[r][c].position = {0.25f * (r % 2), -1.0f, -9.0f};
    }
    // Two neighbours in one row made coincident.
    clothGrid[20][20].position = clothGrid[20][21].position;
    expectBothBuildsAgree("crumpled");
}
