#pragma once
// The project's own GL 1.1 and GLU for the programs, over OpenGL ES 2.0: in
// a browser build WebGL 1, natively Mesa's GLES2 (for the tests). It defines
// the GL and GLU functions the programs call, with the declarations of
// <GL/gl.h> and <GL/glu.h> (and glFlush, glFinish and glGetError beside
// them), and keeps all of GL 1.1's state that GLES2 lacks itself: the
// matrices, the current colour and normal, the light, the polygon modes and
// the display lists. The vertices are transformed, lit and judged front or
// back facing on the CPU; the GPU gets clip coordinates and final colours,
// drawn by one trivial shader. What the programs do not use is refused with
// GL_INVALID_ENUM (points and lines as primitives, a second light, spots,
// textures, ...), so that nothing is drawn wrongly without a word.
//
// What a platform does for each GL context it makes:
//
//   1. Makes the GLES2 (WebGL) context current, then calls
//      createGlLayerContext once, with eglGetProcAddress natively or
//      webglProcAddress in a browser build (gles_proc_address.h). The
//      layer's state for that context starts as GL's does, and is current
//      from then on.
//   2. Calls flushGlLayer before presenting each frame (eglSwapBuffers; in a
//      browser, before the frame callback returns) and before reading pixels
//      through GLES2: the layer gathers drawing into batches and sends them
//      only when it must.
//   3. Before deleting the context, while it is still current, calls
//      destroyGlLayerContext. The shell forgets its shape cache first, while
//      the lists are still there to delete.
//
// A platform that switches between several contexts calls
// makeGlLayerContextCurrent each time it makes another one current. GL calls
// made while no layer context is current do nothing (glGenLists gives 0).
//
// The layer uses no GL state of the GLES2 context beyond its own shader
// program, array buffer and vertex attributes 0 and 1, which it binds again
// for every batch it draws, and the viewport, clear values and depth test,
// which are GL 1.1's own. A WebGL context for it needs a depth buffer, and
// no alpha (GL 1.1's clear alpha would otherwise show the page through).

#include <string>

#include "platform/webgl/gles_proc_address.h"

struct GlLayerContext;

// Makes the layer's state and GPU objects (its shader program and vertex
// buffer) for the GLES2 context now current, looking its GLES2 functions up
// through `lookup`, and makes it the current layer context. Null, with
// `error` saying why, when a function is missing or the shader does not build.
GlLayerContext* createGlLayerContext(GlesProcAddress lookup, std::string& error);

// Makes `context` (null: none) the one the GL calls act on.
void makeGlLayerContextCurrent(GlLayerContext* context);

// Releases the context's GPU objects and display lists, and the context
// itself; its GLES2 context must be current. If it was the current layer
// context, none is current afterwards. Null does nothing.
void destroyGlLayerContext(GlLayerContext* context);

// Sends everything drawn so far in the current layer context to the GPU.
void flushGlLayer();
