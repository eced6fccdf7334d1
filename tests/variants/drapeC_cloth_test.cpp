// drapeC's cloth: an upright curtain 7 above its drawn place, its bottom edge
// on a floor that freezes every node reaching it, two top nodes held behind.

#include <cmath>

#include "cloth_fixture.h"

namespace {

using DrapeCCloth = ClothTest;

TEST_F(DrapeCCloth, RestSheetIsUprightAtZMinusThree) {
    EXPECT_EQ(row, gridLast);
    EXPECT_EQ(column, gridLast);
    struct Corner {
        int r, c;
        float x, y;
    };
    const Corner corners[] = {{0, 0, -1.4f, 5.5f}, {15, 0, 1.6f, 5.5f}, {0, 15, -1.4f, 8.5f}, {15, 15, 1.6f, 8.5f}};
    for (const Corner& corner : corners) {
        SCOPED_TRACE(testing::Message() << corner.r << ", " << corner.c);
        EXPECT_FLOAT_EQ(clothGrid[corner.r][corner.c].position.x, corner.x);
        EXPECT_FLOAT_EQ(clothGrid[corner.r][corner.c].position.y, corner.y);
    }
    for (int r = 0; r < gridSize; ++r) {
        for (int c = 0; c < gridSize; ++c) {
            ASSERT_FLOAT_EQ(clothGrid[r][c].position.z, -3.0f);
        }
    }
    EXPECT_NEAR(clothGrid[7][7].restLength[0], 0.28284271f, 1e-6f);
    EXPECT_NEAR(clothGrid[7][7].restLength[1], 0.2f, 1e-6f);
}

// Column 0 starts at y 5.5, below the floor at 5.6: frozen from the first frame.
TEST_F(DrapeCCloth, BottomEdgeNeverMoves) {
    for (int frame = 0; frame < 400; ++frame) {
        stepCloth();
        for (int r = 0; r < gridSize; ++r) {
            ASSERT_TRUE(sameBits(clothGrid[r][0].position, restPosition(r, 0))) << r << " at frame " << frame;
            ASSERT_EQ(clothGrid[r][0].velocity.y, 0.0f);
        }
    }
}

// The floor, computed in double from the float spacing, is 5.59999998: the
// float nearest 5.6 lies on it, the next float up lies above it.
TEST_F(DrapeCCloth, FloorBoundary) {
    struct Case {
        float y;
        bool frozen;
    };
    const Case cases[] = {{5.5999999f, true}, {5.6000004f, false}, {5.5f, true}, {7.0f, false}};
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "y " << test.y);
        layClothAtRest();
        nextGrid[7][7].position.y = test.y;
        clothGrid[7][7].position.y = test.y;
        clothGrid[7][7].velocity = {0.01f, 0.02f, 0.03f};
        const ClothNode before = nextGrid[7][7];
        integrateNodes();
        EXPECT_EQ(sameBits(nextGrid[7][7], before), test.frozen);
    }
}

TEST_F(DrapeCCloth, FirstStepOfAFreeNode) {
    stepCloth();
    const float expected = static_cast<float>(0 + gravity.y / 15.0) * 0.994f;
    EXPECT_NEAR(expected, -0.00026507f, 5e-9f);
    for (int r = 0; r < gridSize; ++r) {
        for (int c = 1; c < gridSize; ++c) {
            if (isPinned(r, c)) continue;
            // Rows next to the pinned nodes feel their pull behind the sheet;
            // the rest of the sheet, not yet, only gravity.
            if (c >= 14) continue;
            ASSERT_EQ(clothGrid[r][c].velocity.y, expected) << r << ", " << c;
        }
    }
}

// Each frame pulls the pinned nodes 0.225 behind the sheet before saving them.
TEST_F(DrapeCCloth, PinnedNodesHeldBehindTheSheet) {
    for (int frame = 0; frame < 200; ++frame) {
        stepCloth();
        for (const GridIndex& pin : pinnedNodes) {
            const ClothNode& node = clothGrid[pin.row][pin.column];
            const ClothVector rest = restPosition(pin.row, pin.column);
            ASSERT_EQ(node.position.z, -3.2250001f);
            ASSERT_TRUE(sameBits(ClothVector{node.position.x, node.position.y, 0}, ClothVector{rest.x, rest.y, 0}));
            ASSERT_EQ(node.velocity.y, 0.0f);
        }
    }
    // Their neighbours follow them back.
    EXPECT_LT(clothGrid[11][14].position.z, -3.0f);
}

TEST_F(DrapeCCloth, WithoutPinningTheTopNodesFallLikeTheRest) {
    pinEnabled = false;
    stepCloth();
    EXPECT_EQ(clothGrid[11][15].position.z, -3.0f);
    EXPECT_LT(clothGrid[11][15].position.y, 8.5f);
    EXPECT_EQ(clothGrid[11][15].velocity.y, clothGrid[8][15].velocity.y);
}

// A key writes clothGrid only: node (1, 0) lies in the frozen bottom edge, so
// the next frame puts it back.
TEST_F(DrapeCCloth, MovedBottomNodeIsPutBack) {
    stepCloth();
    clothNodeAt(gridSize).position.y += 0.01f;
    clothNodeAt(gridSize).position.x += 0.01f;
    stepCloth();
    EXPECT_TRUE(sameBits(clothGrid[1][0].position, restPosition(1, 0)));
}

TEST_F(DrapeCCloth, LongRunStaysFiniteAndSettlesOnTheFloor) {
    for (int frame = 0; frame < 3000; ++frame) {
        stepCloth();
        if (frame % 100 == 0) {
            ASSERT_TRUE(clothIsFinite()) << "frame " << frame;
        }
    }
    ASSERT_TRUE(clothIsFinite());
    const double floorHeight = (spacing - 1.0) * (-7.0);
    for (int r = 0; r < gridSize; ++r) {
        for (int c = 0; c < gridSize; ++c) {
            ASSERT_GT(clothGrid[r][c].position.y, floorHeight - 0.5);
        }
    }
}

}  // namespace
