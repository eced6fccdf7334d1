#pragma once
// What the layer has drawn and not yet sent to the GPU: triangles and lines
// in clip coordinates with their final colours, in the order they were
// drawn. Consecutive primitives of one kind share a run, and each run
// becomes one draw call; a change of kind starts a new run, so that lines
// and triangles reach the GPU in the order they were issued (with the depth
// test's GL_LEQUAL, the later of two fragments at the same depth wins).
//
// The storage grows to the largest batch seen and is then reused: clearing
// keeps it, so drawing a frame like the last one allocates nothing.

#include <cstddef>
#include <vector>

#include "platform/webgl/fixed_lighting.h"
#include "platform/webgl/matrix4.h"

// One vertex as the GPU receives it.
struct BatchVertex {
    Vector4 position;  // clip coordinates
    Colour colour;
};

enum class PrimitiveKind { triangles, lines };

struct DrawRun {
    PrimitiveKind kind;
    int first;  // index of the run's first vertex
    int count;  // vertices in the run: 3 a triangle, 2 a line
};

class DrawBatch {
public:
    void addTriangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c);
    void addLine(const BatchVertex& a, const BatchVertex& b);
    void clear();
    bool empty() const { return vertices_.empty(); }

    const std::vector<BatchVertex>& vertices() const { return vertices_; }
    const std::vector<DrawRun>& runs() const { return runs_; }

private:
    // The run that the next primitive of `kind` goes into.
    DrawRun& runFor(PrimitiveKind kind);

    std::vector<BatchVertex> vertices_;
    std::vector<DrawRun> runs_;
};
