#pragma once
// Where the layer's drawing goes: the GPU through OpenGL ES 2.0 in the
// programs (Gles2Device), or a recorder in the tests of the pipeline. The
// GL 1.1 state that GLES2 has as well (viewport, clearing, the depth test)
// passes straight through to it; everything else the layer keeps itself.

#include "platform/webgl/draw_batch.h"

class DrawingDevice {
public:
    virtual ~DrawingDevice() = default;

    // Draws the batch's runs in order, under the state set so far.
    virtual void draw(const DrawBatch& batch) = 0;

    virtual void setViewport(int x, int y, int width, int height) = 0;
    virtual void setClearColour(float r, float g, float b, float a) = 0;
    virtual void setClearDepth(float depth) = 0;
    // GL_COLOR_BUFFER_BIT, GL_DEPTH_BUFFER_BIT and GL_STENCIL_BUFFER_BIT.
    virtual void clear(unsigned mask) = 0;
    virtual void setDepthTest(bool on) = 0;
    virtual void setDepthFunction(unsigned function) = 0;

    virtual void flush() = 0;
    virtual void finish() = 0;
    // The device's own error since the last call (GL_NO_ERROR when none).
    virtual unsigned takeError() = 0;
};
