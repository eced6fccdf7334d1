#pragma once
// What drapeB must be, written down as literals: a 26 x 26 stiffer sheet,
// unlit, simulated 12 above where it is drawn, falling onto a fixed sphere
// that freezes every node it reaches. Hex literals are floats worked out in
// double precision apart from the program, each rounded to float where the
// program stores one, as the comment beside it says.

#include "tests/variants/expected_values_types.h"

namespace expected {

inline constexpr int gridSize = 26;

// As the step uses them.
inline constexpr float spacing = 0.2f;
inline constexpr float stiffness = 1.0f;
inline constexpr float damping = 0.994f;                         // 0.99400001764
inline constexpr ClothVector gravity = {0, -0x1.3a92a4p-9f, 0};  // 0.2f * -0.3 / 25 = -0.0024
inline constexpr double nodeMass = 25.0;                         // a constant, whatever the spacing
inline constexpr double heightOffset = 12.0;

// Held while pinning is on, where they lie at rest; pinnedNodeSave[i]
// holds pinnedNodes[i].
inline constexpr NodeAt pinnedNodes[2] = {
    {21, 25, {0x1.ccccdp+0f, 14.5f, -2.5f}},   // x 4.2f - 2.4f = 1.8000002
    {4, 25, {-0x1.99999cp+0f, 14.5f, -2.5f}},  // x 0.8f - 2.4f = -1.6000001
};

// Rest layout: x = row * 0.2f - 12 * 0.2f (the sheet 0.1 towards +x),
// y = 25 * 0.2f / 2 + 12.0 (heightOffset, not scaled), z = column * 0.2f
// - 25 * 0.2f / 2 - 25 * 0.2f, in float.
inline constexpr NodeAt restNodes[] = {
    {0, 0, {-2.4f, 14.5f, -7.5f}},           {25, 0, {2.6f, 14.5f, -7.5f}},
    {0, 25, {-2.4f, 14.5f, -2.5f}},          {25, 25, {2.6f, 14.5f, -2.5f}},
    {13, 9, {0x1.9999ap-3f, 14.5f, -5.7f}},  // x 2.6f - 2.4f rounds to 0.20000005
    {21, 25, {0x1.ccccdp+0f, 14.5f, -2.5f}}, {4, 25, {-0x1.99999cp+0f, 14.5f, -2.5f}},
};

// The first step from rest: every free node gains -0.0024 / 25 * 0.994 =
// -0.000095424 and moves by it, from 14.5 to 14.499905 (0x1.cfff38p+3).
inline constexpr ClothVector firstStepVelocity = {0, -0x1.903cbep-14f, 0};
static_assert(14.5f + firstStepVelocity.y == 0x1.cfff38p+3f);
// This program draws no random push: it never calls rand().
inline constexpr int randomDraw = 5;
// The rest sheet lies well above the sphere: every node steps.
inline constexpr bool stillAtFirstStep(int, int) { return false; }

// The sphere, centre (0, 12, -25 * 0.2f) in simulated coordinates, radius
// 1: a node whose nextGrid position lies at a squared distance (squares in
// double, the sum a float) of 1.0 or less is frozen. On the surface along
// each axis, and the next float position outwards.
inline constexpr bool hasBall = false;
inline constexpr ClothVector boundBall = {0, 0, 0};
inline constexpr BoundCase boundCases[] = {
    {"centre", {0, 12, -5}, Phase3Outcome::freezes},
    {"top, y 13", {0, 13, -5}, Phase3Outcome::freezes},
    {"just above the top", {0, 0x1.a00002p+3f, -5}, Phase3Outcome::steps},
    {"bottom, y 11", {0, 11, -5}, Phase3Outcome::freezes},
    {"just below the bottom", {0, 0x1.5ffffep+3f, -5}, Phase3Outcome::steps},
    {"x 1", {1, 12, -5}, Phase3Outcome::freezes},
    {"just inside x 1", {0x1.fffffep-1f, 12, -5}, Phase3Outcome::freezes},
    {"just beyond x 1", {0x1.000002p+0f, 12, -5}, Phase3Outcome::steps},
    {"x -1", {-1, 12, -5}, Phase3Outcome::freezes},
    {"just beyond x -1", {-0x1.000002p+0f, 12, -5}, Phase3Outcome::steps},
    {"z -4", {0, 12, -4}, Phase3Outcome::freezes},
    {"just beyond z -4", {0, 12, -0x1.fffffep+1f}, Phase3Outcome::steps},
    {"z -6", {0, 12, -6}, Phase3Outcome::freezes},
    {"just beyond z -6", {0, 12, -0x1.800002p+2f}, Phase3Outcome::steps},
    {"the sphere's drawn place, 12 lower", {0, 0, -5}, Phase3Outcome::steps},
};

// The node keys move their node by 25 * 0.2f / 300 = 0.0166667.
inline constexpr float keyStep = 0x1.111112p-6f;

// The scene: light 0 set up at (0, 0, -10) but lighting never switched on.
inline constexpr float lightPosition[4] = {0, 0, -10, 1};
inline constexpr bool lit = false;

}  // namespace expected
