// drapeD's cloth: the sheet pushed along z by one random force per frame,
// with nothing in its way. Its values, its first step (with the push of
// draw 0), its pins and that nothing is an obstacle are held in
// program_cloth_test.cpp, from drapeD's table of expected values.

#include <cstdlib>
#include <set>
#include <vector>

#include "tests/variants/cloth_fixture.h"
#include "variants/drapeD/random_push.h"

namespace {

using DrapeDCloth = ClothTest;

TEST_F(DrapeDCloth, JitterTakesExactlyTheTenValues) {
    const std::set<float> allowed = {-0.02f, -0.016f, -0.012f, -0.008f, -0.004f,
                                     0.0f,   0.004f,  0.008f,  0.012f,  0.016f};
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
// the frame's push alone: y by -0.0024 / 5 * 0.991, z by (draw - 5) / 250
// / 5 * 0.991 (draw 0 is held with the other programs' first steps).
TEST_F(DrapeDCloth, FirstStepForOtherDraws) {
    struct Case {
        int draw;
        float z;
    };
    const Case cases[] = {
        {5, 0.0f},
        {9, 0x1.9fa7d2p-9f},   // 0.016 / 5 * 0.991 = 0.0031712
        {1, -0x1.9fa7d2p-9f},  // -0.016 / 5 * 0.991
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "draw " << test.draw);
        layClothAtRest();
        seedNextDraw(test.draw);
        stepCloth();
        for (int r = 0; r < gridSize; ++r) {
            for (int c = 0; c < gridSize; ++c) {
                if (isPinned(r, c)) continue;
                ASSERT_TRUE(
                    sameBits(clothGrid[r][c].velocity, {0, expected::firstStepVelocity.y, test.z}))
                    << "node (" << r << ", " << c << ")";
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
        const float pushed = (previousZ + static_cast<float>(draw - 5) / 250 / expected::nodeMass) *
                             expected::damping;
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
        return recordsOf(clothGrid);
    };
    const NodeRecords throughBall = run({0, 1.5f, -5});
    const NodeRecords ballAway = run({100, 100, 100});
    ASSERT_TRUE(sameNodes("clothGrid", throughBall.data(), ballAway.data(), gridSize * gridSize));
    EXPECT_LT(clothGrid[12][12].position.y, -1.0f);
    ballPosition = {0, 0, 0};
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

}  // namespace
