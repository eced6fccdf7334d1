#pragma once
// What drapeA must be, written down as literals: a 46 x 46 sheet, lit,
// pinned at two nodes of its column-45 edge, falling onto a ball that the
// user moves and onto a table volume. Hex literals are floats worked out in
// double precision apart from the program, each rounded to float where the
// program stores one, as the comment beside it says.

#include "tests/variants/expected_values_types.h"

namespace expected {

inline constexpr int gridSize = 46;

// As the step uses them.
inline constexpr float spacing = 0.2f;
inline constexpr float stiffness = 0.6f;
inline constexpr float damping = 0.991f;  // 0.99099999666
inline constexpr ClothVector gravity = {0, -0x1.5d867cp-10f,
                                        0};  // 0.2f * -0.3 / 45 = -0.0013333333
inline constexpr float nodeMass = 3.0f;      // 45 * 0.2f / 3, a float
inline constexpr double heightOffset = 0.0;  // drawn where it is simulated

// Held while pinning is on, where they lie at rest; pinnedNodeSave[i]
// holds pinnedNodes[i].
inline constexpr NodeAt pinnedNodes[2] = {
    {40, 45, {3.6f, 4.5f, -4.5f}},
    {5, 45, {-3.4f, 4.5f, -4.5f}},
};

// Rest layout: x = row * 0.2f - 22 * 0.2f (the sheet 0.1 towards +x),
// y = 45 * 0.2f / 2, z = column * 0.2f - 45 * 0.2f / 2 - 45 * 0.2f, in float.
inline constexpr NodeAt restNodes[] = {
    {0, 0, {-4.4f, 4.5f, -13.5f}},          {45, 0, {4.6f, 4.5f, -13.5f}},
    {0, 45, {-4.4f, 4.5f, -4.5f}},          {45, 45, {4.6f, 4.5f, -4.5f}},
    {23, 19, {0x1.99998p-3f, 4.5f, -9.7f}},  // x 4.6f - 4.4f rounds to 0.19999981
    {40, 45, {3.6f, 4.5f, -4.5f}},          {5, 45, {-3.4f, 4.5f, -4.5f}},
};

// The first step from rest: every spring at its rest length, so every free
// node gains gravity / 3.0 * 0.991 = -0.00044044 and moves by it.
inline constexpr ClothVector firstStepVelocity = {0, -0x1.cdd6e8p-12f, 0};
// This program draws no random push: it never calls rand().
inline constexpr int randomDraw = 5;
// No node is held still at rest but the pinned ones.
inline constexpr bool stillAtFirstStep(int, int) { return false; }

// The obstacles, both sides of every bound. The table volume is the open box
// x + 0.1 > -45 * 0.2f / 4 (-2.25f), x < 45 * 0.2f / 4 + 0.1, -4.05 < y < 0.05,
// z + 0.1 > -225 * 0.2f / 4 (-11.25f), z < 0.1 - 135 * 0.2f / 4, each sum in
// double: -2.35 < x < 2.35, -11.35 < z < -6.65. The last float inside and
// the first outside were found by stepping float by float across each bound
// with the comparison done in double. The ball touches at a squared
// distance, rounded to float, of at most 1.05: 1.05f (0x1.0ccccc) itself,
// which the offset 0x1.06526a (1.02469504) gives, the next float offset not.
inline constexpr bool hasBall = true;
inline constexpr ClothVector boundBall = {0.5f, 2, -20};
inline constexpr BoundCase boundCases[] = {
    {"inside the table", {0, -1, -9}, Phase3Outcome::bounces},
    {"x at -2.35f, inside", {-0x1.2cccccp+1f, -1, -9}, Phase3Outcome::bounces},
    {"x just beyond -2.35", {-0x1.2ccccep+1f, -1, -9}, Phase3Outcome::steps},
    {"x at 2.35f, inside", {0x1.2cccccp+1f, -1, -9}, Phase3Outcome::bounces},
    {"x just beyond 2.35", {0x1.2ccccep+1f, -1, -9}, Phase3Outcome::steps},
    {"y just above -4.05", {0, -0x1.033332p+2f, -9}, Phase3Outcome::bounces},
    {"y at -4.05f, below the bottom", {0, -4.05f, -9}, Phase3Outcome::steps},
    {"y just under 0.05", {0, 0x1.999998p-5f, -9}, Phase3Outcome::bounces},
    {"y at 0.05f, above the top", {0, 0.05f, -9}, Phase3Outcome::steps},
    {"z just above -11.35", {0, -1, -0x1.6b3332p+3f}, Phase3Outcome::bounces},
    {"z at -11.35f, beyond", {0, -1, -11.35f}, Phase3Outcome::steps},
    {"z at -6.65f, inside", {0, -1, -6.65f}, Phase3Outcome::bounces},
    {"z just beyond -6.65", {0, -1, -0x1.a99998p+2f}, Phase3Outcome::steps},
    {"ball centre", {0.5f, 2, -20}, Phase3Outcome::bounces},
    {"ball, squared distance 1.05f along +x", {0x1.86526ap+0f, 2, -20}, Phase3Outcome::bounces},
    {"ball, the next float out along +x", {0x1.86526cp+0f, 2, -20}, Phase3Outcome::steps},
    {"ball, squared distance 1.05f along -x", {-0x1.0ca4d4p-1f, 2, -20}, Phase3Outcome::bounces},
    {"ball, the next float out along -x", {-0x1.0ca4d8p-1f, 2, -20}, Phase3Outcome::steps},
    {"ball, 1.2 above", {0.5f, 3.2f, -20}, Phase3Outcome::steps},
};

// The ball keys move the ball, and G its node, by 45 * 0.2f / 300; T puts
// the ball at (0, 0, -45 * 0.2f).
inline constexpr float keyStep = 0.03f;
inline constexpr ClothVector resetBallPosition = {0, 0, -9};

// The scene: lit by one positional light at (0, 0, -18).
inline constexpr float lightPosition[4] = {0, 0, -18, 1};
inline constexpr bool lit = true;

}  // namespace expected
