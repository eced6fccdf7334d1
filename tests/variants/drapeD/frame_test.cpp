// drapeD's frame on real GL: unlit, the ball where the keys put it, the table
// top with its four corner colours, the white cloth.

#include "cloth/ball.h"
#include "tests/render/frame_fixture.h"

namespace {

class DrapeDFrame : public ProgramFrameTest {
protected:
    void SetUp() override {
        ProgramFrameTest::SetUp();
        ballPosition = {0, 0, 0};
    }
    void TearDown() override {
        ballPosition = {0, 0, 0};
        ProgramFrameTest::TearDown();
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

TEST_F(DrapeDFrame, FrameLeavesOutlinesRedAndTheMarkerCubeTranslation) {
    expectStateLeftByEveryFrame({{0, 0, {0, 0, 0}}, {30, -45, {1, 2, 3}}},
                                {GL_LINE, GL_LINE, -12 * spacing, false});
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
    const TableCorner corners[] = {
        {-1.15, -3.85, 255, 0, 0},
        {1.15, -3.85, 0, 255, 0},
        {1.15, -6.15, 0, 0, 255},
        {-1.15, -6.15, 255, 255, 255},
    };
    const TablePoint beyondEdges[] = {{-1.35, -5}, {0, -3.65}};
    expectTableTopInEveryFrame(corners, beyondEdges);
}

// The cloth is drawn where it is simulated, in white lines.
TEST_F(DrapeDFrame, ClothIsDrawnWhereItIs) {
    placeCamera({90, 0, {0, -8, 5.1f}});
    renderFrame();
    expectWhiteLinesThroughNodes(0.0);
}

}  // namespace
