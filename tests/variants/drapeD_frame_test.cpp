// drapeD's frame on real GL: unlit, the ball where the keys put it, the table
// top with its four corner colours, the white cloth.

#include "cloth/ball.h"
#include "frame_fixture.h"

namespace {

class DrapeDFrame : public VariantFrameTest {
protected:
    void SetUp() override {
        VariantFrameTest::SetUp();
        ballPosition = {0, 0, 0};
    }
    void TearDown() override {
        ballPosition = {0, 0, 0};
        VariantFrameTest::TearDown();
    }

    static void liftClothOutOfSight() {
        pinEnabled = false;
        for (int r = 0; r < gridSize; ++r) {
            for (int c = 0; c < gridSize; ++c) {
                clothGrid[r][c].position.y += 100;
                nextGrid[r][c].position.y += 100;
            }
        }
    }
};

TEST_F(DrapeDFrame, SceneIsUnlit) {
    expectUnlitLight();
}

TEST_F(DrapeDFrame, FrameLeavesOutlinesRedAndTheMarkerCubeTranslation) {
    const CameraPose poses[] = {{0, 0, {0, 0, 0}}, {30, -45, {1, 2, 3}}};
    for (const CameraPose& pose : poses) {
        placeCamera(pose);
        for (int frame = 0; frame < 2; ++frame) {
            SCOPED_TRACE(::testing::Message() << "pitch " << pose.pitch << " frame " << frame);
            renderFrame();
            expectStateLeftByFrame(GL_LINE, GL_LINE, -12 * spacing);
        }
    }
}

// Unlit, the ball shows in its plain red wherever the keys put it.
TEST_F(DrapeDFrame, BallIsSolidRedAtItsPosition) {
    liftClothOutOfSight();
    const ClothVector places[] = {{0, 0, -5}, {1.5f, -0.5f, -6}};
    for (const ClothVector& place : places) {
        ballPosition = place;
        renderFrame();
        EXPECT_TRUE(colourIs(pixelOf(place.x, place.y, place.z + 0.9), 255, 0, 0));
        EXPECT_TRUE(isBlack(pixelOf(place.x + 1.2, place.y, place.z + 0.5)));
    }
}

// Looking straight down on the table from 4 above its centre.
TEST_F(DrapeDFrame, TableTopCornersCarryTheirFourColours) {
    liftClothOutOfSight();
    ballPosition = {0, 100, 0};
    placeCamera({90, 0, {0, -4, 5}});
    struct Corner {
        double x, z;
        int r, g, b;
    };
    const Corner corners[] = {
        {-1.15, -3.85, 255, 0, 0},
        {1.15, -3.85, 0, 255, 0},
        {1.15, -6.15, 0, 0, 255},
        {-1.15, -6.15, 255, 255, 255},
    };
    for (int frame = 0; frame < 2; ++frame) {
        renderFrame();
        for (const Corner& c : corners) {
            SCOPED_TRACE(::testing::Message() << "frame " << frame << " corner " << c.x << ", " << c.z);
            const Rgb seen = pixelOf(c.x, 0, c.z);
            EXPECT_NEAR(seen.r, c.r, 24);
            EXPECT_NEAR(seen.g, c.g, 24);
            EXPECT_NEAR(seen.b, c.b, 24);
        }
        EXPECT_TRUE(isBlack(pixelOf(-1.35, 0, -5)));
        EXPECT_TRUE(isBlack(pixelOf(0, 0, -3.65)));
    }
}

// The cloth is drawn where it is simulated, in white lines.
TEST_F(DrapeDFrame, ClothIsDrawnWhereItIs) {
    placeCamera({90, 0, {0, -8, 5.1f}});
    renderFrame();
    for (const GridIndex node : {GridIndex{12, 12}, GridIndex{3, 20}, GridIndex{20, 3}}) {
        const ClothVector p = clothGrid[node.row][node.column].position;
        SCOPED_TRACE(::testing::Message() << "node " << node.row << ", " << node.column);
        EXPECT_TRUE(colourNear(p.x, p.y, p.z, 1, 255, 255, 255));
    }
}

}  // namespace
