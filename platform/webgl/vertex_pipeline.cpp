/*
 * Runs GL 1.1's vertex stage on the CPU and hands finished polygons to the polygon stage. The
 * matrix calls act on whichever stack matrixMode_ selects, and any change marks the cached
 * projection · modelview and normal matrix stale. processVertex rebuilds them lazily. vertex()
 * transforms and lights each vertex, then collects it in pending_ by primitive type. Each
 * completed polygon goes through emitPolygon into output_.
 */
#include "platform/webgl/vertex_pipeline.h"

#include <algorithm>

namespace {

// Unlit vertices take the current colour with each channel clamped, e.g. (1.5, -0.2, 0.5, 1)
// becomes (1, 0, 0.5, 1).
Colour clamped(const Colour& c) {
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
            std::clamp(c.a, 0.0f, 1.0f)};
}

bool isPolygonMode(unsigned mode) { return mode == GL_FILL || mode == GL_LINE; }

}  // namespace

unsigned VertexPipeline::setMatrixMode(unsigned mode) {
    if (mode != GL_MODELVIEW && mode != GL_PROJECTION) return GL_INVALID_ENUM;
    matrixMode_ = mode;
    return GL_NO_ERROR;
}

void VertexPipeline::loadIdentity() {
    currentStack().top() = identityMatrix();
    matricesChanged();
}

void VertexPipeline::multiply(const Matrix4& m) {
    Matrix4& top = currentStack().top();
    // Multiplying on the right makes m act on vertices before the matrix already there.
    top = top * m;
    matricesChanged();
}

unsigned VertexPipeline::pushMatrix() {
    // The copy pushed is the matrix already in use: nothing derived changes.
    return currentStack().push() ? GL_NO_ERROR : GL_STACK_OVERFLOW;
}

unsigned VertexPipeline::popMatrix() {
    // The top matrix changes on a pop, so the derived matrices must be rebuilt.
    if (!currentStack().pop()) return GL_STACK_UNDERFLOW;
    matricesChanged();
    return GL_NO_ERROR;
}

unsigned VertexPipeline::setLight0Parameter(unsigned name, const float* v) {
    switch (name) {
    case GL_AMBIENT: light0_.ambient = {v[0], v[1], v[2], v[3]}; return GL_NO_ERROR;
    case GL_DIFFUSE: light0_.diffuse = {v[0], v[1], v[2], v[3]}; return GL_NO_ERROR;
    case GL_SPECULAR: light0_.specular = {v[0], v[1], v[2], v[3]}; return GL_NO_ERROR;
    case GL_POSITION:
        // The position is fixed in eye space when the call is made; later modelview changes do not
        // move the light.
        light0_.eyePosition = transformPoint(modelview_.top(), {v[0], v[1], v[2], v[3]});
        return GL_NO_ERROR;
    default: return GL_INVALID_ENUM;
    }
}

unsigned VertexPipeline::setPolygonMode(unsigned face, unsigned mode) {
    // The mode is checked before the face, so a bad mode is refused whatever the face.
    if (!isPolygonMode(mode)) return GL_INVALID_ENUM;
    switch (face) {
    case GL_FRONT: modes_.front = mode; return GL_NO_ERROR;
    case GL_BACK: modes_.back = mode; return GL_NO_ERROR;
    case GL_FRONT_AND_BACK: modes_ = {mode, mode}; return GL_NO_ERROR;
    default: return GL_INVALID_ENUM;
    }
}

unsigned VertexPipeline::setShadeModel(unsigned model) {
    if (model != GL_SMOOTH && model != GL_FLAT) return GL_INVALID_ENUM;
    shadeModel_ = model;
    return GL_NO_ERROR;
}

unsigned VertexPipeline::begin(unsigned mode) {
    switch (mode) {
    case GL_TRIANGLES:
    case GL_TRIANGLE_STRIP:
    case GL_TRIANGLE_FAN:
    case GL_QUADS:
    case GL_QUAD_STRIP: break;
    default: return GL_INVALID_ENUM;
    }
    // The mode is checked first, so an unknown mode inside a primitive reports GL_INVALID_ENUM,
    // not GL_INVALID_OPERATION.
    if (inside_) return GL_INVALID_OPERATION;
    inside_ = true;
    primitive_ = mode;
    pendingCount_ = 0;
    oddTriangle_ = false;
    return GL_NO_ERROR;
}

unsigned VertexPipeline::end() {
    if (!inside_) return GL_INVALID_OPERATION;
    inside_ = false;
    // Vertices still pending are dropped, so an incomplete polygon draws nothing.
    pendingCount_ = 0;
    return GL_NO_ERROR;
}

ClipVertex VertexPipeline::processVertex(float x, float y, float z) {
    if (!derivedValid_) {
        // Projection on the left: the modelview applies first.
        modelviewProjection_ = projection_.top() * modelview_.top();
        normalMatrix_ = normalMatrix(modelview_.top());
        derivedValid_ = true;
    }
    const Vector4 object{x, y, z, 1};
    ClipVertex v;
    v.position = transformPoint(modelviewProjection_, object);
    if (lighting_) {
        // Lighting works in eye space: the vertex through the modelview and the current normal
        // through the normal matrix; a null light leaves only the material's and the scene's
        // ambient terms.
        v.colour = litColour(transformPoint(modelview_.top(), object),
                             transformVector(normalMatrix_, normal_),
                             light0On_ ? &light0_ : nullptr, defaultMaterial, defaultSceneAmbient);
    } else {
        v.colour = clamped(colour_);
    }
    return v;
}

void VertexPipeline::emitPolygon(const ClipVertex* vertices, int count, int provoking) {
    // Every vertex copies the provoking vertex's colour while keeping its own position.
    if (shadeModel_ == GL_FLAT) {
        ClipVertex flat[maxPolygonVertices];
        for (int i = 0; i < count; ++i)
            flat[i] = {vertices[i].position, vertices[provoking].colour};
        drawPolygon(flat, count, modes_, output_);
        return;
    }
    drawPolygon(vertices, count, modes_, output_);
}

void VertexPipeline::vertex(float x, float y, float z) {
    if (!inside_) return;
    const ClipVertex v = processVertex(x, y, z);
    ClipVertex* p = pending_;
    switch (primitive_) {
    case GL_TRIANGLES:
    case GL_QUADS: {
        const int corners = primitive_ == GL_TRIANGLES ? 3 : 4;
        p[pendingCount_++] = v;
        if (pendingCount_ == corners) {
            // The last vertex (index corners - 1) provokes the colour.
            emitPolygon(p, corners, corners - 1);
            pendingCount_ = 0;
        }
        break;
    }
    case GL_TRIANGLE_STRIP: {
        if (pendingCount_ < 2) {
            p[pendingCount_++] = v;
            break;
        }
        // Every other triangle turns its first two vertices round, so that
        // all of a strip's triangles run the same way.
        const ClipVertex triangle[3] = {oddTriangle_ ? p[1] : p[0], oddTriangle_ ? p[0] : p[1], v};
        // E.g. v0..v3 give (v0, v1, v2) and then (v2, v1, v3).
        emitPolygon(triangle, 3, 2);
        p[0] = p[1];
        p[1] = v;
        oddTriangle_ = !oddTriangle_;
        break;
    }
    case GL_TRIANGLE_FAN: {
        if (pendingCount_ < 2) {
            p[pendingCount_++] = v;
            break;
        }
        const ClipVertex triangle[3] = {p[0], p[1], v};
        emitPolygon(triangle, 3, 2);
        // p[0] stays the hub; only the last edge vertex moves on.
        p[1] = v;
        break;
    }
    case GL_QUAD_STRIP: {
        if (pendingCount_ < 3) {
            p[pendingCount_++] = v;
            break;
        }
        // Vertices 2i, 2i + 1, 2i + 3, 2i + 2 make quad i.
        const ClipVertex quad[4] = {p[0], p[1], v, p[2]};
        // E.g. v0..v5 give (v0, v1, v3, v2) and then (v2, v3, v5, v4), the newest vertex
        // provoking.
        emitPolygon(quad, 4, 2);
        p[0] = p[2];
        p[1] = v;
        // Keeping two vertices means the next quad needs two new vertices: the first fills p[2],
        // the second completes the quad.
        pendingCount_ = 2;
        break;
    }
    default: break;
    }
}
