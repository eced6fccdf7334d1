#include <gtest/gtest.h>

#include "cloth/rest_state.h"
#include "cloth/spring_kernel.h"
#include "cloth_test_support.h"

namespace {

// One spring along +x between nodes (5, 5) and (6, 5), evaluated through the
// shared counters as the step does (slot 6 of an interior node is (+1, 0)).
class SpringKernel : public ::testing::Test {
protected:
    void SetUp() override {
        layClothAtRest();
        p().position = {0, 0, 0};
        p().restLength[6] = 0.2f;
    }
    static ClothNode& p() { return clothGrid[5][5]; }
    static ClothNode& q() { return clothGrid[6][5]; }
    static void evaluate() {
        row = 5;
        column = 5;
        rowOffset = 1;
        columnOffset = 0;
        slotCount = 6;
        springKernel();
    }
};

struct StretchCase {
    const char* name;
    float neighbourX;
    float length;
    float compression;
    float force;
};

}  // namespace

TEST_F(SpringKernel, HookeForceAlongTheSpring) {
    // With drapeA's stiffness 0.6f: compression 0.2f - 0.3f and the force
    // (-0.6f * 1) times it, each in float, worked out apart from the kernel.
    const StretchCase cases[] = {
        {"at rest", 0.2f, 0.2f, 0.0f, -0.0f},  // (-0.6f * 1) * 0
        {"stretched to 0.3 pulls towards the neighbour", 0.3f, 0.3f, -0x1.99999cp-4f,
         0x1.eb8522p-5f},
        {"compressed to 0.1 pushes away", 0.1f, 0.1f, 0.1f, -0x1.eb852p-5f},
    };
    for (const StretchCase& c : cases) {
        q().position = {c.neighbourX, 0, 0};
        evaluate();
        EXPECT_TRUE(sameBits(p().currentLength[6], c.length)) << c.name;
        EXPECT_TRUE(sameBits(p().springDirection[6], {1, 0, 0})) << c.name;
        EXPECT_TRUE(sameBits(p().compression[6], c.compression)) << c.name;
        EXPECT_TRUE(sameBits(p().springForce[6].x, c.force)) << c.name;
        EXPECT_EQ(p().springForce[6].y, 0.0f) << c.name;
        EXPECT_EQ(p().springForce[6].z, 0.0f) << c.name;
    }
}

TEST_F(SpringKernel, ChangesNoCounterAndOnlyItsOwnSlot) {
    q().position = {0.3f, 0, 0};
    const ClothNode neighbourBefore = q();
    ClothNode nodeBefore = p();
    evaluate();
    EXPECT_EQ(row, 5);
    EXPECT_EQ(column, 5);
    EXPECT_EQ(rowOffset, 1);
    EXPECT_EQ(columnOffset, 0);
    EXPECT_EQ(slotCount, 6);
    EXPECT_TRUE(sameBits(q(), neighbourBefore));
    // Everything but slot 6's four outputs is as it was.
    nodeBefore.currentLength[6] = p().currentLength[6];
    nodeBefore.springDirection[6] = p().springDirection[6];
    nodeBefore.compression[6] = p().compression[6];
    nodeBefore.springForce[6] = p().springForce[6];
    EXPECT_TRUE(sameBits(p(), nodeBefore));
}

// Each node holds its own copy of a spring; both measure the same length, so
// the two forces are equal and opposite.
TEST(SpringKernelCopies, EqualAndOpposite) {
    layClothAtRest();
    clothGrid[7][8].position.x += 0.037f;
    clothGrid[7][8].position.y -= 0.051f;
    clothGrid[7][8].position.z += 0.013f;
    // (7, 8) sees (8, 9) in slot 7 (+1, +1); (8, 9) sees (7, 8) in slot 0 (-1, -1).
    evaluateSpring(clothGrid[7][8], clothGrid[8][9], 7);
    evaluateSpring(clothGrid[8][9], clothGrid[7][8], 0);
    const ClothVector a = clothGrid[7][8].springForce[7];
    const ClothVector b = clothGrid[8][9].springForce[0];
    EXPECT_EQ(clothGrid[7][8].currentLength[7], clothGrid[8][9].currentLength[0]);
    EXPECT_NE(a.x, 0.0f);
    EXPECT_EQ(a.x, -b.x);
    EXPECT_EQ(a.y, -b.y);
    EXPECT_EQ(a.z, -b.z);
}

// Two nodes at the same place have no direction between them: the spring
// keeps the direction it had and pushes them apart along it, and nothing
// non-finite reaches the grid.
TEST_F(SpringKernel, CoincidentNodesKeepThePreviousDirection) {
    q().position = {0.1f, 0, 0};
    evaluate();  // direction (1, 0, 0)
    q().position = p().position;
    evaluate();
    EXPECT_EQ(p().currentLength[6], 0.0f);
    EXPECT_TRUE(sameBits(p().springDirection[6], {1, 0, 0}));
    EXPECT_EQ(p().compression[6], 0.2f);
    // -0.6f * 0.2f: pushed away from the neighbour's side.
    EXPECT_TRUE(sameBits(p().springForce[6].x, -0x1.eb852p-4f));
    EXPECT_TRUE(isFinite(p().springForce[6]));
}

TEST_F(SpringKernel, CoincidentNodesNeverEvaluatedGiveNoForce) {
    p().springDirection[6] = {0, 0, 0};
    q().position = p().position;
    evaluate();
    EXPECT_EQ(p().springForce[6].x, 0.0f);
    EXPECT_EQ(p().springForce[6].y, 0.0f);
    EXPECT_EQ(p().springForce[6].z, 0.0f);
}
