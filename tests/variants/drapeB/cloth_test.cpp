// drapeB's cloth: the sheet 12 above its drawn place, falling onto a fixed
// sphere that freezes every node it reaches. Its values, its first step and
// the sphere's bounds are held in program_cloth_test.cpp, from drapeB's
// table of expected values.

#include <vector>

#include "tests/variants/cloth_fixture.h"

namespace {

// Squared distance from the sphere's centre (0, 12, -5): squares in double,
// the sum a float.
float sphereDistanceSquared(const ClothVector& p) {
    const double dx = p.x;
    const double dy = p.y - 12.0f;
    const double dz = 5.0f + p.z;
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

// The test reads nextGrid, not clothGrid: a node whose clothGrid position was
// moved into the sphere (by a key) is still stepped if its last step left it outside.
TEST_F(DrapeBCloth, SphereTestReadsTheLastStepNotTheCurrentGrid) {
    clothGrid[12][12].position = {0, 12, -5};
    integrateNodes();
    EXPECT_FALSE(sameBits(nextGrid[12][12].position, restPosition(12, 12)));
    EXPECT_TRUE(sameBits(nextGrid[12][12].position.y, 12 + clothGrid[12][12].velocity.y));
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
                    ASSERT_TRUE(insideSphere(r, c))
                        << "node (" << r << ", " << c << ") thawed at frame " << frame;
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
