// drapeA's frame on real GL: what it draws where, the state it leaves for
// the next frame, and the cloth step run inside it.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cloth/ball.h"
#include "tests/render/frame_fixture.h"

namespace {

// drapeA's scene also has the ball, which every test starts at the eye.
class FrameTest : public ProgramFrameTest {
protected:
    void SetUp() override {
        ballPosition = {0, 0, 0};
        ProgramFrameTest::SetUp();
    }

    void TearDown() override {
        ballPosition = {0, 0, 0};
        ProgramFrameTest::TearDown();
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
            EXPECT_EQ(isBlack(pixelOf(0, 0.1, -9)), !filled)
                << "context " << context << " frame " << frame;
            EXPECT_TRUE(anyLitNear(0.225, 0.1, -8.775, 2))
                << "context " << context << " frame " << frame;
        }
    }
}

TEST_F(FrameTest, FrameLeavesOutlinesRedAndTheMarkerCubeTranslation) {
    expectStateLeftByEveryFrame(
        {{0, 0, {0, 0, 0}}, {30, -45, {1, 2, 3}}, {-90, 400.5f, {-5, 0.5f, 7}}},
        {GL_LINE, GL_LINE, -22 * spacing, true});
}

TEST_F(FrameTest, TableTopCornersCarryTheirFourColours) {
    glDisable(GL_LIGHTING);
    // Looking straight down on the table from 6 above its centre; the cloth
    // and the ball are lifted out of sight behind the eye.
    placeCamera({90, 0, {0, -6, 9}});
    moveWholeCloth(0, 100, 0);
    ballPosition = {0, 100, 0};
    // A little inside each corner, whose colour dominates there.
    const TableCorner corners[] = {
        {-2.15, -6.85, 255, 0, 0},
        {2.15, -6.85, 0, 255, 0},
        {2.15, -11.15, 0, 0, 255},
        {-2.15, -11.15, 255, 255, 255},
    };
    const TablePoint beyondEdges[] = {{-2.4, -9.5}, {0, -6.6}};
    expectTableTopInEveryFrame(corners, beyondEdges);
}

TEST_F(FrameTest, BallIsDrawnWhereverBallPositionIs) {
    // In the open, and inside the table volume (nothing keeps it out).
    const ClothVector places[] = {{0, -5, -25}, {3, -3, -25}, {-4, 2, -25}, {-1.5f, -2, -9}};
    for (const ClothVector& place : places) {
        ballPosition = place;
        renderFrame();
        SCOPED_TRACE(::testing::Message()
                     << "ball at " << place.x << ", " << place.y << ", " << place.z);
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
        // clang-format off
        {"from the start camera", {0, 0, {0, 0, 0}}, {0, 0, 0}},
        {"turned round, from behind the ball", {0, 180, {-3, 0, 30}}, {3, 0, -30}},
        {"looking straight down on it", {90, 0, {-3, -10, 18}}, {3, 10, -18}},
        // clang-format on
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
        const Rgb lit = pixelOf(ball.x + 0.9 * litSide[0], ball.y + 0.9 * litSide[1],
                                ball.z + 0.9 * litSide[2]);
        const Rgb dark = pixelOf(ball.x + 0.9 * darkSide[0], ball.y + 0.9 * darkSide[1],
                                 ball.z + 0.9 * darkSide[2]);
        EXPECT_GT(lit.r, 80) << view.what;
        EXPECT_LT(dark.r, 30) << view.what;
        EXPECT_FALSE(isBlack(dark)) << view.what << ": the ball must still be there";
    }
}

}  // namespace
