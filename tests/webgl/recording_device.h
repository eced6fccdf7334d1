#pragma once
// A drawing device that keeps everything the layer sends it, in place of the
// GPU: each batch drawn (its vertices and runs), and each pass-through call
// as one line of text in the order it came, so that tests can see what was
// drawn, how, and what was flushed before what.

#include <memory>
#include <string>
#include <vector>

#include "platform/webgl/drawing_device.h"
#include "platform/webgl/layer_context.h"

struct RecordedBatch {
    std::vector<BatchVertex> vertices;
    std::vector<DrawRun> runs;
};

class RecordingDevice final : public DrawingDevice {
public:
    void draw(const DrawBatch& batch) override {
        batches.push_back({batch.vertices(), batch.runs()});
        calls.push_back("draw");
    }
    void setViewport(int x, int y, int width, int height) override {
        calls.push_back("viewport " + std::to_string(x) + " " + std::to_string(y) + " " +
                        std::to_string(width) + " " + std::to_string(height));
    }
    void setClearColour(float, float, float, float) override { calls.push_back("clear colour"); }
    void setClearDepth(float depth) override {
        calls.push_back("clear depth " + std::to_string(depth));
    }
    void clear(unsigned mask) override { calls.push_back("clear " + std::to_string(mask)); }
    void setDepthTest(bool on) override {
        calls.push_back(on ? "depth test on" : "depth test off");
    }
    void setDepthFunction(unsigned function) override {
        calls.push_back("depth function " + std::to_string(function));
    }
    void flush() override { calls.push_back("flush"); }
    void finish() override { calls.push_back("finish"); }
    unsigned takeError() override { return 0; }

    std::vector<RecordedBatch> batches;
    std::vector<std::string> calls;
};

// A layer context drawing into a new recording device, made current.
inline GlLayerContext* openRecordingContext(RecordingDevice*& device) {
    auto owned = std::make_unique<RecordingDevice>();
    device = owned.get();
    return createGlLayerContextDrawingInto(std::move(owned));
}
