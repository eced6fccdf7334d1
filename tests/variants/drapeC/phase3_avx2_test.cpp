// drapeC's vector phase 3 against its plain one (phase3_builds.h).

#include <cmath>
#include <limits>

#include "tests/variants/phase3_builds.h"

namespace {

using FloorContactBuilds = Phase3Builds;

TEST_F(FloorContactBuilds, AtRestAndFallen) {
    expectPhase3BuildsAgree("at rest, the bottom edge below the floor");
    fallFramesThenSprings(400);
    expectPhase3BuildsAgree("hanging, its bottom edge frozen");
}

// Nodes frozen and free side by side in every lane of a group and in a
// row's last, short group: their y in nextGrid at the float nearest the
// floor (5.6, below the floor's height), the next float up, below, far
// above, infinite or not a number. Each node's clothGrid record differs from
// its nextGrid one, so that a frozen node's taking its record back shows.
TEST_F(FloorContactBuilds, OnAndBesideTheFloor) {
    fallFramesThenSprings(30);
    constexpr float infinity = std::numeric_limits<float>::infinity();
    const float tested[] = {
        5.6f,          std::nextafter(5.6f, 6.0f),
        5.0f,          8.0f,
        std::nanf(""), infinity,
        -infinity,     -0.0f,
        5.6000004f,
    };
    constexpr int testedCount = sizeof tested / sizeof tested[0];
    for (int r = 3; r < 8; ++r) {
        for (int c = 0; c < gridSize; ++c) {
            nextGrid[r][c] = clothGrid[r][c];
            nextGrid[r][c].position.y = tested[(r * gridSize + c) % testedCount];
            nextGrid[r][c].velocity = {0.01f * (c % 3 - 1), -0.02f, 0.0f};
            clothGrid[r][c].position.z += 0.05f;
        }
    }
    expectPhase3BuildsAgree("on and beside the floor");
}

}  // namespace
