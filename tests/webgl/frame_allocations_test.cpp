// Frames drawn through the GL layer allocate nothing once under way: the
// batch and the lists have grown to what a frame needs, and the vertices of
// every later frame reuse them. Every heap allocation of the process is
// counted; the drawing goes to a device that only looks at it, so that what
// is counted is the program's frame and the layer, not a GPU driver.
// Compiled once per program, in the build without sanitizers.

#include <gtest/gtest.h>

#include <memory>

#include "cloth/random.h"
#include "platform/webgl/gl_layer.h"
#include "platform/webgl/layer_context.h"
#include "render/render_frame.h"
#include "render/scene_setup.h"
#include "render/shapes.h"
#include "shell/viewport.h"
#include "tests/support/allocation_counter.h"

namespace {

class CountingDevice final : public DrawingDevice {
public:
    void draw(const DrawBatch& batch) override {
        vertices += static_cast<long>(batch.vertices().size());
    }
    void setViewport(int, int, int, int) override {}
    void setClearColour(float, float, float, float) override {}
    void setClearDepth(float) override {}
    void clear(unsigned) override {}
    void setDepthTest(bool) override {}
    void setDepthFunction(unsigned) override {}
    void flush() override {}
    void finish() override {}
    unsigned takeError() override { return 0; }

    long vertices = 0;
};

void drawFrames(int count) {
    for (int frame = 0; frame < count; ++frame) {
        renderFrame();
        // As a platform does before presenting each frame.
        flushGlLayer();
    }
}

TEST(FrameAllocations, FramesAllocateNothingOnceUnderWay) {
    auto owned = std::make_unique<CountingDevice>();
    CountingDevice* device = owned.get();
    GlLayerContext* context = createGlLayerContextDrawingInto(std::move(owned));
    fixRandomSeed(7);
    resizeViewport(640, 480);
    initScene();
    // The first frames record the shapes' lists and grow the batch.
    drawFrames(100);
    const long before = allocationsSoFar();
    device->vertices = 0;
    drawFrames(100);
    EXPECT_EQ(allocationsSoFar() - before, 0);
    // Thousands of vertices a frame went through.
    EXPECT_GT(device->vertices, 100 * 1000);
    forgetShapeCache();
    destroyGlLayerContext(context);
}

}  // namespace
