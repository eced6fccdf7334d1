#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "cloth/ball.h"
#include "cloth/rest_state.h"
#include "cloth/time_step.h"
#include "cloth_test_support.h"

namespace {

// y velocity of every free node after the first step from rest: gravity over
// the node mass of 3.0, damped by 0.991 (about -0.00044044).
constexpr float firstStepVelocity = -0x1.cdd6e8p-12f;

bool isPinned(int r, int c) {
    return (r == 40 && c == 45) || (r == 5 && c == 45);
}

class TimeStep : public ::testing::Test {
protected:
    void SetUp() override {
        pinEnabled = true;
        ballPosition = {0, 0, 0};
        layClothAtRest();
    }
    void TearDown() override {
        pinEnabled = true;
        ballPosition = {0, 0, 0};
    }
};

}  // namespace

TEST_F(TimeStep, FirstStepMovesEveryFreeNodeStraightDownByGravity) {
    std::vector<ClothNode> rest(&clothGrid[0][0], &clothGrid[0][0] + gridSize * gridSize);
    stepCloth();
    for (int r = 0; r < gridSize; ++r) {
        for (int c = 0; c < gridSize; ++c) {
            const ClothNode& before = rest[r * gridSize + c];
            const ClothNode& after = clothGrid[r][c];
            if (isPinned(r, c)) {
                ASSERT_TRUE(sameBits(after.position, before.position)) << r << ", " << c;
                ASSERT_TRUE(sameBits(after.velocity, before.velocity)) << r << ", " << c;
                continue;
            }
            ASSERT_EQ(after.velocity.x, 0.0f) << r << ", " << c;
            ASSERT_EQ(after.velocity.y, firstStepVelocity) << r << ", " << c;
            ASSERT_EQ(after.velocity.z, 0.0f) << r << ", " << c;
            ASSERT_EQ(after.position.x, before.position.x) << r << ", " << c;
            ASSERT_EQ(after.position.y, 4.5f + firstStepVelocity) << r << ", " << c;
            ASSERT_EQ(after.position.z, before.position.z) << r << ", " << c;
            ASSERT_TRUE(sameBits(after.springForceSum, {0, 0, 0}));
        }
    }
    EXPECT_EQ(row, gridSize);
    EXPECT_EQ(column, gridSize);
}

TEST_F(TimeStep, PinnedNodesHoldStillBitForBit) {
    const ClothNode first = clothGrid[40][45];
    const ClothNode second = clothGrid[5][45];
    for (int frame = 0; frame < 300; ++frame) {
        stepCloth();
        ASSERT_TRUE(sameBits(clothGrid[40][45].position, first.position)) << frame;
        ASSERT_TRUE(sameBits(clothGrid[40][45].velocity, first.velocity)) << frame;
        ASSERT_TRUE(sameBits(clothGrid[5][45].position, second.position)) << frame;
        ASSERT_TRUE(sameBits(clothGrid[5][45].velocity, second.velocity)) << frame;
    }
    // Their neighbours felt them: the sheet hangs from the pins, not level.
    EXPECT_GT(clothGrid[40][44].position.y, clothGrid[20][20].position.y);
}

TEST_F(TimeStep, PinToggleBetweenFramesActsForTheWholeNextFrame) {
    for (int frame = 0; frame < 20; ++frame) stepCloth();
    const ClothNode held = clothGrid[40][45];

    pinEnabled = false;
    stepCloth();
    EXPECT_LT(clothGrid[40][45].position.y, held.position.y);  // falls from where it was held

    pinEnabled = true;
    const ClothNode refrozen = clothGrid[40][45];
    for (int frame = 0; frame < 20; ++frame) stepCloth();
    EXPECT_TRUE(sameBits(clothGrid[40][45].position, refrozen.position));
    EXPECT_TRUE(sameBits(clothGrid[40][45].velocity, refrozen.velocity));  // keeps its velocity, unused
}

TEST_F(TimeStep, WithoutPinsEveryNodeFalls) {
    pinEnabled = false;
    stepCloth();
    EXPECT_EQ(clothGrid[40][45].velocity.y, firstStepVelocity);
    EXPECT_EQ(clothGrid[5][45].velocity.y, firstStepVelocity);
}

// Edge nodes use five slots and corners three; whatever the unused slots
// hold never reaches the force sum.
TEST_F(TimeStep, UnusedSlotsNeverContribute) {
    for (int frame = 0; frame < 30; ++frame) stepCloth();
    ClothNode saved[gridSize][gridSize];
    std::memcpy(saved, clothGrid, sizeof clothGrid);

    stepCloth();
    std::vector<ClothNode> clean(&clothGrid[0][0], &clothGrid[0][0] + gridSize * gridSize);

    std::memcpy(clothGrid, saved, sizeof clothGrid);
    for (int i = 0; i < gridSize; ++i) {
        for (ClothNode* node : {&clothGrid[0][i], &clothGrid[gridLast][i], &clothGrid[i][0], &clothGrid[i][gridLast]}) {
            const bool corner = (node == &clothGrid[0][0] || node == &clothGrid[0][gridLast]
                                 || node == &clothGrid[gridLast][0] || node == &clothGrid[gridLast][gridLast]);
            for (int k = corner ? 3 : 5; k < maxSlots; ++k) node->springForce[k] = {1e6f, -1e6f, 1e6f};
        }
    }
    stepCloth();
    for (int r = 0; r < gridSize; ++r) {
        for (int c = 0; c < gridSize; ++c) {
            ASSERT_TRUE(sameBits(clothGrid[r][c].position, clean[r * gridSize + c].position)) << r << ", " << c;
            ASSERT_TRUE(sameBits(clothGrid[r][c].velocity, clean[r * gridSize + c].velocity)) << r << ", " << c;
        }
    }
}

// A long run with the ball swept through the sheet and the sheet landing on
// the table stays finite, and so does a sheet crumpled onto one point.
TEST_F(TimeStep, LongRunsStayFinite) {
    for (int frame = 0; frame < 3000; ++frame) {
        ballPosition = {static_cast<float>(frame % 200) * 0.03f - 3.0f, 2.0f, -9.0f};
        stepCloth();
        ASSERT_TRUE(clothIsFinite()) << frame;
    }
    layClothAtRest();
    for (auto& gridRow : clothGrid) {
        for (ClothNode& node : gridRow) node.position = {0.5f, 1.0f, -9.0f};
    }
    for (int frame = 0; frame < 200; ++frame) {
        stepCloth();
        ASSERT_TRUE(clothIsFinite()) << frame;
    }
}
