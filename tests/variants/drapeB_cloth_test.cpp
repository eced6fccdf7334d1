// drapeB's cloth: the sheet 12 above its drawn place, falling onto a fixed
// sphere that freezes every node it reaches.

#include <cmath>
#include <vector>

#include "cloth_fixture.h"

namespace {

// Squared distance from the sphere's centre (0, 12, -5), as the step measures it.
float sphereDistanceSquared(const ClothVector& p) {
    const double dx = p.x;
    const double dy = p.y - 12;
    const double dz = 25 * spacing + p.z;
    return static_cast<float>(dx * dx + dy * dy + dz * dz);
}

bool insideSphere(int r, int c) { return !(1.0 < sphereDistanceSquared(nextGrid[r][c].position)); }

// Puts node (r, c) at p in both grids, at rest, as if its last step had left it there.
void placeNode(int r, int c, ClothVector p) {
    clothGrid[r][c].position = p;
    clothGrid[r][c].velocity = {0, 0, 0};
    nextGrid[r][c] = clothGrid[r][c];
}

using DrapeBCloth = ClothTest;

TEST_F(DrapeBCloth, RestSheetLiesTwelveAboveItsDrawnPlace) {
    EXPECT_EQ(row, gridLast);
    EXPECT_EQ(column, gridLast);
    EXPECT_FLOAT_EQ(clothGrid[0][0].position.x, -2.4f);
    EXPECT_FLOAT_EQ(clothGrid[25][0].position.x, 2.6f);
    EXPECT_FLOAT_EQ(clothGrid[0][0].position.z, -7.5f);
    EXPECT_FLOAT_EQ(clothGrid[0][25].position.z, -2.5f);
    for (int r = 0; r < gridSize; ++r) {
        for (int c = 0; c < gridSize; ++c) {
            ASSERT_EQ(clothGrid[r][c].position.y, 14.5f);
        }
    }
    EXPECT_NEAR(clothGrid[12][12].restLength[0], 0.28284271f, 1e-6f);
    EXPECT_NEAR(clothGrid[12][12].restLength[1], 0.2f, 1e-6f);
}

// Mass 25 whatever the spacing, damping 0.994: every free node gains
// -0.0024 / 25 * 0.994 in y and moves by it; the pinned nodes stay put.
TEST_F(DrapeBCloth, FirstStepIsGravityAloneOnTheHeavierNode) {
    const float expectedVelocity = static_cast<float>(0 + gravity.y / 25.0) * 0.994f;
    EXPECT_NEAR(expectedVelocity, -0.000095424f, 1e-11f);
    stepCloth();
    for (int r = 0; r < gridSize; ++r) {
        for (int c = 0; c < gridSize; ++c) {
            const ClothNode& node = clothGrid[r][c];
            const ClothVector rest = restPosition(r, c);
            if (isPinned(r, c)) {
                ASSERT_TRUE(sameBits(node.position, rest)) << r << ", " << c;
                ASSERT_EQ(node.velocity.y, 0.0f);
                continue;
            }
            ASSERT_EQ(node.velocity.y, expectedVelocity) << r << ", " << c;
            ASSERT_EQ(node.velocity.x, 0.0f);
            ASSERT_EQ(node.velocity.z, 0.0f);
            ASSERT_EQ(node.position.y, 14.499905f) << r << ", " << c;
            ASSERT_EQ(node.position.x, rest.x);
            ASSERT_EQ(node.position.z, rest.z);
        }
    }
}

// Only d^2 > 1.0 is stepped; the position tested is the one in nextGrid.
TEST_F(DrapeBCloth, SphereBoundaryIsClosed) {
    struct Case {
        ClothVector position;
        float distanceSquared;
        bool frozen;
    };
    const Case cases[] = {
        {{0, 13, -5}, 1.0f, true},                  // on the surface
        {{0.0003f, 13, -5}, 1.0000001f, false},     // the next float out
        {{0, 12, -5}, 0.0f, true},                  // the centre
        {{0, 12.5f, -5.5f}, 0.5f, true},
        {{0, 14.5f, -5}, 6.25f, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "d2 " << test.distanceSquared);
        layClothAtRest();
        placeNode(12, 12, test.position);
        ASSERT_EQ(sphereDistanceSquared(nextGrid[12][12].position), test.distanceSquared);
        // A velocity that a step would carry into nextGrid.
        clothGrid[12][12].velocity = {0.01f, 0.02f, 0.03f};
        const ClothNode before = nextGrid[12][12];
        integrateNodes();
        EXPECT_EQ(sameBits(nextGrid[12][12], before), test.frozen);
    }
}

// The test reads nextGrid, not clothGrid: a node whose clothGrid position was
// moved into the sphere (by a key) is still stepped if its last step left it outside.
TEST_F(DrapeBCloth, SphereTestReadsTheLastStepNotTheCurrentGrid) {
    clothGrid[12][12].position = {0, 12, -5};
    integrateNodes();
    EXPECT_FALSE(sameBits(nextGrid[12][12].position, restPosition(12, 12)));
    EXPECT_EQ(nextGrid[12][12].position.y, 12 + clothGrid[12][12].velocity.y);
}

TEST_F(DrapeBCloth, FrozenNodeStaysBitForBitWhileItsNeighboursFeelIt) {
    placeNode(12, 12, {0, 12, -5});
    const ClothNode frozen = clothGrid[12][12];
    stepCloth();
    // The neighbour (11, 12) is pulled towards the node 2.5 below it, far
    // harder than gravity alone would pull it.
    EXPECT_LT(clothGrid[11][12].velocity.y, -0.01f);
    EXPECT_GT(clothGrid[11][12].velocity.x, 0.0f);
    EXPECT_GT(clothGrid[12][11].velocity.z, 0.0f);
    for (int frame = 0; frame < 300; ++frame) {
        ASSERT_TRUE(sameBits(clothGrid[12][12].position, frozen.position)) << "frame " << frame;
        ASSERT_TRUE(sameBits(clothGrid[12][12].velocity, frozen.velocity)) << "frame " << frame;
        stepCloth();
    }
}

// A key writes clothGrid only. The copy-back puts a frozen node back where it
// froze; a free node carries the move into its next step.
TEST_F(DrapeBCloth, MoveBetweenFramesIsUndoneOnlyForFrozenNodes) {
    placeNode(12, 12, {0, 12, -5});
    stepCloth();
    const ClothVector frozenAt = clothGrid[12][12].position;
    clothGrid[12][12].position.x += 0.1f;
    clothGrid[3][3].position.x += 0.1f;
    const float movedFreeX = clothGrid[3][3].position.x;
    stepCloth();
    EXPECT_TRUE(sameBits(clothGrid[12][12].position, frozenAt));
    EXPECT_NEAR(clothGrid[3][3].position.x, movedFreeX, 0.03f);
    EXPECT_GT(clothGrid[3][3].position.x, restPosition(3, 3).x + 0.05f);
}

// The sheet falls onto the sphere: every node that reaches it stays where it
// froze, the frozen set only grows, and nothing becomes non-finite.
TEST_F(DrapeBCloth, LongFallOntoTheSphere) {
    std::vector<bool> frozen(gridSize * gridSize, false);
    std::vector<ClothNode> frozenRecord(gridSize * gridSize);
    int frozenCount = 0;
    for (int frame = 0; frame < 1500; ++frame) {
        stepCloth();
        for (int r = 0; r < gridSize; ++r) {
            for (int c = 0; c < gridSize; ++c) {
                const int i = r * gridSize + c;
                if (frozen[i]) {
                    ASSERT_TRUE(insideSphere(r, c)) << "node (" << r << ", " << c << ") thawed at frame " << frame;
                    ASSERT_TRUE(sameBits(nextGrid[r][c], frozenRecord[i])) << r << ", " << c;
                } else if (insideSphere(r, c) && !isPinned(r, c)) {
                    frozen[i] = true;
                    frozenRecord[i] = nextGrid[r][c];
                    ++frozenCount;
                }
            }
        }
        ASSERT_TRUE(clothIsFinite()) << "frame " << frame;
    }
    EXPECT_GT(frozenCount, 4);
    EXPECT_LT(frozenCount, gridSize * gridSize / 2);
}

}  // namespace
