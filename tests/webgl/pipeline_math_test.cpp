// The fixed-function pipeline's arithmetic as plain C++: matrices, the
// perspective, the lighting equation, clipping and facing. Every expected
// value is worked out by hand from GL's definitions (the working is in the
// comments), never taken from the code under test.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "platform/webgl/fixed_lighting.h"
#include "platform/webgl/matrix4.h"
#include "platform/webgl/matrix_stack.h"
#include "platform/webgl/polygon_stage.h"

namespace {

constexpr float tolerance = 1e-6f;

void expectPoint(const Vector4& actual, float x, float y, float z, float w) {
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
    EXPECT_NEAR(actual.z, z, tolerance);
    EXPECT_NEAR(actual.w, w, tolerance);
}

struct TurnCase {
    const char* name;
    float angle, axisX, axisY, axisZ;
    Vector4 point;
    Vector4 expected;
};

// Turns counter-clockwise seen from the axis' tip (the right-hand rule).
TEST(Matrices, RotationTurnsAboutTheAxisByTheRightHandRule) {
    const TurnCase cases[] = {
        // clang-format off
        {"90 about z: x to y", 90, 0, 0, 1, {1, 0, 0, 1}, {0, 1, 0, 1}},
        {"90 about x: y to z", 90, 1, 0, 0, {0, 1, 0, 1}, {0, 0, 1, 1}},
        {"90 about y: z to x", 90, 0, 1, 0, {0, 0, 1, 1}, {1, 0, 0, 1}},
        {"-90 about y: x to z", -90, 0, 1, 0, {1, 0, 0, 1}, {0, 0, 1, 1}},
        // A third of a turn about (1, 1, 1) carries each axis to the next.
        {"120 about (1, 1, 1): x to y", 120, 1, 1, 1, {1, 0, 0, 1}, {0, 1, 0, 1}},
        {"the axis' length does not matter", 120, 2, 2, 2, {0, 0, 1, 1}, {1, 0, 0, 1}},
        // 180 about z: (x, y) to (-x, -y); z and w untouched.
        {"180 about z", 180, 0, 0, 5, {3, -2, 7, 1}, {-3, 2, 7, 1}},
        {"a zero axis turns nothing", 90, 0, 0, 0, {3, -2, 7, 1}, {3, -2, 7, 1}},
        {"no angle, no turn", 0, 1, 2, 3, {3, -2, 7, 1}, {3, -2, 7, 1}},
        // clang-format on
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector4 p =
            transformPoint(rotationMatrix(c.angle, c.axisX, c.axisY, c.axisZ), c.point);
        expectPoint(p, c.expected.x, c.expected.y, c.expected.z, c.expected.w);
    }
}

// GL multiplies the current matrix on the right: glTranslatef then glRotatef
// turns first and moves after.
TEST(Matrices, AProductAppliesItsRightFactorFirst) {
    const Matrix4 moveThenTurn = translationMatrix(1, 2, 3) * rotationMatrix(90, 0, 0, 1);
    // (1, 0, 0) turns to (0, 1, 0), then moves to (1, 3, 3).
    expectPoint(transformPoint(moveThenTurn, {1, 0, 0, 1}), 1, 3, 3, 1);
    const Matrix4 turnThenMove = rotationMatrix(90, 0, 0, 1) * translationMatrix(1, 2, 3);
    // (1, 0, 0) moves to (2, 2, 3), then turns to (-2, 2, 3).
    expectPoint(transformPoint(turnThenMove, {1, 0, 0, 1}), -2, 2, 3, 1);
    // Directions (w = 0) do not move.
    expectPoint(transformPoint(translationMatrix(1, 2, 3), {0, 0, 1, 0}), 0, 0, 1, 0);
}

TEST(Matrices, PerspectiveAsGluDefinesIt) {
    // fovy 90: f = cot(45) = 1. Aspect 2: f / aspect = 0.5. Near 1, far 3:
    // (far + near) / (near - far) = -2, 2 far near / (near - far) = -3.
    Matrix4 m;
    ASSERT_TRUE(perspectiveMatrix(90, 2, 1, 3, m));
    const float expected[16] = {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], expected[i], tolerance) << i;
    // The near plane maps to z/w = -1, the far one to +1.
    expectPoint(transformPoint(m, {0, 0, -1, 1}), 0, 0, -1, 1);
    expectPoint(transformPoint(m, {0, 0, -3, 1}), 0, 0, 3, 3);
}

TEST(Matrices, ThePerspectiveOfThePrograms) {
    // gluPerspective(45, 640 / 480 in float, 0.1f, 100): cot(22.5°) =
    // 2.41421356; aspect 1.33333337 gives 1.81066012; (100 + 0.1f) / (0.1f -
    // 100) = -1.00200200; 2 · 100 · 0.1f / (0.1f - 100) = -0.200200200.
    Matrix4 m;
    ASSERT_TRUE(perspectiveMatrix(45, 640.0f / 480.0f, 0.1f, 100, m));
    EXPECT_NEAR(m.m[0], 1.81066012f, tolerance);
    EXPECT_NEAR(m.m[5], 2.41421356f, tolerance);
    EXPECT_NEAR(m.m[10], -1.00200200f, tolerance);
    EXPECT_NEAR(m.m[11], -1.0f, 0);
    EXPECT_NEAR(m.m[14], -0.200200200f, tolerance);
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13, 15}) EXPECT_EQ(m.m[i], 0.0f) << i;
}

TEST(Matrices, NoPerspectiveWhereItDoesNotExist) {
    const struct {
        const char* name;
        double fovy, aspect, zNear, zFar;
    } cases[] = {
        {"aspect zero", 45, 0, 0.1, 100},
        {"equal planes", 45, 1, 5, 5},
        {"no field of view", 0, 1, 0.1, 100},
        {"a whole turn of view", 360, 1, 0.1, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix4 m = identityMatrix();
        EXPECT_FALSE(perspectiveMatrix(c.fovy, c.aspect, c.zNear, c.zFar, m));
        for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], identityMatrix().m[i]);
    }
}

TEST(Matrices, NormalsTurnWithTheModelviewAndScaleInversely) {
    // A turn: normals turn with it. 90 about z carries the normal x to y.
    const Vector3 turned = transformVector(normalMatrix(rotationMatrix(90, 0, 0, 1)), {1, 0, 0});
    EXPECT_NEAR(turned.x, 0, tolerance);
    EXPECT_NEAR(turned.y, 1, tolerance);
    EXPECT_NEAR(turned.z, 0, tolerance);
    // Stretching x by 2 (and moving, which normals ignore): the inverse
    // transpose halves a normal's x, so the normal of the plane x + y = 0,
    // (1, 1, 0), becomes (0.5, 1, 0), still at right angles to the stretched
    // plane x / 2 + y = 0 (its direction (2, -1, 0): 0.5 · 2 - 1 · 1 = 0).
    Matrix4 stretch = translationMatrix(4, 5, 6);
    stretch.m[0] = 2;
    const Vector3 n = transformVector(normalMatrix(stretch), {1, 1, 0});
    EXPECT_NEAR(n.x, 0.5f, tolerance);
    EXPECT_NEAR(n.y, 1, tolerance);
    EXPECT_NEAR(n.z, 0, tolerance);
    // Flattened to nothing in z: no inverse, so no normal rather than a
    // division by zero.
    Matrix4 flat = identityMatrix();
    flat.m[10] = 0;
    const Vector3 gone = transformVector(normalMatrix(flat), {0, 0, 1});
    EXPECT_EQ(gone.x, 0);
    EXPECT_EQ(gone.y, 0);
    EXPECT_EQ(gone.z, 0);
}

TEST(MatrixStacks, ThirtyTwoDeepThenOverflowAndUnderflowChangeNothing) {
    MatrixStack stack;
    EXPECT_FALSE(stack.pop());
    EXPECT_EQ(stack.depth(), 1);
    stack.top() = translationMatrix(1, 0, 0);
    for (int i = 1; i < 32; ++i) EXPECT_TRUE(stack.push()) << i;
    EXPECT_EQ(stack.depth(), 32);
    stack.top() = translationMatrix(9, 0, 0);
    EXPECT_FALSE(stack.push());
    EXPECT_EQ(stack.depth(), 32);
    EXPECT_EQ(stack.top().m[12], 9);
    for (int i = 1; i < 32; ++i) EXPECT_TRUE(stack.pop()) << i;
    // Back to the matrix under all the pushes.
    EXPECT_EQ(stack.top().m[12], 1);
    EXPECT_FALSE(stack.pop());
}

// The lighting of the programs' light 0 (black ambient, white diffuse and
// specular) on GL's default material (ambient 0.2, diffuse 0.8, no specular)
// under the scene ambient 0.2: every vertex gets 0.2 · 0.2 = 0.04, plus
// 0.8 · max(n · L, 0).
Light programLight(const Vector4& eyePosition) {
    return {{0, 0, 0, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, eyePosition};
}

struct LightingCase {
    const char* name;
    Vector4 vertex;
    Vector3 normal;
    Vector4 light;
    float expected;  // every channel
};

TEST(Lighting, GlsEquationForTheProgramsLight) {
    const LightingCase cases[] = {
        // The light at the eye, the vertex 5 ahead facing it: n · L = 1.
        // clang-format off
        {"facing the light", {0, 0, -5, 1}, {0, 0, 1}, {0, 0, 0, 1}, 0.04f + 0.8f},
        {"facing away", {0, 0, -5, 1}, {0, 0, -1}, {0, 0, 0, 1}, 0.04f},
        // L = (-3, 0, 4) / 5, n · L = 0.8: 0.04 + 0.64.
        {"at an angle", {3, 0, -4, 1}, {0, 0, 1}, {0, 0, 0, 1}, 0.04f + 0.64f},
        // GL_NORMALIZE is off: half a normal is half the diffuse light.
        {"a short normal", {0, 0, -5, 1}, {0, 0, 0.5f}, {0, 0, 0, 1}, 0.04f + 0.4f},
        // The light at (0, 0, -18) in front of the vertex at z = -10.
        {"the light beyond the vertex", {0, 0, -10, 1}, {0, 0, -1}, {0, 0, -18, 1}, 0.84f},
        // A light position with w = 2 is the point (0, 0, -9).
        {"a light with w", {0, 0, -5, 1}, {0, 0, -1}, {0, 0, -18, 2}, 0.84f},
        // At infinity along +y: every vertex sees it along +y.
        {"a light at infinity", {7, -3, -50, 1}, {0, 1, 0}, {0, 1, 0, 0}, 0.84f},
        {"at infinity, side on", {7, -3, -50, 1}, {1, 0, 0}, {0, 1, 0, 0}, 0.04f},
        // clang-format on
    };
    for (const LightingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Light light = programLight(c.light);
        const Colour colour =
            litColour(c.vertex, c.normal, &light, defaultMaterial, defaultSceneAmbient);
        EXPECT_NEAR(colour.r, c.expected, tolerance);
        EXPECT_NEAR(colour.g, c.expected, tolerance);
        EXPECT_NEAR(colour.b, c.expected, tolerance);
        EXPECT_EQ(colour.a, 1.0f);
    }
}

TEST(Lighting, WithTheLightOffOnlyTheSceneAmbientRemains) {
    const Colour colour =
        litColour({0, 0, -5, 1}, {0, 0, 1}, nullptr, defaultMaterial, defaultSceneAmbient);
    EXPECT_NEAR(colour.r, 0.04f, tolerance);
    EXPECT_NEAR(colour.g, 0.04f, tolerance);
    EXPECT_NEAR(colour.b, 0.04f, tolerance);
}

TEST(Lighting, LightColoursAndClamping) {
    // Light ambient 0.5 adds 0.5 · 0.2 = 0.1 even facing away; a red diffuse
    // of 2 gives 0.04 + 2 · 0.8 = 1.64, clamped to 1.
    Light light = programLight({0, 0, 0, 1});
    light.ambient = {0.5f, 0.5f, 0.5f, 1};
    light.diffuse = {2, 0.5f, 0, 1};
    const Colour facing =
        litColour({0, 0, -5, 1}, {0, 0, 1}, &light, defaultMaterial, defaultSceneAmbient);
    EXPECT_EQ(facing.r, 1.0f);
    EXPECT_NEAR(facing.g, 0.04f + 0.1f + 0.4f, tolerance);
    EXPECT_NEAR(facing.b, 0.04f + 0.1f, tolerance);
    const Colour away =
        litColour({0, 0, -5, 1}, {0, 0, -1}, &light, defaultMaterial, defaultSceneAmbient);
    EXPECT_NEAR(away.r, 0.14f, tolerance);
}

TEST(Lighting, SpecularHighlightWhereAMaterialHasOne) {
    // Material: ambient 0.2, diffuse 0.2, specular 0.5, shininess 2. Light
    // at infinity along +z, so L = (0, 0, 1) and h = unit(L + (0, 0, 1)) =
    // (0, 0, 1). A normal 30° off z: n · L = n · h = cos 30 = 0.8660254.
    // 0.04 + 0.2 · 0.8660254 + 0.8660254² · 0.5 = 0.04 + 0.17320508 + 0.375.
    const Material shiny{
        {0.2f, 0.2f, 0.2f, 1}, {0.2f, 0.2f, 0.2f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 1}, 2};
    const Light light = programLight({0, 0, 1, 0});
    const Colour lit =
        litColour({0, 0, -5, 1}, {0, 0.5f, 0.8660254f}, &light, shiny, defaultSceneAmbient);
    EXPECT_NEAR(lit.r, 0.58820508f, 1e-5f);
    // Light along +x: h = (0.7071, 0, 0.7071). A normal (-0.6, 0, 0.8) turns
    // from the light (n · L = -0.6) yet meets h (n · h = 0.1414): GL gives
    // no highlight to a face the light does not reach, so only 0.04 is left.
    const Light side = programLight({1, 0, 0, 0});
    const Colour dark =
        litColour({0, 0, -5, 1}, {-0.6f, 0, 0.8f}, &side, shiny, defaultSceneAmbient);
    EXPECT_NEAR(dark.r, 0.04f, tolerance);
}

// Clip coordinates with w = 1 are their own normalised device coordinates.
ClipVertex at(float x, float y, float z = 0, float w = 1, Colour colour = {1, 1, 1, 1}) {
    return {{x, y, z, w}, colour};
}

struct FacingCase {
    const char* name;
    ClipVertex vertices[4];
    int count;
    bool front;
};

TEST(Facing, TheSignOfTheWholePolygonsArea) {
    const FacingCase cases[] = {
        {"counter-clockwise square", {at(-1, -1), at(1, -1), at(1, 1), at(-1, 1)}, 4, true},
        {"clockwise square", {at(-1, -1), at(-1, 1), at(1, 1), at(1, -1)}, 4, false},
        {"counter-clockwise triangle", {at(0, 0), at(1, 0), at(0, 1)}, 3, true},
        // Twisted: edge sums 1.62 + 0.36 - 0.90 + 0.36 = 1.44 > 0, although
        // its triangle (0, 2, 3) runs clockwise.
        {"twisted, larger lobe counter-clockwise",
         {at(-0.9f, -0.9f), at(0.9f, -0.9f), at(-0.5f, 0.9f), at(0.5f, 0.9f)},
         4,
         true},
        // 0.90 - 0.36 - 1.62 - 0.36 = -1.44 < 0, although its triangle
        // (0, 1, 2) runs counter-clockwise.
        {"twisted, larger lobe clockwise",
         {at(-0.5f, -0.9f), at(0.5f, -0.9f), at(-0.9f, 0.9f), at(0.9f, 0.9f)},
         4,
         false},
        // Concave: 1.62 + 1.62 - 1.71 - 1.71 = -0.18 < 0.
        {"concave, slightly clockwise",
         {at(-0.9f, -0.9f), at(0.9f, -0.9f), at(0.9f, 0.9f), at(0.95f, -0.95f)},
         4,
         false},
        // Non-planar in space, the corners at different depths and w: seen
        // through the divide by w it is the square (-1, -1) .. (1, 1) turning
        // counter-clockwise.
        {"non-planar",
         {at(-2, -2, 0.3f, 2), at(1, -1, -0.5f, 1), at(3, 3, 0.9f, 3), at(-0.5f, 0.5f, 0, 0.5f)},
         4,
         true},
        // All on one line: no area, which GL counts as back facing.
        {"no area", {at(0, 0), at(1, 1), at(2, 2), at(3, 3)}, 4, false},
    };
    for (const FacingCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClippedPolygon polygon;
        clipPolygon(c.vertices, c.count, polygon);
        ASSERT_EQ(polygon.count, c.count);
        EXPECT_EQ(signedArea(polygon) > 0, c.front);
    }
}

// A perspective with f = 1, near 1 and far 10, as gluPerspective(90, 1, 1,
// 10) makes it: clip (x, y, -11/9 z - 20/9, -z). The near plane z_clip >=
// -w is z <= -1 in the eye's space.
ClipVertex seen(float x, float y, float z, Colour colour = {1, 1, 1, 1}) {
    return {{x, y, -11.0f / 9 * z - 20.0f / 9, -z}, colour};
}

// The corner of `polygon` within 1e-5 of `p` in every coordinate, or -1.
int findCorner(const ClippedPolygon& polygon, const Vector4& p) {
    for (int i = 0; i < polygon.count; ++i) {
        const Vector4& q = polygon.vertices[i].position;
        if (std::fabs(q.x - p.x) < 1e-5f && std::fabs(q.y - p.y) < 1e-5f &&
            std::fabs(q.z - p.z) < 1e-5f && std::fabs(q.w - p.w) < 1e-5f) {
            return i;
        }
    }
    return -1;
}

TEST(Clipping, AQuadReachingBehindTheEyeIsJudgedByItsPartInFront) {
    // A floor at y = -1 seen from above, counter-clockwise from above, with
    // its first corner behind the eye (z = 1). Dividing all four corners by
    // their w would give the area -1.22 (back facing), since the corner
    // behind the eye lands mirrored. Clipped at z = -1, the corner gives way
    // to (1/3, -1, -1) on edge 0-1 (z = 1 - 3t = -1 at t = 2/3) and
    // (-1, -1, -1) on edge 3-0; in device coordinates the polygon (1/3, -1),
    // (1/2, -1/2), (1/3, -1/3), (-1/3, -1/3), (-1, -1) has the area
    // 1/3 + 0 - 2/9 + 0 + 4/3 = 13/9 > 0: front facing.
    const Colour red{1, 0, 0, 1};
    const Colour green{0, 1, 0, 1};
    const ClipVertex quad[4] = {seen(-1, -1, 1, red), seen(1, -1, -2, green), seen(1, -1, -3),
                                seen(-1, -1, -3)};
    ClippedPolygon polygon;
    clipPolygon(quad, 4, polygon);
    ASSERT_EQ(polygon.count, 5);
    EXPECT_NEAR(signedArea(polygon), 13.0 / 9, 1e-5);
    // Both new corners lie on the near plane (z_clip = -w = -1).
    const int onEdge01 = findCorner(polygon, {1.0f / 3, -1, -1, 1});
    const int onEdge30 = findCorner(polygon, {-1, -1, -1, 1});
    ASSERT_GE(onEdge01, 0);
    ASSERT_GE(onEdge30, 0);
    // Colours are interpolated like positions: a third of the way from
    // green (corner 1) to red (corner 0).
    EXPECT_NEAR(polygon.vertices[onEdge01].colour.r, 1.0f / 3, tolerance);
    EXPECT_NEAR(polygon.vertices[onEdge01].colour.g, 2.0f / 3, tolerance);
    // The quad's own edges are outlined; the one along the near plane, from
    // the corner on edge 3-0 to the one on edge 0-1, is not.
    EXPECT_EQ((onEdge30 + 1) % 5, onEdge01);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(polygon.edgeDrawn[i], i != onEdge30) << i;
}

TEST(Clipping, WhatLiesWhollyBehindTheNearPlaneIsGone) {
    const ClipVertex behind[4] = {seen(-1, -1, 1), seen(1, -1, 1), seen(1, 1, -0.5f),
                                  seen(-1, 1, -0.5f)};
    ClippedPolygon polygon;
    clipPolygon(behind, 4, polygon);
    EXPECT_EQ(polygon.count, 0);
    DrawBatch batch;
    drawPolygon(behind, 4, {GL_LINE, GL_FILL}, batch);
    EXPECT_TRUE(batch.empty());
}

TEST(Clipping, NeighboursSharingAnEdgeGetTheSameNewCorner) {
    // Two quads share the edge from (1, -1, 1) to (1, -1, -3), crossing the
    // near plane; each runs it the other way round.
    const ClipVertex left[4] = {seen(-1, -1, 1), seen(1, -1, 1), seen(1, -1, -3), seen(-1, -1, -3)};
    const ClipVertex right[4] = {seen(1, -1, 1), seen(3, -1, 1), seen(3, -1, -3), seen(1, -1, -3)};
    ClippedPolygon a, b;
    clipPolygon(left, 4, a);
    clipPolygon(right, 4, b);
    ASSERT_EQ(a.count, 4);
    ASSERT_EQ(b.count, 4);
    // Where the edge meets z = -1: (1, -1, -1, 1).
    const int inLeft = findCorner(a, {1, -1, -1, 1});
    const int inRight = findCorner(b, {1, -1, -1, 1});
    ASSERT_GE(inLeft, 0);
    ASSERT_GE(inRight, 0);
    const Vector4& fromLeft = a.vertices[inLeft].position;
    const Vector4& fromRight = b.vertices[inRight].position;
    EXPECT_EQ(fromLeft.x, fromRight.x);
    EXPECT_EQ(fromLeft.y, fromRight.y);
    EXPECT_EQ(fromLeft.z, fromRight.z);
    EXPECT_EQ(fromLeft.w, fromRight.w);
}

TEST(Clipping, NothingReachesTheDivideWithoutAPositiveW) {
    // In clip coordinates of no perspective: the first corner satisfies
    // z >= -w (5 >= 1) but has w = -1, on the far side of the eye.
    const ClipVertex triangle[3] = {at(0, 0, 5, -1), at(1, 0, 0, 1), at(0, 1, 0, 1)};
    ClippedPolygon polygon;
    clipPolygon(triangle, 3, polygon);
    ASSERT_EQ(polygon.count, 4);
    for (int i = 0; i < polygon.count; ++i) EXPECT_GT(polygon.vertices[i].position.w, 0) << i;
}

struct ModeCase {
    const char* name;
    PolygonModes modes;
    bool clockwise;
    int lines, triangles;
};

TEST(PolygonModes, EachFaceDrawnInItsOwnMode) {
    const ModeCase cases[] = {
        {"front filled", {GL_FILL, GL_LINE}, false, 0, 2},
        {"front outlined", {GL_LINE, GL_FILL}, false, 4, 0},
        {"back filled", {GL_LINE, GL_FILL}, true, 0, 2},
        {"back outlined", {GL_FILL, GL_LINE}, true, 4, 0},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ClipVertex ccw[4] = {at(-1, -1), at(1, -1), at(1, 1), at(-1, 1)};
        const ClipVertex cw[4] = {at(-1, -1), at(-1, 1), at(1, 1), at(1, -1)};
        DrawBatch batch;
        drawPolygon(c.clockwise ? cw : ccw, 4, c.modes, batch);
        batch.close();
        ASSERT_EQ(batch.runs().size(), 1u);
        const DrawRun& run = batch.runs()[0];
        EXPECT_EQ(run.kind, c.lines > 0 ? PrimitiveKind::lines : PrimitiveKind::triangles);
        EXPECT_EQ(run.count, c.lines * 2 + c.triangles * 3);
    }
}

TEST(PolygonModes, WhatAQuadBecomesInEachMode) {
    const struct {
        const char* name;
        unsigned mode;
        std::vector<int> corners;  // the quad's corners, vertex by vertex
    } cases[] = {
        // (0, 1, 2) and (0, 2, 3): the split the desktop's GL fills quads with.
        {"filled: two triangles about the first corner", GL_FILL, {0, 1, 2, 0, 2, 3}},
        // 0-1, 1-2, 2-3, 3-0: the quad's four edges and no diagonal.
        {"outlined: the edges in order", GL_LINE, {0, 1, 1, 2, 2, 3, 3, 0}},
    };
    const ClipVertex quad[4] = {at(0, 0), at(1, 0), at(1, 1), at(0, 1)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawBatch batch;
        drawPolygon(quad, 4, {c.mode, c.mode}, batch);
        batch.close();
        ASSERT_EQ(batch.vertices().size(), c.corners.size());
        for (std::size_t i = 0; i < c.corners.size(); ++i) {
            EXPECT_EQ(batch.vertices()[i].position.x, quad[c.corners[i]].position.x) << i;
            EXPECT_EQ(batch.vertices()[i].position.y, quad[c.corners[i]].position.y) << i;
        }
    }
}

// A primitive for the batch tests: its kind, a number that tells it apart
// (in x), and its colours; `second` colours its last vertex.
struct Primitive {
    PrimitiveKind kind;
    float id;
    Colour colour;
    Colour second;
};

void add(DrawBatch& batch, const Primitive& p) {
    const ClipVertex first = at(p.id, 0, 0, 1, p.colour);
    const ClipVertex last = at(p.id, 0, 0, 1, p.second);
    if (p.kind == PrimitiveKind::lines) {
        batch.addLine(first, last);
    } else {
        batch.addTriangle(first, first, last);
    }
}

// A run as the primitives it draws, in order.
struct ExpectedRun {
    PrimitiveKind kind;
    std::vector<float> ids;
};

struct BatchCase {
    const char* name;
    bool reorderingAllowed;
    std::vector<Primitive> primitives;
    std::vector<ExpectedRun> runs;
};

TEST(DrawBatches, RunsKeepTheOrderExceptWhereOneColourMakesItIrrelevant) {
    const auto L = PrimitiveKind::lines;
    const auto T = PrimitiveKind::triangles;
    const Colour red{1, 0, 0, 1};
    const Colour white{1, 1, 1, 1};
    const Colour green{0, 1, 0, 1};
    const BatchCase cases[] = {
        // clang-format off
        {"one kind, one run", true, {{L, 1, red, red}, {L, 2, white, white}}, {{L, {1, 2}}}},
        // clang-format on
        {"one colour, outlined and filled by turns: two runs",
         true,
         // clang-format off
         {{L, 1, red, red}, {T, 2, red, red}, {L, 3, red, red}, {T, 4, red, red}, {L, 5, red, red}},
         {{L, {1, 3, 5}}, {T, {2, 4}}}},
        // clang-format on
        {"not while the depth test lets another order show",
         false,
         // clang-format off
         {{L, 1, red, red}, {T, 2, red, red}, {L, 3, red, red}}, {{L, {1}}, {T, {2}}, {L, {3}}}},
        // clang-format on
        {"another colour keeps its place",
         true,
         // clang-format off
         {{L, 1, white, white}, {T, 2, white, white}, {L, 3, red, red}}, {{L, {1}}, {T, {2}}, {L, {3}}}},
        // clang-format on
        // drapeC's marker: a white cube, then a red one at the same place.
        // The red fill may go before the red outline, never before the white.
        {"red over white",
         true,
         // clang-format off
         {{L, 1, white, white}, {T, 2, white, white}, {L, 3, red, red}, {T, 4, red, red}},
         {{L, {1}}, {T, {2, 4}}, {L, {3}}}},
        // clang-format on
        {"not ahead of a run of several colours",
         true,
         // clang-format off
         {{L, 1, red, red}, {T, 2, red, red}, {T, 3, white, white}, {L, 4, red, red}},
         {{L, {1}}, {T, {2, 3}}, {L, {4}}}},
        // clang-format on
        {"not ahead of a smoothly coloured run",
         true,
         // clang-format off
         {{L, 1, red, red}, {T, 2, red, green}, {L, 3, red, red}}, {{L, {1}}, {T, {2}}, {L, {3}}}},
        // clang-format on
        {"a smoothly coloured primitive never moves",
         true,
         // clang-format off
         {{L, 1, red, red}, {T, 2, red, red}, {L, 3, red, green}}, {{L, {1}}, {T, {2}}, {L, {3}}}},
        // clang-format on
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        DrawBatch batch;
        batch.allowSameColourReordering(c.reorderingAllowed);
        for (const Primitive& p : c.primitives) add(batch, p);
        batch.close();
        ASSERT_EQ(batch.runs().size(), c.runs.size());
        int first = 0;
        for (std::size_t r = 0; r < c.runs.size(); ++r) {
            const DrawRun& run = batch.runs()[r];
            const int perPrimitive = c.runs[r].kind == L ? 2 : 3;
            EXPECT_EQ(run.kind, c.runs[r].kind) << r;
            EXPECT_EQ(run.first, first) << r;
            ASSERT_EQ(run.count, perPrimitive * static_cast<int>(c.runs[r].ids.size())) << r;
            for (std::size_t i = 0; i < c.runs[r].ids.size(); ++i) {
                EXPECT_EQ(batch.vertices()[run.first + perPrimitive * i].position.x,
                          c.runs[r].ids[i])
                    << r;
            }
            first += run.count;
        }
    }
}

TEST(DrawBatches, ClearingEmptiesTheBatch) {
    DrawBatch batch;
    const ClipVertex v = at(0, 0);
    batch.addLine(v, v);
    batch.addTriangle(v, v, v);
    EXPECT_EQ(batch.vertexCount(), 5u);
    EXPECT_FALSE(batch.empty());
    batch.clear();
    EXPECT_TRUE(batch.empty());
    EXPECT_EQ(batch.vertexCount(), 0u);
    batch.close();
    EXPECT_TRUE(batch.runs().empty());
}

}  // namespace
