#pragma once
// A program's frame on real GL, from a program just started: a fresh context,
// the camera at its start, pinning on, the cloth at rest and the GL state set.

#include <GL/gl.h>
#include <gtest/gtest.h>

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

class VariantFrameTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (HasFatalFailure()) return;
        placeCamera({0, 0, {0, 0, 0}});
        pinEnabled = true;
        ASSERT_TRUE(initScene());
    }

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
        EXPECT_TRUE(projectToWindow(x, y, z, wx, wy)) << "(" << x << ", " << y << ", " << z << ") off screen";
        return readPixel(wx, wy);
    }

    // Some pixel within `radius` of where the scene point lands has this colour.
    static bool colourNear(double x, double y, double z, int radius, int r, int g, int b) {
        loadCameraTransform();
        int wx = 0;
        int wy = 0;
        if (!projectToWindow(x, y, z, wx, wy)) return false;
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                const Rgb seen = readPixel(wx + dx, wy + dy);
                if (seen.r == r && seen.g == g && seen.b == b) return true;
            }
        }
        return false;
    }

    // What every frame leaves behind: the polygon modes, red as the current
    // colour, the matrix moved to the marker cube, the counters one past the
    // grid, and no GL error.
    static void expectStateLeftByFrame(GLint frontMode, GLint backMode, float markerY) {
        GLint polygonMode[2] = {0, 0};
        glGetIntegerv(GL_POLYGON_MODE, polygonMode);
        EXPECT_EQ(polygonMode[0], frontMode);
        EXPECT_EQ(polygonMode[1], backMode);

        GLfloat colour[4] = {0, 0, 0, 0};
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(colour[0], 1.0f);
        EXPECT_EQ(colour[1], 0.0f);
        EXPECT_EQ(colour[2], 0.0f);

        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, 1);
        GLfloat left[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, left);
        loadCameraTransform();
        glTranslatef(0, markerY, 0);
        GLfloat expected[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, expected);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(left[i], expected[i]) << "element " << i;

        EXPECT_EQ(row, gridSize);
        EXPECT_EQ(column, gridSize);
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // initScene's light: set up and switched on, but lighting itself off.
    static void expectUnlitLight() {
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
        EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
        GLfloat position[4];
        glGetLightfv(GL_LIGHT0, GL_POSITION, position);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(position[i], lightPosition[i]) << i;
    }
};
