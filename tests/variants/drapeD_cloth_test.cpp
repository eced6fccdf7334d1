// drapeD's cloth: the sheet pushed along z by one random force per frame,
// with nothing in its way.

#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "cloth/ball.h"
#include "cloth_fixture.h"
#include "variants/drapeD/frame_jitter.h"

namespace {

// A seed whose first randomBelow(10) is `wanted`, found on this platform's rand().
unsigned seedGiving(int wanted) {
    for (unsigned seed = 1;; ++seed) {
        std::srand(seed);
        if (std::rand() % 10 == wanted) return seed;
    }
}

using DrapeDCloth = ClothTest;

TEST_F(DrapeDCloth, JitterTakesExactlyTheTenValues) {
    const std::set<float> allowed = {-0.02f, -0.016f, -0.012f, -0.008f, -0.004f, 0.0f, 0.004f, 0.008f, 0.012f, 0.016f};
    std::srand(7);
    std::set<float> seen;
    for (int i = 0; i < 2000; ++i) {
        const float jitter = drawFrameJitter();
        ASSERT_TRUE(allowed.count(jitter)) << jitter;
        seen.insert(jitter);
    }
    EXPECT_EQ(seen, allowed);
}

// All springs at rest: the first step changes every velocity by gravity and
// the frame's push alone.
TEST_F(DrapeDCloth, FirstStepForAGivenDraw) {
    struct Case {
        int draw;
        float approximateZ;
    };
    const Case cases[] = {{0, -0.003964f}, {5, 0.0f}, {9, 0.0031712f}};
    const float expectedY = (0 + gravity.y / (25 * spacing)) * 0.991f;
    EXPECT_NEAR(expectedY, -0.00047568f, 5e-11f);
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "draw " << test.draw);
        layClothAtRest();
        std::srand(seedGiving(test.draw));
        stepCloth();
        const float expectedZ = ((0 + static_cast<float>(test.draw - 5) / 250) / (25 * spacing)) * 0.991f;
        EXPECT_NEAR(expectedZ, test.approximateZ, 1e-9f);
        for (int r = 0; r < gridSize; ++r) {
            for (int c = 0; c < gridSize; ++c) {
                if (isPinned(r, c)) {
                    ASSERT_TRUE(sameBits(clothGrid[r][c].position, restPosition(r, c)));
                    continue;
                }
                ASSERT_EQ(clothGrid[r][c].velocity.x, 0.0f);
                ASSERT_EQ(clothGrid[r][c].velocity.y, expectedY);
                ASSERT_EQ(clothGrid[r][c].velocity.z, expectedZ) << r << ", " << c;
            }
        }
    }
}

// One push per frame, the same for every node: with no pins the sheet keeps
// moving as one piece, and each frame's z change follows one draw.
TEST_F(DrapeDCloth, OnePushPerFrameForEveryNode) {
    pinEnabled = false;
    std::srand(11);
    std::vector<int> draws;
    for (int i = 0; i < 20; ++i) draws.push_back(std::rand() % 10);
    std::srand(11);
    float previousZ = 0;
    for (int draw : draws) {
        stepCloth();
        const float z = clothGrid[0][0].velocity.z;
        const float pushed = (previousZ + static_cast<float>(draw - 5) / 250 / (25 * spacing)) * 0.991f;
        EXPECT_NEAR(z, pushed, 1e-6f);
        for (int r = 0; r < gridSize; ++r) {
            for (int c = 0; c < gridSize; ++c) {
                ASSERT_NEAR(clothGrid[r][c].velocity.z, z, 1e-6f) << r << ", " << c;
            }
        }
        previousZ = z;
    }
}

// The ball and the table are drawn but not felt: the same draws give the same
// cloth, bit for bit, with the ball in the sheet's path or far away.
TEST_F(DrapeDCloth, BallAndTableChangeNothing) {
    auto run = [](ClothVector ball) {
        pinEnabled = false;
        layClothAtRest();
        ballPosition = ball;
        std::srand(3);
        stepFrames(250);  // far enough to fall through the ball and the table top at y 0
        return std::vector<ClothNode>(&clothGrid[0][0], &clothGrid[0][0] + gridSize * gridSize);
    };
    const std::vector<ClothNode> throughBall = run({0, 1.5f, -5});
    const std::vector<ClothNode> ballAway = run({100, 100, 100});
    ASSERT_EQ(std::memcmp(throughBall.data(), ballAway.data(), throughBall.size() * sizeof(ClothNode)), 0);
    EXPECT_LT(clothGrid[12][12].position.y, -1.0f);
    ballPosition = {0, 0, 0};
}

TEST_F(DrapeDCloth, PinnedNodesHoldBitForBit) {
    std::srand(5);
    for (int frame = 0; frame < 500; ++frame) {
        stepCloth();
        for (const GridIndex& pin : pinnedNodes) {
            ASSERT_TRUE(sameBits(clothGrid[pin.row][pin.column].position, restPosition(pin.row, pin.column)));
            ASSERT_EQ(clothGrid[pin.row][pin.column].velocity.y, 0.0f);
        }
    }
    ASSERT_TRUE(clothIsFinite());
    // The sheet hangs from them and swings.
    EXPECT_LT(clothGrid[12][0].position.y, 0.0f);
}

// With nothing holding it, the sheet falls for ever, at a speed that tends to
// -0.0024 / 5 * 0.991 / (1 - 0.991).
TEST_F(DrapeDCloth, UnpinnedSheetReachesItsFallingSpeed) {
    pinEnabled = false;
    std::srand(9);
    stepFrames(2500);
    ASSERT_TRUE(clothIsFinite());
    const double limit = -0.0024 / 5.0 * 0.991 / (1 - 0.991);
    for (int r = 0; r < gridSize; ++r) {
        for (int c = 0; c < gridSize; ++c) {
            ASSERT_NEAR(clothGrid[r][c].velocity.y, limit, 2e-5) << r << ", " << c;
        }
    }
}

TEST_F(DrapeDCloth, LongRunStaysFinite) {
    std::srand(13);
    for (int frame = 0; frame < 3000; ++frame) {
        stepCloth();
        if (frame % 100 == 0) {
            ASSERT_TRUE(clothIsFinite()) << "frame " << frame;
        }
    }
    ASSERT_TRUE(clothIsFinite());
}

}  // namespace
