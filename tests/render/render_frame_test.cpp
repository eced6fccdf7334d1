// drapeA's frame on real GL: what it draws where, the state it leaves for
// the next frame, and the cloth step run inside it.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cloth/ball.h"
#include "cloth/cloth_state.h"
#include "render/camera.h"
#include "render/render_frame.h"
#include "render/scene_setup.h"
#include "tests/render/gl_fixture.h"

namespace {

struct CameraPose {
    float pitch;
    float yaw;
    ClothVector offset;
};

// A fresh context and a program just started: camera and ball at their start
// values, pinning on, the cloth at rest and the GL state set.
class FrameTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (HasFatalFailure()) return;
        placeCamera({0, 0, {0, 0, 0}});
        ballPosition = {0, 0, 0};
        pinEnabled = true;
        ASSERT_TRUE(initScene());
    }

    void TearDown() override {
        pinEnabled = true;
        GlTest::TearDown();
    }

    static void placeCamera(const CameraPose& pose) {
        cameraPitch = pose.pitch;
        cameraYaw = pose.yaw;
        cameraOffset = pose.offset;
    }

    // The modelview matrix of the camera, as the frame begins it.
    static void loadCameraTransform() {
        glLoadIdentity();
        glRotatef(cameraPitch, 1, 0, 0);
        glRotatef(cameraYaw, 0, 1, 0);
        glTranslatef(cameraOffset.x, cameraOffset.y, cameraOffset.z);
    }

    // The pixel where the scene point lands after the frame just drawn.
    static Rgb pixelOf(double x, double y, double z) {
        loadCameraTransform();
        int wx = 0;
        int wy = 0;
        EXPECT_TRUE(projectToWindow(x, y, z, wx, wy)) << "(" << x << ", " << y << ", " << z << ") off screen";
        return readPixel(wx, wy);
    }

    // Any pixel lit within `radius` of where the scene point lands.
    static bool anyLitNear(double x, double y, double z, int radius) {
        loadCameraTransform();
        int wx = 0;
        int wy = 0;
        if (!projectToWindow(x, y, z, wx, wy)) return false;
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                if (!isBlack(readPixel(wx + dx, wy + dy))) return true;
            }
        }
        return false;
    }

    static int whitePixelCount() {
        std::vector<unsigned char> picture(glWindowWidth * glWindowHeight * 3);
        readPicture(picture.data());
        int count = 0;
        for (size_t i = 0; i < picture.size(); i += 3) {
            if (picture[i] > 200 && picture[i + 1] > 200 && picture[i + 2] > 200) ++count;
        }
        return count;
    }

    static void moveWholeCloth(float dx, float dy, float vx) {
        for (int r = 0; r < gridSize; ++r) {
            for (int c = 0; c < gridSize; ++c) {
                for (ClothNode* node : {&clothGrid[r][c], &nextGrid[r][c]}) {
                    node->position.x += dx;
                    node->position.y += dy;
                    node->velocity.x = vx;
                }
            }
        }
    }
};

// The unlit checks read the colours the frame passes to GL: with lighting on
// and no colour material, drapeA shows every surface in the lit default
// material instead, so these switch lighting off after initScene.

TEST_F(FrameTest, CentreCubeIsFilledOnlyInTheFirstFrameOfEachContext) {
    ballPosition = {0, -30, 0};  // out of sight
    for (int context = 0; context < 2; ++context) {
        if (context > 0) {
            forgetShapeCache();
            closeGlWindow(window);
            ASSERT_TRUE(openGlWindow(window)) << SDL_GetError();
            ASSERT_TRUE(initScene());
        }
        glDisable(GL_LIGHTING);
        for (int frame = 0; frame < 3; ++frame) {
            renderFrame();
            const bool filled = frame == 0;
            // The cube's centre (0, 0, -9) is covered only when it is filled;
            // its outline at x = 0.225 on the face towards the eye is always there.
            EXPECT_EQ(isBlack(pixelOf(0, 0.1, -9)), !filled) << "context " << context << " frame " << frame;
            EXPECT_TRUE(anyLitNear(0.225, 0.1, -8.775, 2)) << "context " << context << " frame " << frame;
        }
    }
}

TEST_F(FrameTest, FrameLeavesOutlinesRedAndTheMarkerCubeTranslation) {
    const CameraPose poses[] = {
        {0, 0, {0, 0, 0}},
        {30, -45, {1, 2, 3}},
        {-90, 400.5f, {-5, 0.5f, 7}},
    };
    for (const CameraPose& pose : poses) {
        placeCamera(pose);
        for (int frame = 0; frame < 2; ++frame) {
            renderFrame();
            SCOPED_TRACE(::testing::Message() << "pitch " << pose.pitch << " yaw " << pose.yaw << " frame " << frame);
            GLint polygonMode[2] = {0, 0};
            glGetIntegerv(GL_POLYGON_MODE, polygonMode);
            EXPECT_EQ(polygonMode[0], GL_LINE);
            EXPECT_EQ(polygonMode[1], GL_LINE);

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
            glTranslatef(0, -22 * spacing, 0);
            GLfloat expected[16];
            glGetFloatv(GL_MODELVIEW_MATRIX, expected);
            for (int i = 0; i < 16; ++i) EXPECT_EQ(left[i], expected[i]) << "element " << i;

            EXPECT_EQ(row, gridSize);
            EXPECT_EQ(column, gridSize);
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
    }
}

TEST_F(FrameTest, TableTopCornersCarryTheirFourColours) {
    glDisable(GL_LIGHTING);
    // Looking straight down on the table from 6 above its centre; the cloth
    // and the ball are lifted out of sight behind the eye.
    placeCamera({90, 0, {0, -6, 9}});
    moveWholeCloth(0, 100, 0);
    ballPosition = {0, 100, 0};
    struct Corner {
        double x, z;
        int r, g, b;
    };
    // A little inside each corner, whose colour dominates there.
    const Corner corners[] = {
        {-2.15, -6.85, 255, 0, 0},
        {2.15, -6.85, 0, 255, 0},
        {2.15, -11.15, 0, 0, 255},
        {-2.15, -11.15, 255, 255, 255},
    };
    for (int frame = 0; frame < 2; ++frame) {
        renderFrame();
        for (const Corner& c : corners) {
            const Rgb seen = pixelOf(c.x, 0, c.z);
            SCOPED_TRACE(::testing::Message() << "frame " << frame << " corner " << c.x << ", " << c.z);
            EXPECT_NEAR(seen.r, c.r, 24);
            EXPECT_NEAR(seen.g, c.g, 24);
            EXPECT_NEAR(seen.b, c.b, 24);
        }
        // Nothing beyond the table's edge.
        EXPECT_TRUE(isBlack(pixelOf(-2.4, 0, -9.5)));
        EXPECT_TRUE(isBlack(pixelOf(0, 0, -6.6)));
    }
}

TEST_F(FrameTest, BallIsDrawnWhereverBallPositionIs) {
    // In the open, and inside the table volume (nothing keeps it out).
    const ClothVector places[] = {{0, -5, -25}, {3, -3, -25}, {-4, 2, -25}, {-1.5f, -2, -9}};
    for (const ClothVector& place : places) {
        ballPosition = place;
        renderFrame();
        SCOPED_TRACE(::testing::Message() << "ball at " << place.x << ", " << place.y << ", " << place.z);
        EXPECT_EQ(ballPosition.x, place.x);
        EXPECT_EQ(ballPosition.y, place.y);
        EXPECT_EQ(ballPosition.z, place.z);
        EXPECT_FALSE(isBlack(pixelOf(place.x, place.y, place.z)));
        for (const ClothVector& other : places) {
            if (&other == &place) continue;
            EXPECT_TRUE(isBlack(pixelOf(other.x, other.y, other.z)))
                << "something at " << other.x << ", " << other.y << ", " << other.z;
        }
    }
}

TEST_F(FrameTest, ClothIsDrawnWhereTheStepLeavesIt) {
    glDisable(GL_LIGHTING);
    pinEnabled = false;  // held nodes would stay behind
    // Looking straight down from 10 above a spot at x = 30 where nothing else
    // is; the whole sheet starts off to one side of it and moves by about
    // 0.991 * its x velocity in the frame's step.
    placeCamera({90, 0, {-30, -10, 9}});
    struct Move {
        const char* what;
        float startShift;
        float velocityX;
        bool seen;
    };
    const Move moves[] = {
        {"starts in sight, stepped out of it", 30, -20, false},
        {"starts out of sight, stepped into it", 10, 20, true},
    };
    for (const Move& move : moves) {
        ASSERT_TRUE(initScene());
        glDisable(GL_LIGHTING);
        moveWholeCloth(move.startShift, 0, move.velocityX);
        renderFrame();
        const int white = whitePixelCount();
        if (move.seen) {
            EXPECT_GT(white, 2000) << move.what;
        } else {
            EXPECT_EQ(white, 0) << move.what;
        }
    }
}

TEST_F(FrameTest, LightStaysPutInTheSceneWhenTheCameraTurns) {
    // The light stands at (0, 0, -18); a ball just beside it along +x is lit
    // on its -x side, seen from wherever.
    const ClothVector ball = {3, 0, -18};
    const ClothVector light = {0, 0, -18};
    struct View {
        const char* what;
        CameraPose pose;
        ClothVector eye;  // -offset
    };
    const View views[] = {
        {"from the start camera", {0, 0, {0, 0, 0}}, {0, 0, 0}},
        {"turned round, from behind the ball", {0, 180, {-3, 0, 30}}, {3, 0, -30}},
        {"looking straight down on it", {90, 0, {-3, -10, 18}}, {3, 10, -18}},
    };
    auto unit = [](double x, double y, double z, double out[3]) {
        const double length = std::sqrt(x * x + y * y + z * z);
        out[0] = x / length;
        out[1] = y / length;
        out[2] = z / length;
    };
    double toLight[3];
    unit(light.x - ball.x, light.y - ball.y, light.z - ball.z, toLight);
    for (const View& view : views) {
        ballPosition = ball;
        placeCamera(view.pose);
        renderFrame();
        double toEye[3];
        unit(view.eye.x - ball.x, view.eye.y - ball.y, view.eye.z - ball.z, toEye);
        // Surface points facing the eye, one turned towards the light and
        // one away from it, 0.9 of the radius out.
        double litSide[3];
        double darkSide[3];
        unit(toEye[0] + toLight[0], toEye[1] + toLight[1], toEye[2] + toLight[2], litSide);
        unit(toEye[0] - toLight[0], toEye[1] - toLight[1], toEye[2] - toLight[2], darkSide);
        const Rgb lit = pixelOf(ball.x + 0.9 * litSide[0], ball.y + 0.9 * litSide[1], ball.z + 0.9 * litSide[2]);
        const Rgb dark = pixelOf(ball.x + 0.9 * darkSide[0], ball.y + 0.9 * darkSide[1], ball.z + 0.9 * darkSide[2]);
        EXPECT_GT(lit.r, 80) << view.what;
        EXPECT_LT(dark.r, 30) << view.what;
        EXPECT_FALSE(isBlack(dark)) << view.what << ": the ball must still be there";
    }
}

}  // namespace
