#pragma once
// A program's frame on real GL, from a program just started: a fresh context,
// the camera at its start, pinning on, the cloth at rest and the GL state set.
// Every program's frame tests build on this, each compiled against its own
// program_parameters.h, so grid sizes and spacings are that program's.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <span>

#include "cloth/cloth_state.h"
#include "program_parameters.h"
#include "render/camera.h"
#include "render/render_frame.h"
#include "render/scene_setup.h"
#include "tests/render/gl_fixture.h"

struct CameraPose {
    float pitch;
    float yaw;
    ClothVector offset;
};

// What every frame leaves for the next one: the polygon modes, the matrix
// moved `markerY` up to the marker cube, and whether lighting is on.
struct StateLeftByFrame {
    GLint frontMode;
    GLint backMode;
    float markerY;
    bool lit;
};

// A place on the table top's plane (y = 0) and the colour seen there.
struct TableCorner {
    double x, z;
    int r, g, b;
};

struct TablePoint {
    double x, z;
};

class ProgramFrameTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (HasFatalFailure()) return;
        placeCamera({0, 0, {0, 0, 0}});
        pinEnabled = true;
        ASSERT_TRUE(initScene());
    }

    // The camera and pinning are process-wide: the next test must not
    // inherit what this one moved.
    void TearDown() override {
        pinEnabled = true;
        placeCamera({0, 0, {0, 0, 0}});
        GlTest::TearDown();
    }

    static void placeCamera(const CameraPose& pose) {
        cameraPitch = pose.pitch;
        cameraYaw = pose.yaw;
        cameraOffset = pose.offset;
    }

    // The modelview matrix of the camera, as a frame begins it.
    static void loadCameraTransform() {
        glLoadIdentity();
        glRotatef(cameraPitch, 1, 0, 0);
        glRotatef(cameraYaw, 0, 1, 0);
        glTranslatef(cameraOffset.x, cameraOffset.y, cameraOffset.z);
    }

    // The pixel where a scene point lands in the frame just drawn.
    static Rgb pixelOf(double x, double y, double z) {
        loadCameraTransform();
        int wx = 0;
        int wy = 0;
        EXPECT_TRUE(projectToWindow(x, y, z, wx, wy))
            << "(" << x << ", " << y << ", " << z << ") off screen";
        return readPixel(wx, wy);
    }

    // Some pixel within `radius` of where the scene point lands satisfies
    // `wanted`: thin lines land a pixel either side of the projected point.
    template <typename Predicate>
    static bool anyPixelNear(double x, double y, double z, int radius, Predicate wanted) {
        loadCameraTransform();
        int wx = 0;
        int wy = 0;
        if (!projectToWindow(x, y, z, wx, wy)) return false;
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                if (wanted(readPixel(wx + dx, wy + dy))) return true;
            }
        }
        return false;
    }

    static bool anyLitNear(double x, double y, double z, int radius) {
        return anyPixelNear(x, y, z, radius, [](const Rgb& seen) { return !isBlack(seen); });
    }

    static bool colourNear(double x, double y, double z, int radius, int r, int g, int b) {
        return anyPixelNear(x, y, z, radius, [&](const Rgb& seen) {
            return seen.r == r && seen.g == g && seen.b == b;
        });
    }

    // What every frame leaves behind: the polygon modes, opaque red as the
    // current colour, the matrix moved to the marker cube, the counters one
    // past the grid, lighting as the program has it, and no GL error.
    static void expectStateLeftByFrame(const StateLeftByFrame& state) {
        GLint polygonMode[2] = {0, 0};
        glGetIntegerv(GL_POLYGON_MODE, polygonMode);
        EXPECT_EQ(polygonMode[0], state.frontMode);
        EXPECT_EQ(polygonMode[1], state.backMode);

        GLfloat colour[4] = {0, 0, 0, 0};
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(colour[0], 1.0f);
        EXPECT_EQ(colour[1], 0.0f);
        EXPECT_EQ(colour[2], 0.0f);
        EXPECT_EQ(colour[3], 1.0f);

        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, 1);
        GLfloat left[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, left);
        loadCameraTransform();
        glTranslatef(0, state.markerY, 0);
        GLfloat expected[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, expected);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(left[i], expected[i]) << "element " << i;

        EXPECT_EQ(row, gridSize);
        EXPECT_EQ(column, gridSize);
        EXPECT_EQ(glIsEnabled(GL_LIGHTING) == GL_TRUE, state.lit);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // Two frames in a row from each pose: the second frame starts from what
    // the first left, and must leave the same.
    static void expectStateLeftByEveryFrame(std::initializer_list<CameraPose> poses,
                                            const StateLeftByFrame& state) {
        for (const CameraPose& pose : poses) {
            placeCamera(pose);
            for (int frame = 0; frame < 2; ++frame) {
                SCOPED_TRACE(::testing::Message() << "pitch " << pose.pitch << " yaw " << pose.yaw
                                                  << " frame " << frame);
                renderFrame();
                expectStateLeftByFrame(state);
            }
        }
    }

    // Two frames in a row, each showing the table top with its corner
    // colours blended across it (a corner's own colour dominates just inside
    // it) and nothing at the points beyond its edges.
    static void expectTableTopInEveryFrame(std::span<const TableCorner> corners,
                                           std::span<const TablePoint> beyondEdges) {
        for (int frame = 0; frame < 2; ++frame) {
            renderFrame();
            for (const TableCorner& c : corners) {
                SCOPED_TRACE(::testing::Message()
                             << "frame " << frame << " corner " << c.x << ", " << c.z);
                const Rgb seen = pixelOf(c.x, 0, c.z);
                EXPECT_NEAR(seen.r, c.r, 24);
                EXPECT_NEAR(seen.g, c.g, 24);
                EXPECT_NEAR(seen.b, c.b, 24);
            }
            for (const TablePoint& p : beyondEdges) {
                EXPECT_TRUE(isBlack(pixelOf(p.x, 0, p.z)))
                    << "frame " << frame << " at " << p.x << ", " << p.z;
            }
        }
    }

    // A white line of the drawn cloth passes within a pixel of a few nodes
    // spread over the sheet, each drawn `drawnDrop` below where it is simulated.
    static void expectWhiteLinesThroughNodes(double drawnDrop) {
        for (const GridIndex& node : sampleNodes) {
            const ClothVector p = clothGrid[node.row][node.column].position;
            SCOPED_TRACE(::testing::Message() << "node " << node.row << ", " << node.column);
            EXPECT_TRUE(colourNear(p.x, p.y - drawnDrop, p.z, 1, 255, 255, 255));
        }
    }

    // The middle, and one node towards each of two opposite corners.
    static constexpr GridIndex sampleNodes[] = {{12, 12}, {3, 20}, {20, 3}};
};
