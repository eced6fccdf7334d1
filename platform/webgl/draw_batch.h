#pragma once
// What the layer has drawn and not yet sent to the GPU: triangles and lines
// in clip coordinates with their final colours. Consecutive primitives of
// one kind share a run, and each run becomes one draw call.
//
// Lines and triangles reach the GPU in the order they were issued, with one
// exception that cannot change a pixel: a primitive of one colour may join
// the run before the last one, ahead of the last run, when every vertex of
// that last run has the very same colour and the depth test keeps the
// nearest fragment (or is off). Why it changes nothing: at any pixel, the
// depth buffer ends with the least depth whatever the order, and the colour
// buffer with the colour of the latest fragment at that depth (with
// GL_LESS, the earliest; with the test off, the latest of all). The two
// swapped primitives come after everything else drawn so far at their
// pixels and have the same colour, so whichever of them ends up on top, the
// pixel is the same. drapeC's curtain and markers are outlined on one side
// and filled on the other, in one colour each: merged this way they take a
// few draw calls a frame rather than a thousand, which a browser's WebGL
// feels. Lit or smoothly coloured drawing is never reordered.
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

    // Whether a primitive may join the run before the last one as above:
    // only while the depth test is off or keeps the nearest (or farthest)
    // fragment. Off until set.
    void allowSameColourReordering(bool allowed) { reorderingAllowed_ = allowed; }

    // Ends the run still open, so that vertices() and runs() hold all that
    // was added. Adding more afterwards starts new runs.
    void close();
    void clear();
    bool empty() const { return vertices_.empty() && last_.empty(); }
    std::size_t vertexCount() const { return vertices_.size() + last_.size(); }

    // After close(): every vertex, and the runs that draw them in order.
    const std::vector<BatchVertex>& vertices() const { return vertices_; }
    const std::vector<DrawRun>& runs() const { return runs_; }

private:
    void add(PrimitiveKind kind, const BatchVertex* vertices, int count);

    // The runs ended so far, their vertices in drawing order, and the open
    // run's too unless it is held apart. The last ended run can still take
    // a primitive ahead of the open run.
    std::vector<BatchVertex> vertices_;
    std::vector<DrawRun> runs_;

    // The open run: its kind, whether all its vertices have one colour
    // (lastColour_), and where its vertices are. A run of one colour, which
    // a primitive may yet be put ahead of, is held apart in last_ until it
    // ends; any other run goes straight on at the end of vertices_, from
    // openFirst_, so that lit or smoothly coloured drawing is copied once.
    bool open_ = false;
    PrimitiveKind lastKind_ = PrimitiveKind::triangles;
    bool lastOneColour_ = false;
    Colour lastColour_{};
    std::vector<BatchVertex> last_;
    std::size_t openFirst_ = 0;

    bool reorderingAllowed_ = false;
};
