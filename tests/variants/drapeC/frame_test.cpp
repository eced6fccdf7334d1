// drapeC's frame on real GL: unlit, front faces outlined and back faces
// filled, a red cube on every node and the red marker cube.

#include "tests/render/frame_fixture.h"

namespace {

using DrapeCFrame = ProgramFrameTest;

TEST_F(DrapeCFrame, InitSceneOutlinesFrontFaces) {
    GLint polygonMode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    EXPECT_EQ(polygonMode[0], GL_LINE);
    EXPECT_EQ(polygonMode[1], GL_FILL);
}

TEST_F(DrapeCFrame, FrameLeavesFrontOutlinesBackFillRed) {
    expectStateLeftByEveryFrame({{0, 0, {0, 0, 0}}, {-20, 70, {1, -1, 2}}},
                                {GL_LINE, GL_FILL, -7 * spacing, false});
}

// The sheet's quads wind counter-clockwise seen from +z: from the start
// camera their fronts face the eye and show as outlines; from behind the
// sheet their backs show filled white.
TEST_F(DrapeCFrame, ClothShowsOutlinesInFrontAndFillBehind) {
    struct View {
        CameraPose pose;
        bool filled;
    };
    const View views[] = {{{0, 0, {0, 0, 0}}, false}, {{0, 180, {0, 0, 6}}, true}};
    for (const View& view : views) {
        SCOPED_TRACE(::testing::Message() << "yaw " << view.pose.yaw);
        ASSERT_TRUE(initScene());
        placeCamera(view.pose);
        renderFrame();
        // The middle of a cell, away from every line and marker.
        const ClothVector p = clothGrid[5][7].position;
        const Rgb cell = pixelOf(p.x + 0.1, p.y - 7.0 + 0.1, p.z);
        if (view.filled) {
            EXPECT_TRUE(colourIs(cell, 255, 255, 255));
        } else {
            EXPECT_TRUE(isBlack(cell));
        }
        EXPECT_TRUE(colourNear(p.x, p.y + 0.1 - 7.0, p.z, 1, 255, 255, 255));
    }
}

// One red cube of side 0.06 at the drawn place of each of the 256 nodes:
// just off the node, clear of the cloth's lines, the cube's filled far face shows.
TEST_F(DrapeCFrame, EveryNodeCarriesARedMarker) {
    placeCamera({0, 0, {0, 0, -2}});  // back far enough to see the whole sheet
    renderFrame();
    int marked = 0;
    for (int r = 0; r < gridSize; ++r) {
        for (int c = 0; c < gridSize; ++c) {
            const ClothVector p = clothGrid[r][c].position;
            const bool red = colourIs(pixelOf(p.x + 0.015, p.y - 7.0 + 0.015, p.z), 255, 0, 0);
            EXPECT_TRUE(red) << "node " << r << ", " << c;
            marked += red;
        }
    }
    EXPECT_EQ(marked, 256);
    // And nothing red between markers.
    const ClothVector p = clothGrid[5][7].position;
    EXPECT_FALSE(colourIs(pixelOf(p.x + 0.1, p.y - 7.0 + 0.1, p.z), 255, 0, 0));
}

// The marker cube is drawn white and then red at the same place; the red
// covers the white.
TEST_F(DrapeCFrame, MarkerCubeShowsRed) {
    placeCamera({0, 0, {0, 1.4f, -3}});
    for (int frame = 0; frame < 2; ++frame) {
        renderFrame();
        EXPECT_TRUE(colourIs(pixelOf(0, -1.4, 0), 255, 0, 0)) << "frame " << frame;
        EXPECT_TRUE(colourIs(pixelOf(0.1, -1.3, 0), 255, 0, 0)) << "frame " << frame;
    }
}

}  // namespace
