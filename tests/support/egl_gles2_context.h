#pragma once
// An OpenGL ES 2.0 context with no display, for the tests of the browser's GL
// layer natively: Mesa's software renderer through EGL's surfaceless
// platform, drawing into a pbuffer with 8 bits per colour channel and a
// 16-bit depth buffer, as the programs ask for. Made current on opening,
// with a layer context for it (platform/webgl/gl_layer.h), as a browser
// platform makes them.

#include <EGL/egl.h>

#include <string>
#include <vector>

struct GlLayerContext;

struct EglGles2Context {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
    GlLayerContext* layer = nullptr;
    int width = 0;
    int height = 0;
};

// False, with `error` saying why, and nothing held, when there is no such
// context (no EGL, no software renderer, ...).
bool openEglGles2Context(EglGles2Context& gl, int width, int height, std::string& error);

// The whole buffer after everything drawn so far (the layer flushed, the GPU
// finished): 3 bytes a pixel, rows bottom first.
std::vector<unsigned char> readEglPicture(const EglGles2Context& gl);

// Releases the layer context, then the GLES2 context and its surface. Safe
// after a failed open.
void closeEglGles2Context(EglGles2Context& gl);
