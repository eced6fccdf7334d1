// drapeA's cloth: its phase 3, where a node that touches the ball or lies
// inside the table volume bounces. The shared phases are tested on drapeA's
// grid in tests/cloth/.

#include <cmath>

#include "cloth/ball.h"
#include "cloth_fixture.h"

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

// A node placed at `position` moving down at 0.01 per frame, with no spring
// force: either it bounces (velocity reversed, no gravity, no damping) or it
// takes a free step.
struct ContactCase {
    const char* name;
    ClothVector position;
    bool contact;
};

}  // namespace

TEST_F(DrapeACloth, BallAndTableContactBounds) {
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
TEST_F(DrapeACloth, NodeInsideTheTableBouncesBackUndamped) {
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
