#pragma once
// What drapeC must be, written down as literals: a 16 x 16 curtain hanging
// upright in the plane z = -3, simulated 7 above where it is drawn, its
// bottom edge on a floor that freezes every node reaching it, two top nodes
// held behind the sheet. Hex literals are floats worked out in double
// precision apart from the program, each rounded to float where the program
// stores one, as the comment beside it says.

#include "tests/variants/expected_values_types.h"

namespace expected {

inline constexpr int gridSize = 16;

// As the step uses them.
inline constexpr float spacing = 0.2f;
inline constexpr float stiffness = 1.0f;
inline constexpr float damping = 0.994f;                         // 0.99400001764
inline constexpr ClothVector gravity = {0, -0x1.0624dep-8f, 0};  // 0.2f * -0.3 / 15 = -0.004
inline constexpr double nodeMass = 15.0;                         // a constant, whatever the spacing
inline constexpr double heightOffset = 7.0;

// Held while pinning is on, 0.225 behind the sheet at z = (0.2f + 0.015) *
// -15.0 = -3.2250001 (0x1.9ccccep+1), with the x and y of the rest layout;
// pinnedNodeSave[i] holds pinnedNodes[i].
inline constexpr NodeAt pinnedNodes[2] = {
    {11, 15, {0x1.99999cp-1f, 8.5f, -0x1.9ccccep+1f}},  // x 2.2f - 1.4f = 0.80000007
    {4, 15, {-0x1.333332p-1f, 8.5f, -0x1.9ccccep+1f}},  // x 0.8f - 1.4f = -0.59999996
};

// Rest layout: x = row * 0.2f - 7 * 0.2f (the sheet 0.1 towards +x),
// y = column * 0.2f + 7.0 - 15 * 0.2f / 2 (in double, 7.0 being
// heightOffset), z = -15 * 0.2f.
inline constexpr NodeAt restNodes[] = {
    {0, 0, {-1.4f, 5.5f, -3}},
    {15, 0, {1.6f, 5.5f, -3}},
    {0, 15, {-1.4f, 8.5f, -3}},
    {15, 15, {1.6f, 8.5f, -3}},
    {8, 4, {0x1.9999ap-3f, 6.3f, -3}},  // x 1.6f - 1.4f rounds to 0.20000005
    {11, 15, {0x1.99999cp-1f, 8.5f, -3}},
    {4, 15, {-0x1.333332p-1f, 8.5f, -3}},
};

// The first step from rest: every free node gains -0.004 / 15 * 0.994 =
// -0.00026507 and moves by it.
inline constexpr ClothVector firstStepVelocity = {0, -0x1.15f14cp-12f, 0};
// This program draws no random push: it never calls rand().
inline constexpr int randomDraw = 5;
// Column 0 starts at y 5.5, under the floor at 5.6: frozen from the start.
inline constexpr bool stillAtFirstStep(int, int column) { return column == 0; }

// The floor: a node whose nextGrid y is at or below (0.2f - 1.0) * -7.0 =
// 5.59999998 (in double) is frozen. The float nearest 5.6, 5.5999999
// (0x1.666666p+2), lies under it; the next float up, 5.6000004, above.
// Only y counts.
inline constexpr bool hasBall = false;
inline constexpr ClothVector boundBall = {0, 0, 0};
inline constexpr BoundCase boundCases[] = {
    {"on the floor, 5.6f", {0, 0x1.666666p+2f, -3}, Phase3Outcome::freezes},
    {"just above the floor", {0, 0x1.666668p+2f, -3}, Phase3Outcome::steps},
    {"under the floor, 5.5", {0, 5.5f, -3}, Phase3Outcome::freezes},
    {"far out in x and z, on the floor", {50, 0x1.666666p+2f, 40}, Phase3Outcome::freezes},
    {"far out in x and z, just above", {-50, 0x1.666668p+2f, -40}, Phase3Outcome::steps},
    {"the floor's drawn height, 7 lower", {0, -1.4f, -3}, Phase3Outcome::freezes},
};

// The node keys move their node by 15 * 0.2f / 300 = 0.01.
inline constexpr float keyStep = 0.01f;

// The scene: light 0 set up at (0, -32, -58) but lighting never switched on.
inline constexpr float lightPosition[4] = {0, -32, -58, 1};
inline constexpr bool lit = false;

}  // namespace expected
