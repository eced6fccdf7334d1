// drapeB's frame on real GL: unlit, the fixed sphere at (0, 0, -5), the cloth
// drawn 12 below where it is simulated.

#include "tests/render/frame_fixture.h"

namespace {

using DrapeBFrame = ProgramFrameTest;

TEST_F(DrapeBFrame, FrameLeavesOutlinesRedAndTheMarkerCubeTranslation) {
    expectStateLeftByEveryFrame({{0, 0, {0, 0, 0}}, {30, -45, {1, 2, 3}}},
                                {GL_LINE, GL_LINE, -12 * spacing, false});
}

// Seen from the start camera the sphere fills the middle of the picture in
// plain red; the room's edges and the sphere's rim mark its size.
TEST_F(DrapeBFrame, SphereIsSolidRedAtItsPlace) {
    for (int frame = 0; frame < 3; ++frame) {
        renderFrame();
        EXPECT_TRUE(colourIs(pixelOf(0, 0, -5), 255, 0, 0)) << "frame " << frame;
        EXPECT_TRUE(colourIs(pixelOf(0.9, 0, -4.6), 255, 0, 0));
        EXPECT_TRUE(isBlack(pixelOf(1.3, 0, -4.6)));
        EXPECT_TRUE(isBlack(pixelOf(0, 1.3, -4.6)));
    }
}

// From 10 above the drawn sheet, looking straight down: a white line passes
// near every drawn node, 12 below the simulated one, and the cell between
// lines shows the red sphere or nothing.
TEST_F(DrapeBFrame, ClothIsDrawnTwelveLower) {
    placeCamera({90, 0, {0, -10, 5.1f}});
    renderFrame();
    expectWhiteLinesThroughNodes(12.0);
    for (const GridIndex& node : sampleNodes) {
        const ClothVector p = clothGrid[node.row][node.column].position;
        SCOPED_TRACE(::testing::Message() << "node " << node.row << ", " << node.column);
        EXPECT_NEAR(p.y, 14.5, 0.001);
        const Rgb cell = pixelOf(p.x + 0.1, p.y - 12.0, p.z + 0.1);
        EXPECT_TRUE(isBlack(cell) || (cell.r == 255 && cell.g == 0 && cell.b == 0));
    }
    // The sphere shows red through the mesh.
    EXPECT_TRUE(colourNear(0.1, 0, -5.0, 3, 255, 0, 0));
}

}  // namespace
