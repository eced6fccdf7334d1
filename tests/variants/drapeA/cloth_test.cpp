// drapeA's cloth: its phase 3, where a node that touches the ball or lies
// inside the table volume bounces. The bounds of both obstacles are held in
// program_cloth_test.cpp, from drapeA's table of expected values; the shared
// phases are tested on drapeA's grid in tests/cloth/.

#include "tests/variants/cloth_fixture.h"

namespace {

// The ball starts every test at the origin, as it starts the program.
class DrapeACloth : public ClothTest {
protected:
    void SetUp() override {
        ballPosition = {0, 0, 0};
        ClothTest::SetUp();
    }
    void TearDown() override {
        ballPosition = {0, 0, 0};
        ClothTest::TearDown();
    }
};

}  // namespace

// A node inside the table bounces off it: it goes back up by the same speed
// it came in with, undamped, and is not pushed out.
TEST_F(DrapeACloth, NodeInsideTheTableBouncesBackUndamped) {
    ClothNode& node = clothGrid[10][10];
    node.position = {0, -0.5f, -9};
    node.velocity = {0.002f, -0.03f, 0.001f};
    node.netForce = {7, 8, 9};
    integrateNodes();
    const ClothNode& next = nextGrid[10][10];
    EXPECT_TRUE(sameBits(next.velocity, {-0.002f, 0.03f, -0.001f}));
    EXPECT_TRUE(sameBits(next.position.y, -0.5f + 0.03f));
    EXPECT_TRUE(sameBits(next.netForce, {7, 8, 9}));  // no force acted
}
