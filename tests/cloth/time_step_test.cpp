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

// A node placed at `position` moving down at 0.01 per frame, with no spring
// force: either it bounces (velocity reversed, no gravity, no damping) or it
// takes a free step.
struct ContactCase {
    const char* name;
    ClothVector position;
    bool contact;
};

TEST_F(TimeStep, BallAndTableContactBounds) {
    const float nearest105 = 1.05f;  // the float nearest 1.05 lies just below it
    ballPosition = {0, 2, -20};
    // Positions whose squared distance to the ball, stored as a float, is the
    // float nearest 1.05 and the next float above it.
    float onBoundary = std::sqrt(nearest105);
    while (static_cast<float>(static_cast<double>(onBoundary) * onBoundary) < nearest105)
        onBoundary = std::nextafter(onBoundary, 2.0f);
    while (static_cast<float>(static_cast<double>(onBoundary) * onBoundary) > nearest105)
        onBoundary = std::nextafter(onBoundary, 0.0f);
    float beyond = onBoundary;
    while (static_cast<float>(static_cast<double>(beyond) * beyond) <= nearest105)
        beyond = std::nextafter(beyond, 2.0f);

    const ContactCase cases[] = {
        {"inside the table", {0, -1, -9}, true},
        {"on the table top plane y = 0.05", {0, 0.05f, -9}, false},
        {"just under the table top", {0, std::nextafter(0.05f, 0.0f), -9}, true},
        {"below the table bottom y = -4.05", {0, -4.05f, -9}, false},
        {"inside near x = +2.35", {2.35f, -1, -9}, true},
        {"beyond x = +2.35", {std::nextafter(2.35f, 3.0f), -1, -9}, false},
        {"beyond x = -2.35", {std::nextafter(-2.35f, -3.0f), -1, -9}, false},
        {"inside near z = -6.65", {0, -1, -6.65f}, true},
        {"beyond z = -6.65", {0, -1, std::nextafter(-6.65f, 0.0f)}, false},
        {"beyond z = -11.35", {0, -1, std::nextafter(-11.35f, -12.0f)}, false},
        {"ball at squared distance 1.05", {onBoundary, 2, -20}, true},
        {"ball just beyond 1.05", {beyond, 2, -20}, false},
        {"ball centre", {0, 2, -20}, true},
    };
    for (const ContactCase& c : cases) {
        layClothAtRest();
        ClothNode& node = clothGrid[10][10];
        node.position = c.position;
        node.velocity = {0, -0.01f, 0};
        integrateNodes();
        const ClothNode& next = nextGrid[10][10];
        if (c.contact) {
            EXPECT_EQ(next.velocity.y, 0.01f) << c.name;
            EXPECT_EQ(next.position.y, c.position.y + 0.01f) << c.name;
        } else {
            const float expected = (-0.01f + gravity.y / 3.0f) * 0.991f;
            EXPECT_EQ(next.velocity.y, expected) << c.name;
            EXPECT_EQ(next.position.y, c.position.y + expected) << c.name;
        }
    }
}

// A node inside the table bounces off it: it goes back up by the same speed
// it came in with, undamped, and is not pushed out.
TEST_F(TimeStep, NodeInsideTheTableBouncesBackUndamped) {
    ClothNode& node = clothGrid[10][10];
    node.position = {0, -0.5f, -9};
    node.velocity = {0.002f, -0.03f, 0.001f};
    node.netForce = {7, 8, 9};
    integrateNodes();
    const ClothNode& next = nextGrid[10][10];
    EXPECT_TRUE(sameBits(next.velocity, {-0.002f, 0.03f, -0.001f}));
    EXPECT_EQ(next.position.y, -0.5f + 0.03f);
    EXPECT_TRUE(sameBits(next.netForce, {7, 8, 9}));  // no force acted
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
