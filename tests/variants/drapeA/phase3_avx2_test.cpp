// drapeA's vector phase 3 against its plain one (phase3_builds.h).

#include <cmath>
#include <limits>

#include "cloth/ball.h"
#include "tests/variants/phase3_builds.h"

namespace {

class BallTableContactBuilds : public Phase3Builds {
protected:
    void TearDown() override { ballPosition = {0, 0, 0}; }
};

TEST_F(BallTableContactBuilds, AtRestAndFallen) {
    ballPosition = {0, 0, 0};
    expectPhase3BuildsAgree("at rest");
    fallFramesThenSprings(300);
    expectPhase3BuildsAgree("fallen onto the ball and the table");
}

// Every node of a few rows on or just beside a bound of the table or of the
// ball, in every lane of a group and in a row's last, short group, with
// velocities and force sums of both signs; and positions that are infinite
// or not a number, which touch nothing.
TEST_F(BallTableContactBuilds, OnTheBounds) {
    fallFramesThenSprings(20);
    ballPosition = {0, 2, -20};
    const float ballEdge = std::sqrt(1.05f);
    constexpr float infinity = std::numeric_limits<float>::infinity();
    const ClothVector bounds[] = {
        // clang-format off
        {0, -1, -9}, {0, 0.05f, -9}, {0, std::nextafter(0.05f, 0.0f), -9}, {0, -4.05f, -9},
        {2.35f, -1, -9}, {std::nextafter(2.35f, 3.0f), -1, -9}, {-2.35f, -1, -9}, {0, -1, -6.65f},
        {0, -1, std::nextafter(-6.65f, 0.0f)}, {0, -1, -11.35f}, {ballEdge, 2, -20},
        {std::nextafter(ballEdge, 2.0f), 2, -20}, {0, 2, -20}, {0, -0.0f, -9},
        {std::nanf(""), -1, -9}, {0, -1, -infinity}, {infinity, 2, -20},
        // clang-format on
    };
    constexpr int boundCount = sizeof bounds / sizeof bounds[0];
    for (int r = 10; r < 14; ++r) {
        for (int c = 0; c < gridSize; ++c) {
            ClothNode& node = clothGrid[r][c];
            node.position = bounds[(r * gridSize + c) % boundCount];
            node.velocity = {0.001f * (c % 3 - 1), -0.01f * (r % 2 ? 1 : -1), 0.002f};
            node.springForceSum = {0.01f * (c % 5 - 2), -0.03f, 0.0f};
        }
    }
    expectPhase3BuildsAgree("on the bounds");
}

}  // namespace
