// drapeC's cloth: an upright curtain 7 above its drawn place, its bottom edge
// on a floor that freezes every node reaching it, two top nodes held behind.
// Its values, its first step, its pins and the floor's bound are held in
// program_cloth_test.cpp, from drapeC's table of expected values.

#include "tests/variants/cloth_fixture.h"

namespace {

using DrapeCCloth = ClothTest;

// Column 0 starts at y 5.5, below the floor at 5.6: frozen from the first frame.
TEST_F(DrapeCCloth, BottomEdgeNeverMoves) {
    const NodeRecords rest = recordsOf(clothGrid);
    for (int frame = 0; frame < 400; ++frame) {
        stepCloth();
        for (int r = 0; r < gridSize; ++r) {
            ASSERT_TRUE(sameBits(clothGrid[r][0].position, rest[r * gridSize].position))
                << "node (" << r << ", 0) at frame " << frame;
            ASSERT_TRUE(sameBits(clothGrid[r][0].velocity, {0, 0, 0}))
                << "node (" << r << ", 0) at frame " << frame;
        }
    }
}

// A key writes clothGrid only: node (1, 0) lies in the frozen bottom edge, so
// the next frame puts it back.
TEST_F(DrapeCCloth, MovedBottomNodeIsPutBack) {
    stepCloth();
    const ClothVector frozenAt = clothGrid[1][0].position;
    clothNodeAt(gridSize).position.y += 0.01f;
    clothNodeAt(gridSize).position.x += 0.01f;
    stepCloth();
    EXPECT_TRUE(sameBits(clothGrid[1][0].position, frozenAt));
}

// Left to itself the curtain sinks onto the floor and stays there: no node
// ends far below it.
TEST_F(DrapeCCloth, SettlesOnTheFloor) {
    stepFrames(3000);
    ASSERT_TRUE(clothIsFinite());
    const double floorHeight = 5.6;
    for (int r = 0; r < gridSize; ++r) {
        for (int c = 0; c < gridSize; ++c) {
            ASSERT_GT(clothGrid[r][c].position.y, floorHeight - 0.5)
                << "node (" << r << ", " << c << ")";
        }
    }
}

}  // namespace
