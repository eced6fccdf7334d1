#pragma once
// What drapeD must be, written down as literals: a 26 x 26 stiffer, heavier
// sheet, unlit, hanging from two pins and pushed along z by one random
// force per frame, with no obstacle at all. Hex literals are floats worked
// out in double precision apart from the program, each rounded to float
// where the program stores one, as the comment beside it says.

#include "tests/variants/expected_values_types.h"

namespace expected {

inline constexpr int gridSize = 26;

// As the step uses them.
inline constexpr float spacing = 0.2f;
inline constexpr float stiffness = 1.0f;
inline constexpr float damping = 0.991f;                         // 0.99099999666
inline constexpr ClothVector gravity = {0, -0x1.3a92a4p-9f, 0};  // 0.2f * -0.3 / 25 = -0.0024
inline constexpr float nodeMass = 5.0f;                          // 25 * 0.2f, a float
inline constexpr double heightOffset = 0.0;                      // drawn where it is simulated

// Held while pinning is on, where they lie at rest; pinnedNodeSave[i]
// holds pinnedNodes[i].
inline constexpr NodeAt pinnedNodes[2] = {
    {20, 25, {0x1.999998p+0f, 2.5f, -2.5f}},  // x 4.0f - 2.4f = 1.5999999
    {5, 25, {-0x1.666668p+0f, 2.5f, -2.5f}},  // x 1.0f - 2.4f = -1.4000001
};

// Rest layout: x = row * 0.2f - 12 * 0.2f (the sheet 0.1 towards +x),
// y = 25 * 0.2f / 2, z = column * 0.2f - 25 * 0.2f / 2 - 25 * 0.2f, in float.
inline constexpr NodeAt restNodes[] = {
    {0, 0, {-2.4f, 2.5f, -7.5f}},
    {25, 0, {2.6f, 2.5f, -7.5f}},
    {0, 25, {-2.4f, 2.5f, -2.5f}},
    {25, 25, {2.6f, 2.5f, -2.5f}},
    {13, 9, {0x1.9999ap-3f, 2.5f, -5.7f}},  // x 2.6f - 2.4f rounds to 0.20000005
    {20, 25, {0x1.999998p+0f, 2.5f, -2.5f}},
    {5, 25, {-0x1.666668p+0f, 2.5f, -2.5f}},
};

// The first step from rest, with randomBelow(10) drawing 0: a push of
// (0 - 5) / 250 = -0.02 along z. Every node gains -0.0024 / 5 * 0.991 =
// -0.00047568 in y and -0.02 / 5 * 0.991 = -0.003964 in z.
inline constexpr int randomDraw = 0;
inline constexpr ClothVector firstStepVelocity = {0, -0x1.f2c962p-12f, -0x1.03c8e2p-8f};
// No node is held still at rest but the pinned ones.
inline constexpr bool stillAtFirstStep(int, int) { return false; }

// Nothing is an obstacle: a node inside the ball, in drapeA's table volume
// or on this program's drawn table top steps like any other.
inline constexpr bool hasBall = true;
inline constexpr ClothVector boundBall = {0.5f, 2, -20};
inline constexpr BoundCase boundCases[] = {
    {"ball centre", {0.5f, 2, -20}, Phase3Outcome::steps},
    {"ball, squared distance 1.05f", {0x1.86526ap+0f, 2, -20}, Phase3Outcome::steps},
    {"inside drapeA's table volume", {0, -1, -9}, Phase3Outcome::steps},
    {"on the table top at y 0", {0, 0, -5}, Phase3Outcome::steps},
    {"just under the table top", {0, -0x1p-20f, -5}, Phase3Outcome::steps},
};

// The ball keys move the ball, and G its node, by 25 * 0.2f / 300 =
// 0.0166667; T puts the ball at (0, 0, -25 * 0.2f).
inline constexpr float keyStep = 0x1.111112p-6f;
inline constexpr ClothVector resetBallPosition = {0, 0, -5};

// The scene: light 0 set up at (0, 0, -10) but lighting never switched on.
inline constexpr float lightPosition[4] = {0, 0, -10, 1};
inline constexpr bool lit = false;

}  // namespace expected
