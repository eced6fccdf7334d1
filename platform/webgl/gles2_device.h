#pragma once
// The layer's drawing on the GPU, through OpenGL ES 2.0: one shader program
// that takes clip coordinates and colours as they are, one vertex buffer
// refilled for every batch, and GL 1.1's viewport, clear and depth state
// passed through.

#include <memory>
#include <string>

#include "platform/webgl/drawing_device.h"
#include "platform/webgl/gles_proc_address.h"

// The device for the GLES2 context now current; null, with `error` saying
// why, when a function is missing or the shader program does not build.
// Deleting it releases its program and buffer: its context must be current.
std::unique_ptr<DrawingDevice> makeGles2Device(GlesProcAddress lookup, std::string& error);
