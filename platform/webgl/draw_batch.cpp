#include "platform/webgl/draw_batch.h"

DrawRun& DrawBatch::runFor(PrimitiveKind kind) {
    if (runs_.empty() || runs_.back().kind != kind) {
        runs_.push_back({kind, static_cast<int>(vertices_.size()), 0});
    }
    return runs_.back();
}

void DrawBatch::addTriangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c) {
    runFor(PrimitiveKind::triangles).count += 3;
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
}

void DrawBatch::addLine(const BatchVertex& a, const BatchVertex& b) {
    runFor(PrimitiveKind::lines).count += 2;
    vertices_.push_back(a);
    vertices_.push_back(b);
}

void DrawBatch::clear() {
    vertices_.clear();
    runs_.clear();
}
