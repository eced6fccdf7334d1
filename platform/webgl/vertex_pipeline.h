#pragma once
// GL 1.1's fixed-function vertex processing, on the CPU: the current colour
// and normal, the modelview and projection stacks, one light with GL's
// lighting equation, the shade model and the polygon modes, and the
// assembly of glBegin/glEnd's vertices into polygons. Each vertex is
// transformed to clip coordinates and lit (or given the current colour) when
// glVertex names it, and each polygon goes through the polygon stage into the
// draw batch as soon as its last vertex is there.
//
// Plain C++ over plain numbers: no GL context is needed, so the whole
// pipeline can be tested by reading the batch it fills. Methods that GL can
// refuse return GL's error code (GL_NO_ERROR when done) and change nothing
// when they refuse.

#include <GL/gl.h>

#include "platform/webgl/draw_batch.h"
#include "platform/webgl/fixed_lighting.h"
#include "platform/webgl/matrix_stack.h"
#include "platform/webgl/polygon_stage.h"

class VertexPipeline {
public:
    explicit VertexPipeline(DrawBatch& output) : output_(output) {}
    VertexPipeline(const VertexPipeline&) = delete;
    VertexPipeline& operator=(const VertexPipeline&) = delete;

    // The current colour and normal: kept until changed, inside glBegin/glEnd
    // or outside it, and taken by every vertex.
    void setColour(const Colour& colour) { colour_ = colour; }
    void setNormal(const Vector3& normal) { normal_ = normal; }
    const Colour& currentColour() const { return colour_; }
    const Vector3& currentNormal() const { return normal_; }

    // GL_MODELVIEW or GL_PROJECTION: the stack the matrix calls act on.
    unsigned setMatrixMode(unsigned mode);
    unsigned matrixMode() const { return matrixMode_; }
    void loadIdentity();
    // The current matrix becomes current · m.
    void multiply(const Matrix4& m);
    unsigned pushMatrix();
    unsigned popMatrix();
    const Matrix4& modelview() const { return modelview_.top(); }
    const Matrix4& projection() const { return projection_.top(); }
    int modelviewDepth() const { return modelview_.depth(); }
    int projectionDepth() const { return projection_.depth(); }

    // GL_LIGHTING and GL_LIGHT0.
    void setLighting(bool on) { lighting_ = on; }
    void setLight0(bool on) { light0On_ = on; }
    bool lighting() const { return lighting_; }
    bool light0On() const { return light0On_; }
    // Light 0's GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR (4 values each) or
    // GL_POSITION (4 values, transformed by the current modelview matrix).
    unsigned setLight0Parameter(unsigned name, const float* values);
    const Light& light0() const { return light0_; }

    // GL_FRONT, GL_BACK or GL_FRONT_AND_BACK; GL_FILL or GL_LINE.
    unsigned setPolygonMode(unsigned face, unsigned mode);
    PolygonModes polygonModes() const { return modes_; }

    // GL_SMOOTH, or GL_FLAT: every vertex of a polygon then takes the colour
    // of the vertex that completed it, as GL 1.1 provokes it for the
    // primitives below.
    unsigned setShadeModel(unsigned model);
    unsigned shadeModel() const { return shadeModel_; }

    // glBegin with GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_QUADS
    // or GL_QUAD_STRIP; the other primitives are not part of this layer and
    // are refused as GL_INVALID_ENUM. A primitive left incomplete at glEnd
    // draws nothing.
    unsigned begin(unsigned mode);
    unsigned end();
    bool insidePrimitive() const { return inside_; }
    // A vertex outside glBegin/glEnd is not GL and is ignored.
    void vertex(float x, float y, float z);

private:
    MatrixStack& currentStack() { return matrixMode_ == GL_PROJECTION ? projection_ : modelview_; }
    void matricesChanged() { derivedValid_ = false; }
    ClipVertex processVertex(float x, float y, float z);
    // Sends one polygon on; `provoking` is the vertex whose colour a flat
    // polygon takes.
    void emitPolygon(const ClipVertex* vertices, int count, int provoking);

    DrawBatch& output_;
    Colour colour_{1, 1, 1, 1};
    Vector3 normal_{0, 0, 1};
    unsigned matrixMode_ = GL_MODELVIEW;
    MatrixStack modelview_;
    MatrixStack projection_;
    bool lighting_ = false;
    bool light0On_ = false;
    Light light0_ = defaultLight0();
    PolygonModes modes_{GL_FILL, GL_FILL};
    unsigned shadeModel_ = GL_SMOOTH;

    // projection · modelview and the normal matrix, worked out again at the
    // first vertex after either matrix changed.
    bool derivedValid_ = false;
    Matrix4 modelviewProjection_;
    Matrix3 normalMatrix_;

    bool inside_ = false;
    unsigned primitive_ = 0;
    // The vertices the primitive under way still needs: a whole quad, or the
    // ones a strip or fan shares with its next polygon.
    ClipVertex pending_[maxPolygonVertices];
    int pendingCount_ = 0;
    bool oddTriangle_ = false;
};
