// The layer through the GL and GLU calls themselves, drawing into a
// recorder: current values, matrices, the light, polygon modes per face,
// primitives, display lists, errors and the call trace. Expected values are
// worked out by hand from GL's definitions; the working is in the comments.

#include <cmath>
#include <functional>
#include <string>

#include "platform/gl_call_trace.h"
#include "platform/webgl/layer_context.h"
#include "platform/webgl/quadric_sphere.h"
#include "tests/webgl/layer_fixture.h"

namespace {

// Tolerance for values that pass through matrix products, trigonometry or a normalised light
// direction, where float rounding can move the last bits. Values that come out exact, such as a
// stored translation or a colour of 255, are checked with EXPECT_EQ instead.
constexpr float tolerance = 1e-6f;

// A small triangle in z = 0, counter-clockwise seen from +z: (0, 0),
// (0.5, 0), (0, 0.5). `before(corner)` runs just before each corner is sent.
void triangle(const std::function<void(int)>& before = [](int) {}) {
    static const float corners[3][2] = {{0, 0}, {0.5f, 0}, {0, 0.5f}};
    glBegin(GL_TRIANGLES);
    for (int corner = 0; corner < 3; ++corner) {
        // The hook runs before the corner's glVertex3f, so a colour or normal set there applies to
        // that corner and stays current for the corners and primitives after it.
        before(corner);
        glVertex3f(corners[corner][0], corners[corner][1], 0);
    }
    glEnd();
}

// ---- Current colour and normal ----------------------------------------

TEST_F(LayerTest, TheCurrentColourIsKeptInsideAndOutsidePrimitives) {
    // Nine vertices in all. Triangle 1 is red at corner 0 and green at corners 1 and 2. Triangle 2
    // carries the green into corners 0 and 1 and is white at corner 2. Triangle 3 takes the
    // 128/0/51 colour at corners 0 and 1, and the clamped (1, 0, 0.5) at corner 2. So v[1] to v[4]
    // are green and v[5] is white.
    glColor3f(1, 0, 0);
    triangle([](int corner) {
        if (corner == 1) glColor3f(0, 1, 0);
    });
    // No colour call before corner 2: the green set inside the last
    // primitive is current.
    triangle([](int corner) {
        if (corner == 2) glColor3ub(255, 255, 255);
    });
    // glColor3ub scales each byte by 1/255. The test expects exactly the float quotient 128.0f /
    // 255 and 51.0f / 255, not a rounded approximation.
    glColor3ub(128, 0, 51);
    triangle([](int corner) {
        // Out of range: clamped to [0, 1] on its way to the vertex.
        if (corner == 2) glColor3f(2, -1, 0.5f);
    });

    const std::vector<BatchVertex> v = drawnVertices();
    ASSERT_EQ(v.size(), 9u);
    EXPECT_TRUE(colourIs(v[0].colour, 1, 0, 0));
    for (int i = 1; i < 5; ++i) EXPECT_TRUE(colourIs(v[i].colour, 0, 1, 0)) << i;
    // 255 is exactly 1.
    EXPECT_EQ(v[5].colour.r, 1.0f);
    EXPECT_EQ(v[5].colour.g, 1.0f);
    EXPECT_EQ(v[5].colour.b, 1.0f);
    EXPECT_EQ(v[6].colour.r, 128.0f / 255);
    EXPECT_EQ(v[6].colour.b, 51.0f / 255);
    EXPECT_TRUE(colourIs(v[8].colour, 1, 0, 0.5f));
    // The current colour itself keeps what was given.
    EXPECT_EQ(context->pipeline.currentColour().r, 2.0f);
}

// Light 0 at infinity along +z, white, on GL's default material: a vertex
// gets 0.04 + 0.8 · max(n · (0, 0, 1), 0) wherever it is.
void lightFromTheFront() {
    // With w = 0 the position is a direction: light arrives from +z, the same for every vertex.
    // The 0.04 and 0.8 in the comment above come from GL's defaults: a global ambient of 0.2 times
    // a material ambient of 0.2, and a light diffuse of 1 times a material diffuse of 0.8. The
    // default material has no specular term.
    const float position[4] = {0, 0, 1, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
}

TEST_F(LayerTest, TheCurrentNormalIsKeptAndLightingIgnoresTheColour) {
    // Triangle 1: corner 0 has normal (0, 0, 1), giving 0.04 + 0.8 = 0.84; corners 1 and 2 have
    // (0, 0.6, 0.8), giving 0.04 + 0.64 = 0.68. Triangle 2: corner 0 keeps 0.68, and corners 1 and
    // 2 face away, leaving 0.04. Triangle 3: lighting is still on but light 0 is off, so every
    // corner gets only the global ambient, 0.04.
    lightFromTheFront();
    glNormal3f(0, 0, 1);
    triangle([](int corner) {
        // n · L = 0.8 from corner 1 on.
        if (corner == 1) glNormal3f(0, 0.6f, 0.8f);
        // The colour has no say while lighting is on.
        if (corner == 2) glColor3f(1, 0, 0);
    });
    triangle([](int corner) {
        const double away[3] = {0, 0, -1};
        if (corner == 1) glNormal3dv(away);
    });
    glDisable(GL_LIGHT0);
    triangle([](int corner) {
        if (corner == 0) glNormal3f(0, 0, 1);
    });

    const std::vector<BatchVertex> v = drawnVertices();
    ASSERT_EQ(v.size(), 9u);
    const float expected[9] = {0.84f, 0.68f, 0.68f, 0.68f, 0.04f, 0.04f, 0.04f, 0.04f, 0.04f};
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(colourIs(v[i].colour, expected[i], expected[i], expected[i])) << i;
    // Unlit again, the colour given while lit is current.
    glDisable(GL_LIGHTING);
    triangle();
    // Red, because the glColor3f(1, 0, 0) issued at corner 2 of the first lit triangle still
    // replaced the current colour, even though lighting ignored it then.
    EXPECT_TRUE(colourIs(drawnVertices()[0].colour, 1, 0, 0));
}

TEST_F(LayerTest, TheLightIsPlacedByTheModelviewMatrixWhenItIsSet) {
    glMatrixMode(GL_PROJECTION);
    gluPerspective(90, 1, 1, 100);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // The translation is in force when glLightfv runs, so the origin (0, 0, 0, 1) is stored in eye
    // space as (0, 0, -10, 1). The glLoadIdentity that follows does not move it again.
    glTranslatef(0, 0, -10);
    const float origin[4] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, origin);
    glLoadIdentity();
    // This is a reference, so the reads after the second glLightfv below see the new eye position,
    // not a copy of the first one.
    const Vector4& light = context->pipeline.light0().eyePosition;
    EXPECT_EQ(light.x, 0);
    EXPECT_EQ(light.z, -10);
    EXPECT_EQ(light.w, 1);
    // Drawn under the identity: the light is still at z = -10. A vertex at
    // z = -5 facing -z sees it straight ahead (0.84); one at z = -15 facing
    // -z has it behind (0.04). A light left at the eye would give 0.04 and
    // 0.84 instead.
    glBegin(GL_TRIANGLES);
    glNormal3f(0, 0, -1);
    // For this vertex the direction to the light is (0, 0, -10) - (0, 0, -5) = (0, 0, -5), which
    // normalises to (0, 0, -1). Against the normal (0, 0, -1) that gives n · L = 1. At z = -15 the
    // direction is (0, 0, 5), so n · L = -1 and clamps to 0. The third vertex is not checked.
    glVertex3f(0, 0, -5);
    glVertex3f(0.1f, 0, -15);
    glVertex3f(0, 0.1f, -20);
    glEnd();
    const std::vector<BatchVertex> v = drawnVertices();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_TRUE(colourIs(v[0].colour, 0.84f, 0.84f, 0.84f));
    EXPECT_TRUE(colourIs(v[1].colour, 0.04f, 0.04f, 0.04f));
    // A direction turns with the matrix and does not move: 90 about y takes
    // +x to -z.
    glRotatef(90, 0, 1, 0);
    // The translation has no effect on a direction, because w = 0 drops the translation column.
    // Only the rotation acts on (1, 0, 0, 0).
    glTranslatef(5, 5, 5);
    const float alongX[4] = {1, 0, 0, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, alongX);
    EXPECT_NEAR(light.x, 0, tolerance);
    EXPECT_NEAR(light.y, 0, tolerance);
    EXPECT_NEAR(light.z, -1, tolerance);
    EXPECT_EQ(light.w, 0);
}

// ---- Matrices -------------------------------------------------------------

TEST_F(LayerTest, VerticesGoThroughModelviewThenProjection) {
    glMatrixMode(GL_PROJECTION);
    // With fovy 90 the cotangent is 1. The matrix entries are: m[0] = 1 / 2 = 0.5, m[5] = 1, m[10]
    // = (3 + 1) / (1 - 3) = -2, m[14] = 2 · 3 · 1 / (1 - 3) = -3, and m[11] = -1. So clip w =
    // -z_eye, and clip z = -2 · z_eye - 3.
    gluPerspective(90, 2, 1, 3);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(1, 0, 0);
    glBegin(GL_TRIANGLES);
    // Eye (1, 0, -1): clip (0.5 · 1, 0, -2 · -1 - 3, 1) = (0.5, 0, -1, 1).
    glVertex3f(0, 0, -1);
    // Eye (2, 1, -2): clip (1, 1, -2 · -2 - 3, 2) = (1, 1, 1, 2).
    glVertex3f(1, 1, -2);
    glVertex3f(0, 1, -2);
    glEnd();
    const std::vector<BatchVertex> v = drawnVertices();
    ASSERT_EQ(v.size(), 3u);
    const float expected[2][4] = {{0.5f, 0, -1, 1}, {1, 1, 1, 2}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(v[i].position.x, expected[i][0], tolerance) << i;
        EXPECT_NEAR(v[i].position.y, expected[i][1], tolerance) << i;
        EXPECT_NEAR(v[i].position.z, expected[i][2], tolerance) << i;
        EXPECT_NEAR(v[i].position.w, expected[i][3], tolerance) << i;
    }
}

TEST_F(LayerTest, EachStackPushesAndPopsItsOwnMatrices) {
    // Matrices are column-major: m[12], m[13] and m[14] hold the x, y and z translation. Each
    // glMatrixMode switch must leave the other stack's top alone.
    glTranslatef(1, 0, 0);
    glPushMatrix();
    glTranslatef(0, 2, 0);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glTranslatef(0, 0, 3);
    glPopMatrix();
    // Popping the projection stack undoes its z translation of 3. The modelview's y translation of
    // 2, checked next, is untouched by the projection stack's push and pop.
    EXPECT_EQ(context->pipeline.projection().m[14], 0);
    glMatrixMode(GL_MODELVIEW);
    EXPECT_EQ(context->pipeline.modelview().m[13], 2);
    glPopMatrix();
    EXPECT_EQ(context->pipeline.modelview().m[12], 1);
    EXPECT_EQ(context->pipeline.modelview().m[13], 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The stack is back to its single base matrix, so this pop has nothing to pop and underflows.
    glPopMatrix();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_STACK_UNDERFLOW));
    // Thirty-one pushes take the modelview stack from depth 1 to 32 without error. The next push
    // overflows, and the depth stays at 32.
    for (int i = 1; i < 32; ++i) glPushMatrix();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glPushMatrix();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_STACK_OVERFLOW));
    EXPECT_EQ(context->pipeline.modelviewDepth(), 32);
}

// ---- Polygon modes and primitives ----------------------------------------

struct RunShape {
    PrimitiveKind kind;
    // The count is in vertices, not shapes: two per outlined edge and three per filled triangle.
    // For example, 16 lines means two squares of 4 edges each, and 12 triangles means two quads
    // split into 2 triangles each.
    int count;
};

struct FaceModeCase {
    const char* name;
    std::function<void()> setModes;
    // A run is one stretch of vertices of a single kind as the device receives it. The order of
    // the entries is the order of the stretches.
    std::vector<RunShape> runs;  // a counter-clockwise square, then a clockwise one
};

TEST_F(LayerTest, PolygonModesPerFace) {
    const auto lines = PrimitiveKind::lines;
    const auto triangles = PrimitiveKind::triangles;
    const FaceModeCase cases[] = {
        // clang-format off
        {"GL's default: both filled", [] {}, {{triangles, 12}}},
        {"both outlined", [] { glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); }, {{lines, 16}}},
        {"front outlined", [] { glPolygonMode(GL_FRONT, GL_LINE); }, {{lines, 8}, {triangles, 6}}},
        {"back outlined", [] { glPolygonMode(GL_BACK, GL_LINE); }, {{triangles, 6}, {lines, 8}}},
        // clang-format on
        {"both set again",
         [] {
             glPolygonMode(GL_FRONT, GL_LINE);
             glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
         },
         {{triangles, 12}}},
        {"one face set back",
         [] {
             glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
             glPolygonMode(GL_FRONT, GL_FILL);
         },
         // clang-format off
         {{triangles, 6}, {lines, 8}}},
        // clang-format on
        {"refused modes change nothing",
         [] {
             glPolygonMode(GL_FRONT, GL_LINE);
             // The layer refuses GL_POINT, and GL_LEFT is not a face for glPolygonMode. The front
             // face therefore stays outlined, as set by the first call.
             glPolygonMode(GL_FRONT, GL_POINT);
             glPolygonMode(GL_LEFT, GL_FILL);
         },
         // clang-format off
         {{lines, 8}, {triangles, 6}}},
        // clang-format on
    };
    for (const FaceModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both faces are reset to filled before each case, so no case inherits the modes left by
        // the one before it.
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        c.setModes();
        glBegin(GL_QUADS);
        sendSquare(0, 0, 0.5f);
        sendSquareClockwise(0, 0, 0.5f);
        glEnd();
        const std::vector<DrawRun> runs = drawnRuns();
        ASSERT_EQ(runs.size(), c.runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].kind, c.runs[i].kind) << i;
            EXPECT_EQ(runs[i].count, c.runs[i].count) << i;
        }
        // Discards any error a case raised, such as the two refused calls, so it cannot turn up in
        // a later glGetError.
        glGetError();
    }
}

TEST_F(LayerTest, FacingIsDecidedWhereThePolygonIsSeen) {
    glPolygonMode(GL_FRONT, GL_LINE);
    glPolygonMode(GL_BACK, GL_FILL);
    // Counter-clockwise from +z, but seen from behind once turned half
    // round about y: clockwise in the window, so back facing, filled.
    glRotatef(180, 0, 1, 0);
    glBegin(GL_QUADS);
    sendSquare(0, 0, 0.5f);
    glEnd();
    const std::vector<DrawRun> runs = drawnRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].kind, PrimitiveKind::triangles);
}

TEST_F(LayerTest, LinesAndTrianglesKeepTheOrderTheyWereIssuedIn) {
    glPolygonMode(GL_FRONT, GL_LINE);
    glPolygonMode(GL_BACK, GL_FILL);
    glBegin(GL_QUADS);
    sendSquare(0, 0, 0.5f);
    // Between the two white outlines comes a red fill. Sending the two outlines together would
    // change which colour ends on top where they overlap, so the device must get three runs in the
    // order issued.
    glColor3f(1, 0, 0);
    sendSquareClockwise(0, 0, 0.5f);
    glColor3f(1, 1, 1);
    sendSquare(0, 0, 0.5f);
    glEnd();
    const std::vector<DrawRun> runs = drawnRuns();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].kind, PrimitiveKind::lines);
    EXPECT_EQ(runs[1].kind, PrimitiveKind::triangles);
    EXPECT_EQ(runs[2].kind, PrimitiveKind::lines);
}

TEST_F(LayerTest, OnlyADepthTestThatKeepsTheNearestLetsOneColourMerge) {
    // White outlines and fills by turns: merged into two runs wherever the
    // order of two white fragments at one depth cannot show.
    const struct {
        const char* name;
        bool depthTest;
        GLenum function;
        std::size_t runs;
    } cases[] = {
        {"no depth test", false, GL_LESS, 2},
        {"GL_LEQUAL", true, GL_LEQUAL, 2},
        {"GL_LESS", true, GL_LESS, 2},
        {"GL_GEQUAL", true, GL_GEQUAL, 2},
        // The last fragment's depth stays: the order shows in the depth buffer.
        {"GL_ALWAYS", true, GL_ALWAYS, 3},
        {"GL_EQUAL", true, GL_EQUAL, 3},
    };
    glPolygonMode(GL_FRONT, GL_LINE);
    glPolygonMode(GL_BACK, GL_FILL);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The ternary is used only for its side effect. When the test is off, the depth function
        // set on the next line has no effect on the outcome.
        c.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        glDepthFunc(c.function);
        glBegin(GL_QUADS);
        sendSquare(0, 0, 0.5f);
        sendSquareClockwise(0, 0, 0.5f);
        sendSquare(0, 0, 0.5f);
        glEnd();
        EXPECT_EQ(drawnRuns().size(), c.runs);
    }
}

struct PrimitiveCase {
    const char* name;
    GLenum mode;
    std::vector<std::pair<float, float>> vertices;
    // These count edges and triangles, not vertices; the loop below multiplies by 2 and by 3. An
    // outlined quad gives its 4 edges, not the 5 edges of its two triangles, because the diagonal
    // is not drawn.
    int outlineLines;     // with front faces outlined and back faces filled
    int filledTriangles;  // with both filled
};

TEST_F(LayerTest, PrimitivesAssembleAsGlDefinesThem) {
    const PrimitiveCase cases[] = {
        // Triangles (0, 1, 2) and (2, 1, 3), the odd one turned round, and
        // (2, 3, 4): all counter-clockwise, so all outlined.
        // clang-format off
        {"triangle strip", GL_TRIANGLE_STRIP, {{0, 1}, {0, 0}, {1, 1}, {1, 0}, {2, 1}}, 9, 3},
        {"triangle fan", GL_TRIANGLE_FAN, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}}, 9, 3},
        // Quads (0, 1, 3, 2) and (2, 3, 5, 4), both counter-clockwise.
        {"quad strip", GL_QUAD_STRIP, {{0, 1}, {0, 0}, {1, 1}, {1, 0}, {2, 1}, {2, 0}}, 8, 4},
        // The seventh vertex starts a triangle that never ends.
        {"triangles", GL_TRIANGLES, {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}, {5, 5}}, 6, 2},
        {"quads", GL_QUADS, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {5, 5}, {6, 6}}, 4, 2},
        {"a strip too short", GL_TRIANGLE_STRIP, {{0, 0}, {1, 0}}, 0, 0},
        // clang-format on
    };
    for (const PrimitiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool outlined : {true, false}) {
            // Only the front mode is switched. Every case here is counter-clockwise, so each case
            // is either all lines or all triangles, never a mix.
            glPolygonMode(GL_FRONT, outlined ? GL_LINE : GL_FILL);
            glBegin(c.mode);
            for (const auto& [x, y] : c.vertices) glVertex3f(x * 0.25f, y * 0.25f, 0);
            glEnd();
            int lines = 0, triangles = 0;
            // The runs may come split in any way. The vertex counts are summed per kind before
            // they are compared.
            for (const DrawRun& run : drawnRuns()) {
                (run.kind == PrimitiveKind::lines ? lines : triangles) += run.count;
            }
            EXPECT_EQ(lines, outlined ? c.outlineLines * 2 : 0);
            EXPECT_EQ(triangles, outlined ? 0 : c.filledTriangles * 3);
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// In flat shading a quad's colour comes from its last vertex. The first quad is sent as two
// triangles, 6 vertices, all yellow (1, 1, 0), the colour of vertex 3.
TEST_F(LayerTest, FlatShadingTakesTheColourOfTheVertexThatEndsEachPolygon) {
    glShadeModel(GL_FLAT);
    glBegin(GL_QUADS);
    glColor3f(1, 0, 0);
    glVertex3f(0, 0, 0);
    glColor3f(0, 1, 0);
    glVertex3f(0.5f, 0, 0);
    glColor3f(0, 0, 1);
    glVertex3f(0.5f, 0.5f, 0);
    glColor3f(1, 1, 0);
    glVertex3f(0, 0.5f, 0);
    glEnd();
    // Quad strip: quad 0 is ended by vertex 3, quad 1 by vertex 5.
    glBegin(GL_QUAD_STRIP);
    const float colours[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
    const float corners[6][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}, {2, 1}, {2, 0}};
    for (int i = 0; i < 6; ++i) {
        glColor3f(colours[i][0], colours[i][1], colours[i][2]);
        glVertex3f(corners[i][0] * 0.25f, corners[i][1] * 0.25f, 0);
    }
    glEnd();
    const std::vector<BatchVertex> v = drawnVertices();
    // The total of 18 vertices is 6 for the quad plus 12 for the strip's two quads. The strip's
    // quad 0 is (0, 1, 3, 2), coloured by vertex 3, yellow. Its quad 1 is (2, 3, 5, 4), coloured
    // by vertex 5, magenta (1, 0, 1).
    ASSERT_EQ(v.size(), 18u);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(colourIs(v[i].colour, 1, 1, 0)) << i;
    for (int i = 6; i < 12; ++i) EXPECT_TRUE(colourIs(v[i].colour, 1, 1, 0)) << i;
    for (int i = 12; i < 18; ++i) EXPECT_TRUE(colourIs(v[i].colour, 1, 0, 1)) << i;
}

// ---- What the device sees, in what order -------------------------------

TEST_F(LayerTest, DrawingIsSentBeforeTheStateThatWouldChangeIt) {
    const struct {
        const char* name;
        std::function<void()> change;
        std::string call;
    } cases[] = {
        {"clear", [] { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }, "clear 16640"},
        {"viewport", [] { glViewport(1, 2, 30, 40); }, "viewport 1 2 30 40"},
        {"depth test", [] { glEnable(GL_DEPTH_TEST); }, "depth test on"},
        {"depth function", [] { glDepthFunc(GL_LEQUAL); }, "depth function 515"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the device has recorded, so that only this case's calls are counted.
        device->calls.clear();
        glBegin(GL_QUADS);
        sendSquare(0, 0, 0.5f);
        glEnd();
        c.change();
        // Exactly two calls. The quad reaches the device as one draw, ahead of the state change,
        // and no other call comes before or between them.
        ASSERT_EQ(device->calls.size(), 2u);
        EXPECT_EQ(device->calls[0], "draw");
        EXPECT_EQ(device->calls[1], c.call);
    }
}

TEST_F(LayerTest, FlushAndFinishSendTheDrawingFirst) {
    glBegin(GL_QUADS);
    sendSquare(0, 0, 0.5f);
    glEnd();
    glFlush();
    glBegin(GL_QUADS);
    sendSquare(0, 0, 0.5f);
    glEnd();
    glFinish();
    // Each glFlush or glFinish must send the quad drawn since the previous call before it reaches
    // the device itself.
    const std::vector<std::string> expected = {"draw", "flush", "draw", "finish"};
    EXPECT_EQ(device->calls, expected);
}

// ---- Display lists ----------------------------------------------------------

TEST_F(LayerTest, ListNamesAreTheLowestUnusedFromOne) {
    EXPECT_EQ(glGenLists(1), 1u);
    EXPECT_EQ(glGenLists(1), 2u);
    // A request for 3 reserves the contiguous names 3, 4 and 5, even though no list is recorded
    // under them. After name 2 is deleted it is reused, and a request for 2 names must skip past 5
    // to get 6 and 7.
    EXPECT_EQ(glGenLists(3), 3u);
    glDeleteLists(2, 1);
    EXPECT_EQ(glGenLists(1), 2u);
    EXPECT_EQ(glGenLists(2), 6u);
    // A count of zero returns 0 without an error. A negative count also returns 0, but raises
    // GL_INVALID_VALUE.
    EXPECT_EQ(glGenLists(0), 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(glGenLists(-1), 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_VALUE));
    glDeleteLists(1, -1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_VALUE));
}

// The red square reaches the device as two triangles, 6 vertices. The list tests below count in
// multiples of 6.
void redSquare() {
    glColor3f(1, 0, 0);
    glBegin(GL_QUADS);
    sendSquare(0, 0, 0.5f);
    glEnd();
}

// Positions and the r, g and b channels are compared for exact equality. A list must replay
// exactly what the direct calls produce, not just something close.
void expectSameVertices(const std::vector<BatchVertex>& a, const std::vector<BatchVertex>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position.x, b[i].position.x) << i;
        EXPECT_EQ(a[i].position.y, b[i].position.y) << i;
        EXPECT_EQ(a[i].position.z, b[i].position.z) << i;
        EXPECT_EQ(a[i].position.w, b[i].position.w) << i;
        EXPECT_EQ(a[i].colour.r, b[i].colour.r) << i;
        EXPECT_EQ(a[i].colour.g, b[i].colour.g) << i;
        EXPECT_EQ(a[i].colour.b, b[i].colour.b) << i;
    }
}

TEST_F(LayerTest, ACompiledListDrawsNothingUntilCalled) {
    redSquare();
    const std::vector<BatchVertex> immediate = drawnVertices();
    // White is set before recording. If compiling ran the list's glColor3f, the green channel
    // would read 0 straight after glEndList.
    glColor3f(1, 1, 1);
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    redSquare();
    glEndList();
    EXPECT_TRUE(drawnVertices().empty());
    // Not executed either: the colour is still white.
    EXPECT_EQ(context->pipeline.currentColour().g, 1.0f);
    glCallList(list);
    expectSameVertices(drawnVertices(), immediate);
    // The list's colour call stays current after it, as any call would.
    EXPECT_EQ(context->pipeline.currentColour().g, 0.0f);
}

TEST_F(LayerTest, CompileAndExecuteDrawsWhileRecordingAndAgainOnEveryCall) {
    redSquare();
    const std::vector<BatchVertex> immediate = drawnVertices();
    // Name 7 was never returned by glGenLists. glNewList accepts any nonzero name.
    glNewList(7, GL_COMPILE_AND_EXECUTE);
    redSquare();
    glEndList();
    expectSameVertices(drawnVertices(), immediate);
    glCallList(7);
    glCallList(7);
    std::vector<BatchVertex> twice = immediate;
    twice.insert(twice.end(), immediate.begin(), immediate.end());
    expectSameVertices(drawnVertices(), twice);
}

TEST_F(LayerTest, AListActsOnTheStateItIsCalledInAndLeavesItsChanges) {
    glNewList(1, GL_COMPILE);
    glTranslatef(0.25f, 0, 0);
    glBegin(GL_TRIANGLES);
    glVertex3f(0, 0, 0);
    glVertex3f(0.1f, 0, 0);
    glVertex3f(0, 0.1f, 0);
    glEnd();
    glEndList();
    // The translation is inside the list, so each call adds another 0.25 to the current modelview.
    // The push and pop around the third call confine its extra translation in y, and the 0.5 in x
    // built up by the first two calls.
    glCallList(1);
    glCallList(1);
    glPushMatrix();
    glTranslatef(0, 0.5f, 0);
    glCallList(1);
    glPopMatrix();
    const std::vector<BatchVertex> v = drawnVertices();
    ASSERT_EQ(v.size(), 9u);
    // Each call moves 0.25 further, from wherever the matrix is.
    EXPECT_NEAR(v[0].position.x, 0.25f, tolerance);
    EXPECT_NEAR(v[3].position.x, 0.5f, tolerance);
    EXPECT_NEAR(v[6].position.x, 0.75f, tolerance);
    EXPECT_NEAR(v[6].position.y, 0.5f, tolerance);
}

TEST_F(LayerTest, ListsCallListsByNameWhenTheyRun) {
    // List 2 calls list 3 before list 3 exists: the name is looked up when
    // list 2 runs.
    glNewList(2, GL_COMPILE);
    glCallList(3);
    glEndList();
    glNewList(3, GL_COMPILE);
    redSquare();
    glEndList();
    glCallList(2);
    EXPECT_EQ(drawnVertices().size(), 6u);
    // A list that calls itself stops at GL's nesting depth of 64.
    glNewList(4, GL_COMPILE);
    redSquare();
    glCallList(4);
    glEndList();
    // Each level draws one square and then calls itself. Calls nest 64 deep, so 64 squares of 6
    // vertices make 384 vertices, with no error raised when the nesting stops.
    glCallList(4);
    EXPECT_EQ(drawnVertices().size(), 64u * 6);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(LayerTest, RecordingAgainReplacesAListAndDeletingEmptiesIt) {
    glNewList(1, GL_COMPILE);
    redSquare();
    redSquare();
    glEndList();
    // Recording under name 1 again throws away the two squares recorded before. The call then
    // draws 6 vertices, not 12.
    glNewList(1, GL_COMPILE);
    redSquare();
    glEndList();
    glCallList(1);
    EXPECT_EQ(drawnVertices().size(), 6u);
    glDeleteLists(1, 1);
    glCallList(1);
    EXPECT_TRUE(drawnVertices().empty());
    // After the delete, name 1 is free again, so it is the lowest unused name.
    EXPECT_EQ(glGenLists(1), 1u);
}

TEST_F(LayerTest, ListErrors) {
    // Name 0 is never a list. GL_FILL is not a list mode. Neither failing call opens a list, which
    // is why the glEndList that follows has no list to close.
    glNewList(0, GL_COMPILE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_VALUE));
    glNewList(5, GL_FILL);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
    glEndList();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION));
    // A second glNewList while one is open is refused; the first goes on.
    glNewList(5, GL_COMPILE);
    glNewList(6, GL_COMPILE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION));
    // The red square goes into list 5, which is still open. List 6 was never started, so calling
    // it draws nothing.
    redSquare();
    glEndList();
    glCallList(5);
    EXPECT_EQ(drawnVertices().size(), 6u);
    glCallList(6);
    EXPECT_TRUE(drawnVertices().empty());
}

TEST_F(LayerTest, WhatGlNeverCompilesRunsAtOnce) {
    // glGenLists runs at once even while a list is being recorded, so it hands out name 2. The two
    // pushes are only recorded; they run when list 1 is called, taking the depth from 1 to 3.
    glNewList(glGenLists(1), GL_COMPILE);
    EXPECT_EQ(glGenLists(1), 2u);
    glPushMatrix();
    glPushMatrix();
    glEndList();
    // The pushes were compiled, not done.
    EXPECT_EQ(context->pipeline.modelviewDepth(), 1);
    glCallList(1);
    EXPECT_EQ(context->pipeline.modelviewDepth(), 3);
    EXPECT_EQ(glGenLists(1), 3u);
}

TEST_F(LayerTest, ALightPositionInAListIsPlacedWhenTheListRuns) {
    const float origin[4] = {0, 0, 0, 1};
    glNewList(1, GL_COMPILE);
    glLightfv(GL_LIGHT0, GL_POSITION, origin);
    glEndList();
    glTranslatef(1, 2, 3);
    // The light position is transformed by the modelview in force when the list runs, here the
    // translation (1, 2, 3), not by the identity in force at record time.
    glCallList(1);
    const Vector4& light = context->pipeline.light0().eyePosition;
    EXPECT_EQ(light.x, 1);
    EXPECT_EQ(light.y, 2);
    EXPECT_EQ(light.z, 3);
}

TEST_F(LayerTest, GluPerspectiveInAListMultipliesWhenTheListRuns) {
    glMatrixMode(GL_PROJECTION);
    glNewList(1, GL_COMPILE);
    gluPerspective(90, 2, 1, 3);
    glEndList();
    // Recording left the projection matrix alone: m[0] is still the identity's 1 until the list
    // runs and multiplies in the perspective matrix.
    EXPECT_EQ(context->pipeline.projection().m[0], 1);
    glCallList(1);
    // As worked out for the matrix itself: 0.5, 1, -2, -1 and -3.
    const Matrix4& p = context->pipeline.projection();
    EXPECT_NEAR(p.m[0], 0.5f, tolerance);
    EXPECT_NEAR(p.m[5], 1, tolerance);
    EXPECT_NEAR(p.m[10], -2, tolerance);
    EXPECT_EQ(p.m[11], -1);
    EXPECT_NEAR(p.m[14], -3, tolerance);
}

TEST_F(LayerTest, ListsBelongToTheirContext) {
    glNewList(glGenLists(1), GL_COMPILE);
    redSquare();
    glEndList();
    GlLayerContext* first = context;
    RecordingDevice* second = nullptr;
    // The new context becomes current. Calling list 1 and flushing produce no batch on its device,
    // because list 1 belongs only to the first context.
    GlLayerContext* other = openRecordingContext(second);
    // A new context has no lists, and its names start again from 1.
    glCallList(1);
    flushGlLayer();
    EXPECT_TRUE(second->batches.empty());
    EXPECT_EQ(glGenLists(1), 1u);
    destroyGlLayerContext(other);
    // Destroying the second context does not bring the first one back; the test has to make it
    // current again before list 1 can be called and draw its 6 vertices.
    makeGlLayerContextCurrent(first);
    glCallList(1);
    EXPECT_EQ(drawnVertices().size(), 6u);
}

// ---- GLU's sphere ----------------------------------------------------------

TEST(SphereGeometry, PointsOnTheSphere) {
    // Radius 2: the poles at ±2 z, ring 8 of 16 on the equator, slice 4 of
    // 16 a quarter turn from +x; ring 4, slice 2: sin 45 · cos 45 · 2 = 1,
    // likewise y, and cos 45 · 2 = 1.41421356 in z.
    const struct {
        int slice, ring;
        float x, y, z;
    } cases[] = {
        // clang-format off
        {0, 0, 0, 0, 2}, {5, 16, 0, 0, -2}, {0, 8, 2, 0, 0}, {4, 8, 0, 2, 0}, {8, 8, -2, 0, 0},
        {2, 4, 1, 1, 1.41421356f}, {16, 8, 2, 0, 0},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "slice " << c.slice << " ring " << c.ring);
        // The arguments are radius, slice, slice count, ring and ring count. A ring is measured
        // from the +z pole in steps of π/16, and a slice around z in steps of 2π/16. Every ring-16
        // point is the south pole, whatever its slice, and slice 16 meets slice 0. On a sphere the
        // normal is the position divided by the radius.
        const SpherePoint p = spherePoint(2, c.slice, 16, c.ring, 16);
        EXPECT_NEAR(p.position.x, c.x, 1e-6f);
        EXPECT_NEAR(p.position.y, c.y, 1e-6f);
        EXPECT_NEAR(p.position.z, c.z, 1e-6f);
        EXPECT_NEAR(p.normal.x, c.x / 2, 1e-6f);
        EXPECT_NEAR(p.normal.y, c.y / 2, 1e-6f);
        EXPECT_NEAR(p.normal.z, c.z / 2, 1e-6f);
    }
    // The seam closes to the bit.
    const SpherePoint first = spherePoint(2, 0, 16, 5, 16);
    const SpherePoint last = spherePoint(2, 16, 16, 5, 16);
    EXPECT_EQ(first.position.x, last.position.x);
    EXPECT_EQ(first.position.y, last.position.y);
}

TEST_F(LayerTest, EverySphereFaceLooksOutwards) {
    // Seen from +z through the identity, the faces of the near half are
    // front facing (outlined) and those of the far half back facing
    // (filled). Near half: the cap's 16 triangles (48 edges) and 7 stacks
    // of 16 quads (448 edges): 496 lines. Far half: 16 + 7 · 16 · 2 = 240
    // triangles.
    glPolygonMode(GL_FRONT, GL_LINE);
    glPolygonMode(GL_BACK, GL_FILL);
    GLUquadric* quadric = gluNewQuadric();
    gluSphere(quadric, 0.5, 16, 16);
    gluDeleteQuadric(quadric);
    const std::vector<DrawRun> runs = drawnRuns();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].kind, PrimitiveKind::lines);
    EXPECT_EQ(runs[0].count, 496 * 2);
    EXPECT_EQ(runs[1].kind, PrimitiveKind::triangles);
    EXPECT_EQ(runs[1].count, 240 * 3);
}

TEST_F(LayerTest, ASphereInAListDrawsWhatItDrawsDirectly) {
    GLUquadric* quadric = gluNewQuadric();
    gluQuadricDrawStyle(quadric, GLU_FILL);
    gluQuadricNormals(quadric, GLU_SMOOTH);
    lightFromTheFront();
    gluSphere(quadric, 1.0, 16, 16);
    const std::vector<BatchVertex> immediate = drawnVertices();
    // Filled: 2 · 16 cap triangles and 14 · 16 quads of two: 480.
    EXPECT_EQ(immediate.size(), 480u * 3);
    glNewList(1, GL_COMPILE);
    gluSphere(quadric, 1.0, 16, 16);
    glEndList();
    // The quadric is deleted before the list runs. The list replays what gluSphere sent, without
    // needing the quadric.
    gluDeleteQuadric(quadric);
    EXPECT_TRUE(drawnVertices().empty());
    glCallList(1);
    expectSameVertices(drawnVertices(), immediate);
}

TEST_F(LayerTest, GluLeavesTheLastNormalItSentCurrent) {
    // Smooth normals: the last vertex is ring 15, slice 0, with the normal
    // (sin(15π/16), 0, cos(15π/16)) = (0.19509032, 0, -0.98078528).
    GLUquadric* quadric = gluNewQuadric();
    // The radius has no effect on the check: smooth normals have unit length whatever the sphere's
    // size.
    gluSphere(quadric, 3.0, 16, 16);
    const Vector3& normal = context->pipeline.currentNormal();
    EXPECT_NEAR(normal.x, 0.19509032f, tolerance);
    EXPECT_NEAR(normal.y, 0, tolerance);
    EXPECT_NEAR(normal.z, -0.98078528f, tolerance);
    // Without normals the sphere leaves the current one alone.
    glNormal3f(0, 1, 0);
    // With GLU_NONE the sphere sends no glNormal calls, so the normal set just before it stays
    // current.
    gluQuadricNormals(quadric, GLU_NONE);
    gluSphere(quadric, 3.0, 16, 16);
    EXPECT_EQ(context->pipeline.currentNormal().y, 1);
    gluDeleteQuadric(quadric);
}

TEST_F(LayerTest, NoSphereWithoutEnoughSlicesOrStacks) {
    GLUquadric* quadric = gluNewQuadric();
    // A single slice or a single stack is refused and draws nothing. So is a null quadric, and
    // deleting a null quadric does nothing either.
    gluSphere(quadric, 1.0, 1, 16);
    gluSphere(quadric, 1.0, 16, 1);
    gluSphere(nullptr, 1.0, 16, 16);
    gluDeleteQuadric(quadric);
    gluDeleteQuadric(nullptr);
    EXPECT_TRUE(drawnVertices().empty());
}

// ---- Errors and the lack of a context -----------------------------------

TEST_F(LayerTest, ErrorsAreReportedOnceAndTheCallChangesNothing) {
    // After each case, the first glGetError must return that case's error and the second must
    // return GL_NO_ERROR: reading the error clears it, and only the first error raised is kept.
    const struct {
        const char* name;
        std::function<void()> call;
        GLenum error;
    } cases[] = {
        {"glEnd without glBegin", [] { glEnd(); }, GL_INVALID_OPERATION},
        {"a matrix call inside glBegin/glEnd",
         [] {
             glBegin(GL_QUADS);
             glPushMatrix();
             glEnd();
         },
         GL_INVALID_OPERATION},
        {"glBegin inside glBegin",
         [] {
             glBegin(GL_QUADS);
             // The second glBegin is refused and the first primitive stays open. The glEnd then
             // closes it, which is why insidePrimitive() is false at the end.
             glBegin(GL_QUADS);
             glEnd();
         },
         GL_INVALID_OPERATION},
        {"points are not drawn by the layer", [] { glBegin(GL_POINTS); }, GL_INVALID_ENUM},
        {"a capability the layer does not have", [] { glEnable(GL_TEXTURE_2D); }, GL_INVALID_ENUM},
        {"the texture matrix", [] { glMatrixMode(GL_TEXTURE); }, GL_INVALID_ENUM},
        {"a negative viewport", [] { glViewport(0, 0, -1, 5); }, GL_INVALID_VALUE},
        {"a bit that is no buffer", [] { glClear(0x1); }, GL_INVALID_VALUE},
        {"a second light",
         [] {
             const float white[4] = {1, 1, 1, 1};
             glLightfv(GL_LIGHT1, GL_DIFFUSE, white);
         },
         GL_INVALID_ENUM},
        {"a spot",
         [] {
             const float exponent = 2;
             glLightfv(GL_LIGHT0, GL_SPOT_EXPONENT, &exponent);
         },
         GL_INVALID_ENUM},
        {"no such depth function", [] { glDepthFunc(GL_FILL); }, GL_INVALID_ENUM},
        {"no such hint", [] { glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FILL); }, GL_INVALID_ENUM},
        {"no such shade model", [] { glShadeModel(GL_LINE); }, GL_INVALID_ENUM},
        {"the first error is kept",
         [] {
             glEnd();
             glEnable(GL_TEXTURE_2D);
         },
         GL_INVALID_OPERATION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.call();
        EXPECT_EQ(glGetError(), c.error);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // None of the refused calls left a change behind. The push inside glBegin/glEnd did not deepen
    // the stack, and the glMatrixMode(GL_TEXTURE) did not switch the matrix mode.
    EXPECT_EQ(context->pipeline.modelviewDepth(), 1);
    EXPECT_EQ(context->pipeline.matrixMode(), static_cast<unsigned>(GL_MODELVIEW));
    EXPECT_FALSE(context->pipeline.insidePrimitive());
    // What the programs call is all accepted.
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glShadeModel(GL_SMOOTH);
    glClearDepth(1.0);
    glClearColor(0, 0, 0, 0.5f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(LayerTest, WithNoContextCallsDoNothing) {
    // With no current context, every call below does nothing and sets no error, and glGenLists
    // returns 0.
    makeGlLayerContextCurrent(nullptr);
    glBegin(GL_QUADS);
    sendSquare(0, 0, 1);
    glEnd();
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(glGenLists(1), 0u);
    glNewList(1, GL_COMPILE);
    glEndList();
    glCallList(1);
    glDeleteLists(1, 1);
    GLUquadric* quadric = gluNewQuadric();
    gluSphere(quadric, 1, 16, 16);
    gluDeleteQuadric(quadric);
    gluPerspective(45, 1, 1, 10);
    glFlush();
    flushGlLayer();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    makeGlLayerContextCurrent(context);
    EXPECT_TRUE(device->calls.empty());
    // Name 1 is still free in this context, so the glNewList(1) made without a context recorded no
    // list here.
    EXPECT_EQ(glGenLists(1), 1u);
}

// ---- The call trace ---------------------------------------------------------

struct TraceCase {
    std::function<void()> call;
    const char* line;
};

TEST_F(LayerTest, EveryCallIsTracedAsTheCallerMadeIt) {
    // These are static so that the lambdas, which capture nothing, can use them. The quadric is
    // handed from the gluNewQuadric case to the cases after it, so the order of the cases matters.
    static const double corner[3] = {-0.225, -0.225, -0.225};
    static const float lightPlace[4] = {0, 0, -18, 1};
    static GLUquadric* quadric = nullptr;
    const TraceCase cases[] = {
        {[] { glViewport(0, 0, 640, 480); }, "glViewport(0, 0, 640, 480)"},
        {[] { glMatrixMode(GL_PROJECTION); }, "glMatrixMode(GL_PROJECTION)"},
        {[] { glLoadIdentity(); }, "glLoadIdentity()"},
        {[] { gluPerspective(45.0, 640.0f / 480.0f, 0.1f, 100.0); },
         "gluPerspective(45, 1.3333333730697632, 0.10000000149011612, 100)"},
        {[] { glMatrixMode(GL_MODELVIEW); }, "glMatrixMode(GL_MODELVIEW)"},
        {[] { glShadeModel(GL_SMOOTH); }, "glShadeModel(GL_SMOOTH)"},
        {[] { glClearColor(0, 0, 0, 0.5f); }, "glClearColor(0, 0, 0, 0.5)"},
        {[] { glClearDepth(1.0); }, "glClearDepth(1)"},
        {[] { glEnable(GL_DEPTH_TEST); }, "glEnable(GL_DEPTH_TEST)"},
        {[] { glDisable(GL_LIGHTING); }, "glDisable(GL_LIGHTING)"},
        {[] { glDepthFunc(GL_LEQUAL); }, "glDepthFunc(GL_LEQUAL)"},
        {[] { glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST); },
         "glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST)"},
        {[] { glLightfv(GL_LIGHT0, GL_POSITION, lightPlace); },
         "glLightfv(GL_LIGHT0, GL_POSITION, {0, 0, -18, 1})"},
        {[] { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }, "glClear(0x4100)"},
        {[] { glRotatef(20, 1, 0, 0); }, "glRotatef(20, 1, 0, 0)"},
        {[] { glTranslatef(0, -4.4f, 0); }, "glTranslatef(0, -4.4000001, 0)"},
        {[] { glColor3ub(255, 255, 255); }, "glColor3ub(255, 255, 255)"},
        {[] { glColor3f(1, 0, 0); }, "glColor3f(1, 0, 0)"},
        {[] { glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); },
         "glPolygonMode(GL_FRONT_AND_BACK, GL_LINE)"},
        {[] { glPushMatrix(); }, "glPushMatrix()"},
        {[] { glPopMatrix(); }, "glPopMatrix()"},
        {[] { glGenLists(1); }, "glGenLists(1)"},
        {[] { glNewList(1, GL_COMPILE_AND_EXECUTE); }, "glNewList(1, GL_COMPILE_AND_EXECUTE)"},
        {[] { glBegin(GL_QUADS); }, "glBegin(GL_QUADS)"},
        {[] { glNormal3f(0, 0, -1); }, "glNormal3f(0, 0, -1)"},
        {[] { glNormal3dv(corner); },
         "glNormal3dv({-0.22500000000000001, -0.22500000000000001, -0.22500000000000001})"},
        {[] { glVertex3f(0.5f, -4.4f, 3); }, "glVertex3f(0.5, -4.4000001, 3)"},
        {[] { glVertex3dv(corner); },
         "glVertex3dv({-0.22500000000000001, -0.22500000000000001, -0.22500000000000001})"},
        {[] { glEnd(); }, "glEnd()"},
        {[] { glEndList(); }, "glEndList()"},
        {[] { glCallList(1); }, "glCallList(1)"},
        {[] { glDeleteLists(1, 1); }, "glDeleteLists(1, 1)"},
        {[] { quadric = gluNewQuadric(); }, "gluNewQuadric()"},
        {[] { gluQuadricDrawStyle(quadric, GLU_FILL); }, "gluQuadricDrawStyle(quadric, GLU_FILL)"},
        {[] { gluQuadricNormals(quadric, GLU_SMOOTH); }, "gluQuadricNormals(quadric, GLU_SMOOTH)"},
        {[] { gluSphere(quadric, 1.0, 16, 16); }, "gluSphere(quadric, 1, 16, 16)"},
        {[] { gluDeleteQuadric(quadric); }, "gluDeleteQuadric(quadric)"},
        {[] { glGetError(); }, "glGetError()"},
        {[] { glFlush(); }, "glFlush()"},
        {[] { glFinish(); }, "glFinish()"},
    };
    for (const TraceCase& c : cases) {
        std::string trace;
        // A fresh string for each case, so every trace holds just that one call and its newline.
        startGlCallTrace(trace);
        c.call();
        stopGlCallTrace();
        // One line each: what GLU and a list do inside is not traced.
        EXPECT_EQ(trace, std::string(c.line) + "\n");
    }
    // The cases also run in sequence as a valid GL program: each push has its pop, glBegin/glEnd
    // sits inside glNewList/glEndList, and the list is called before it is deleted. So no error is
    // left at the end.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(LayerTest, NothingIsTracedWhileNoTraceIsOn) {
    std::string trace;
    startGlCallTrace(trace);
    stopGlCallTrace();
    // The trace was stopped before the drawing, so this square must leave the string empty.
    glBegin(GL_QUADS);
    sendSquare(0, 0, 1);
    glEnd();
    EXPECT_TRUE(trace.empty());
}

}  // namespace
