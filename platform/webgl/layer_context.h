#pragma once
// The layer's state for one GL context: everything GL 1.1 keeps per context
// that GLES2 does not keep for it, the drawing not yet sent, the display
// lists and the list being compiled, and the device that draws.

#include <GL/gl.h>

#include <cstdint>
#include <memory>

#include "platform/webgl/display_lists.h"
#include "platform/webgl/draw_batch.h"
#include "platform/webgl/drawing_device.h"
#include "platform/webgl/vertex_pipeline.h"

struct GlLayerContext {
    explicit GlLayerContext(std::unique_ptr<DrawingDevice> drawingDevice)
        : device(std::move(drawingDevice)) {
        // GL starts with the depth test off.
        batch.allowSameColourReordering(true);
    }

    DrawBatch batch;
    VertexPipeline pipeline{batch};
    DisplayLists lists;
    std::unique_ptr<DrawingDevice> device;

    // The depth test as GL 1.1 sets it, which decides what order the batch
    // must keep (draw_batch.h).
    bool depthTest = false;
    unsigned depthFunction = GL_LESS;

    // The first error since glGetError last read it, as GL keeps it.
    unsigned error = GL_NO_ERROR;

    // Between glNewList and glEndList: the list's name, whether its commands
    // are executed as well (GL_COMPILE_AND_EXECUTE), and what it holds so far.
    bool compiling = false;
    std::uint32_t compilingName = 0;
    bool executeWhileCompiling = false;
    DisplayList compiled;

    // How deep glCallList is nested in lists being executed.
    int listNesting = 0;
};

// The context the GL calls act on; null when there is none.
GlLayerContext* currentGlLayerContext();

// A layer context drawing into `device`, made current: the tests of the
// pipeline give it a recorder in place of the GPU.
GlLayerContext* createGlLayerContextDrawingInto(std::unique_ptr<DrawingDevice> device);
