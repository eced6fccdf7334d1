// drapeB's vector phase 3 against its plain one (phase3_builds.h).

#include <cmath>
#include <limits>

#include "tests/variants/phase3_builds.h"

namespace {

using SphereContactBuilds = Phase3Builds;

TEST_F(SphereContactBuilds, AtRestAndFallen) {
    expectPhase3BuildsAgree("at rest");
    fallFramesThenSprings(400);
    expectPhase3BuildsAgree("fallen onto the sphere");
}

// Nodes frozen and free side by side in every lane of a group and in a
// row's last group: their nextGrid positions on the sphere (the squared
// distance exactly 1), the next float out, at its centre, far from it,
// infinite or not a number. Each node's clothGrid record differs from its
// nextGrid one, as a key or a step leaves it, so that a frozen node's
// taking its record back shows.
TEST_F(SphereContactBuilds, OnAndBesideTheSphere) {
    fallFramesThenSprings(30);
    constexpr float infinity = std::numeric_limits<float>::infinity();
    const ClothVector tested[] = {
        // clang-format off
        {0, 13, -5}, {0.0003f, 13, -5}, {0, 12, -5}, {1, 12, -5}, {0, 11, std::nextafter(-5.0f, 0.0f)},
        {0, 14.5f, -5}, {std::nanf(""), 12, -5}, {0, infinity, -5}, {-0.0f, 13, -5}, {0, 12, -4},
        {0, 12, -6.0000005f},
        // clang-format on
    };
    constexpr int testedCount = sizeof tested / sizeof tested[0];
    for (int r = 5; r < 9; ++r) {
        for (int c = 0; c < gridSize; ++c) {
            nextGrid[r][c] = clothGrid[r][c];
            nextGrid[r][c].position = tested[(r * gridSize + c) % testedCount];
            nextGrid[r][c].velocity = {0.01f * (c % 3 - 1), -0.02f, 0.0f};
            clothGrid[r][c].position.x += 0.05f;
        }
    }
    expectPhase3BuildsAgree("on and beside the sphere");
}

}  // namespace
