// drapeD's vector phase 3 against its plain one (phase3_builds.h). Both
// builds draw the frame's push: the generator is seeded alike before each.

#include <cmath>
#include <limits>

#include "cloth/random.h"
#include "tests/variants/phase3_builds.h"

namespace {

void seedAlike() {
    fixRandomSeed(20240611);
    seedRandom();
}

using RandomPushBuilds = Phase3Builds;

TEST_F(RandomPushBuilds, AtRestAndSwaying) {
    expectPhase3BuildsAgree("at rest", seedAlike);
    seedAlike();
    fallFramesThenSprings(300);
    for (int frame = 0; frame < 10; ++frame)
        expectPhase3BuildsAgree("swaying, ten pushes in a row", seedAlike);
}

// Velocities and force sums that are infinite or not a number, or zeros of
// either sign, in every lane of a group and in a row's last, short group.
TEST_F(RandomPushBuilds, InfiniteAndNotANumber) {
    fallFramesThenSprings(20);
    constexpr float infinity = std::numeric_limits<float>::infinity();
    const float values[] = {std::nanf(""), infinity, -infinity, -0.0f, 0.0f, 3e38f, -1e-30f};
    constexpr int valueCount = sizeof values / sizeof values[0];
    for (int r = 4; r < 7; ++r) {
        for (int c = 0; c < gridSize; ++c) {
            const float v = values[(r * gridSize + c) % valueCount];
            ClothNode& node = clothGrid[r][c];
            (c % 2 == 0 ? node.velocity : node.springForceSum) = {v, -v, v};
        }
    }
    expectPhase3BuildsAgree("infinite and not a number", seedAlike);
}

}  // namespace
