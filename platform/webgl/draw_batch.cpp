#include "platform/webgl/draw_batch.h"

namespace {

bool sameColour(const Colour& a, const Colour& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool oneColour(const BatchVertex* vertices, int count) {
    for (int i = 1; i < count; ++i) {
        if (!sameColour(vertices[i].colour, vertices[0].colour)) return false;
    }
    return true;
}

// Element by element: a primitive is two or three vertices.
void append(std::vector<BatchVertex>& to, const BatchVertex* vertices, int count) {
    for (int i = 0; i < count; ++i) to.push_back(vertices[i]);
}

}  // namespace

void DrawBatch::addTriangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c) {
    const BatchVertex triangle[3] = {a, b, c};
    add(PrimitiveKind::triangles, triangle, 3);
}

void DrawBatch::addLine(const BatchVertex& a, const BatchVertex& b) {
    const BatchVertex line[2] = {a, b};
    add(PrimitiveKind::lines, line, 2);
}

void DrawBatch::add(PrimitiveKind kind, const BatchVertex* vertices, int count) {
    const bool single = oneColour(vertices, count);
    const Colour& colour = vertices[0].colour;
    if (open_ && lastKind_ == kind) {
        const bool stillOneColour = lastOneColour_ && single && sameColour(colour, lastColour_);
        if (!last_.empty() && !stillOneColour) {
            // No primitive can go ahead of it any more: it joins the others.
            openFirst_ = vertices_.size();
            append(vertices_, last_.data(), static_cast<int>(last_.size()));
            last_.clear();
        }
        lastOneColour_ = stillOneColour;
        append(last_.empty() ? vertices_ : last_, vertices, count);
        return;
    }
    // The run before the open one is of this kind (runs alternate): join it,
    // ahead of the open run, where that cannot change a pixel.
    if (open_ && !last_.empty() && reorderingAllowed_ && single &&
        sameColour(colour, lastColour_) && !runs_.empty() && runs_.back().kind == kind) {
        append(vertices_, vertices, count);
        runs_.back().count += count;
        return;
    }
    close();
    open_ = true;
    lastKind_ = kind;
    lastOneColour_ = single;
    lastColour_ = colour;
    openFirst_ = vertices_.size();
    append(single && reorderingAllowed_ ? last_ : vertices_, vertices, count);
}

void DrawBatch::close() {
    if (!open_) return;
    if (!last_.empty()) {
        openFirst_ = vertices_.size();
        append(vertices_, last_.data(), static_cast<int>(last_.size()));
        last_.clear();
    }
    runs_.push_back(
        {lastKind_, static_cast<int>(openFirst_), static_cast<int>(vertices_.size() - openFirst_)});
    open_ = false;
}

void DrawBatch::clear() {
    vertices_.clear();
    runs_.clear();
    last_.clear();
    open_ = false;
}
