#pragma once
// A layer context over a recording device, current for each test, so that
// the GL calls of a test can be followed to what they draw without a GPU.

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/webgl/gl_commands.h"
#include "platform/webgl/gl_layer.h"
#include "tests/webgl/recording_device.h"

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override { context = openRecordingContext(device); }
    void TearDown() override { destroyGlLayerContext(context); }

    // Everything drawn since the last call: the batch flushed, then the
    // vertices of every batch the device received, in order.
    std::vector<BatchVertex> drawnVertices() { return drawn(&RecordedBatch::vertices); }

    // The runs drawn since the last call, as their kinds and vertex counts.
    std::vector<DrawRun> drawnRuns() { return drawn(&RecordedBatch::runs); }

    GlLayerContext* context = nullptr;
    RecordingDevice* device = nullptr;

private:
    template <typename Item>
    std::vector<Item> drawn(std::vector<Item> RecordedBatch::*part) {
        flushGlLayer();
        std::vector<Item> all;
        for (const RecordedBatch& batch : device->batches) {
            all.insert(all.end(), (batch.*part).begin(), (batch.*part).end());
        }
        device->batches.clear();
        return all;
    }
};

// The four corners of a square in z = 0, counter-clockwise seen from +z.
inline void sendSquare(float left, float bottom, float size) {
    glVertex3f(left, bottom, 0);
    glVertex3f(left + size, bottom, 0);
    glVertex3f(left + size, bottom + size, 0);
    glVertex3f(left, bottom + size, 0);
}

// The same corners clockwise.
inline void sendSquareClockwise(float left, float bottom, float size) {
    glVertex3f(left, bottom, 0);
    glVertex3f(left, bottom + size, 0);
    glVertex3f(left + size, bottom + size, 0);
    glVertex3f(left + size, bottom, 0);
}

inline ::testing::AssertionResult colourIs(const Colour& c, float r, float g, float b) {
    const float tolerance = 1e-6f;
    if (std::fabs(c.r - r) <= tolerance && std::fabs(c.g - g) <= tolerance &&
        std::fabs(c.b - b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "colour (" << c.r << ", " << c.g << ", " << c.b
                                         << "), expected (" << r << ", " << g << ", " << b << ")";
}
