#pragma once
// Every GL command of the layer goes through here: compiled into the list
// under construction, executed, or both, as GL's display-list mode says; and
// executed again, untraced, whenever a list holding it is called. The
// commands GL never compiles (the list calls themselves, glGetError,
// glFlush, glFinish) are here too, since they act on the same state.

#include <cstdint>

#include "platform/webgl/gl_command.h"
#include "platform/webgl/layer_context.h"

// Records GL's error, unless one is already waiting for glGetError.
void recordError(GlLayerContext& context, unsigned error);

// A command as the program issues it.
void submit(GlLayerContext& context, const GlCommand& command);
// glMultMatrix's command, whose matrix a list keeps beside its commands.
void submitMultiply(GlLayerContext& context, const Matrix4& matrix);

// Sends the drawing gathered so far to the device.
void flushBatch(GlLayerContext& context);

// glGenLists, glDeleteLists, glNewList, glEndList.
std::uint32_t generateLists(GlLayerContext& context, std::int32_t range);
void deleteLists(GlLayerContext& context, std::uint32_t first, std::int32_t range);
void newList(GlLayerContext& context, std::uint32_t name, unsigned mode);
void endList(GlLayerContext& context);

// glGetError: the layer's own error first, then the device's. Between
// glBegin and glEnd it records GL_INVALID_OPERATION and returns no error.
unsigned takeError(GlLayerContext& context);
// glFlush and glFinish: the batch to the device, then the device's own.
void flushDevice(GlLayerContext& context, bool waitForIt);
