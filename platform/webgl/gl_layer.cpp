/*
 * Keeps one current layer context in a file-level pointer, which the GL calls read through
 * currentGlLayerContext; making a context also makes it current, replacing any earlier one without
 * deleting it.
 */
#include "platform/webgl/gl_layer.h"

#include "platform/webgl/gl_commands.h"
#include "platform/webgl/gles2_device.h"
#include "platform/webgl/layer_context.h"

namespace {
GlLayerContext* current = nullptr;
}  // namespace

GlLayerContext* currentGlLayerContext() { return current; }

GlLayerContext* createGlLayerContextDrawingInto(std::unique_ptr<DrawingDevice> device) {
    current = new GlLayerContext(std::move(device));
    return current;
}

GlLayerContext* createGlLayerContext(GlesProcAddress lookup, std::string& error) {
    std::unique_ptr<DrawingDevice> device = makeGles2Device(lookup, error);
    // A device that cannot be made leaves the current context unchanged.
    if (device == nullptr) return nullptr;
    return createGlLayerContextDrawingInto(std::move(device));
}

void makeGlLayerContextCurrent(GlLayerContext* context) { current = context; }

void destroyGlLayerContext(GlLayerContext* context) {
    // Cleared before deleting, so later GL calls find no context rather than a freed one.
    if (context == current) current = nullptr;
    // Drawing not yet sent goes with the context, as it would on GL.
    delete context;
}

void flushGlLayer() {
    if (current != nullptr) flushBatch(*current);
}
