/*
 * Opens an OpenGL ES 2 context with no window, reads back what it drew and closes it.
 * openEglGles2Context fills the struct step by step; every failure goes through fail or
 * closeEglGles2Context, so the struct ends empty. readEglPicture needs the context current and
 * flushes the layer made on opening before it reads. Closing releases the layer, then the context
 * and surface, and empties the struct.
 */
#include "tests/support/egl_gles2_context.h"

#include <EGL/eglext.h>
// Prototypes are left out of the GLES2 header, keeping only the pointer types, so each function
// used is fetched with eglGetProcAddress.
#define GL_GLES_PROTOTYPES 0
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>

#include "platform/webgl/gl_layer.h"

namespace {

// Puts why and the current EGL error code in error and releases what was made so far; returns
// false so callers can return it directly.
bool fail(EglGles2Context& gl, std::string& error, const char* why) {
    char text[160];
    std::snprintf(text, sizeof text, "%s (EGL error 0x%X)", why,
                  static_cast<unsigned>(eglGetError()));
    error = text;
    closeEglGles2Context(gl);
    return false;
}

}  // namespace

bool openEglGles2Context(EglGles2Context& gl, int width, int height, std::string& error) {
    // Starting empty means a failure part way leaves only handles that were really made for the
    // close to release.
    gl = EglGles2Context{};
    // The same pictures on every machine: Mesa's software renderer, as the
    // captures they are compared with are drawn.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    gl.display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (gl.display == EGL_NO_DISPLAY) return fail(gl, error, "no surfaceless EGL display");
    if (!eglInitialize(gl.display, nullptr, nullptr)) {
        // Cleared before fail so closing never unbinds on a display that did not start.
        gl.display = EGL_NO_DISPLAY;
        return fail(gl, error, "EGL does not start");
    }
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       0,
                                       EGL_DEPTH_SIZE,
                                       16,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // Only one configuration is asked for; a count of zero means none matched even though the call
    // succeeded.
    if (!eglChooseConfig(gl.display, configAttributes, &config, 1, &configs) || configs == 0) {
        return fail(gl, error, "no EGL configuration for GLES2 in a pbuffer");
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    gl.surface = eglCreatePbufferSurface(gl.display, config, surfaceAttributes);
    if (gl.surface == EGL_NO_SURFACE) return fail(gl, error, "no pbuffer");
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail(gl, error, "no OpenGL ES API");
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    gl.context = eglCreateContext(gl.display, config, EGL_NO_CONTEXT, contextAttributes);
    if (gl.context == EGL_NO_CONTEXT) return fail(gl, error, "no GLES2 context");
    if (!eglMakeCurrent(gl.display, gl.surface, gl.surface, gl.context)) {
        return fail(gl, error, "the GLES2 context cannot be made current");
    }
    gl.width = width;
    gl.height = height;
    gl.layer = createGlLayerContext(eglGetProcAddress, error);
    // error is left as createGlLayerContext left it; fail is not used, so no EGL code is added.
    if (gl.layer == nullptr) {
        closeEglGles2Context(gl);
        return false;
    }
    return true;
}

std::vector<unsigned char> readEglPicture(const EglGles2Context& gl) {
    flushGlLayer();
    const auto readPixels =
        reinterpret_cast<PFNGLREADPIXELSPROC>(eglGetProcAddress("glReadPixels"));
    const auto finish = reinterpret_cast<PFNGLFINISHPROC>(eglGetProcAddress("glFinish"));
    finish();
    // GLES2 reads RGBA bytes in any case; the pictures compared are RGB.
    const std::size_t pixels = static_cast<std::size_t>(gl.width) * gl.height;
    std::vector<unsigned char> rgba(pixels * 4);
    readPixels(0, 0, gl.width, gl.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<unsigned char> rgb(pixels * 3);
    for (std::size_t i = 0; i < pixels; ++i) {
        // Keeps red, green and blue and drops the fourth byte: a 2 x 1 buffer's 8 bytes become 6.
        for (int channel = 0; channel < 3; ++channel) rgb[i * 3 + channel] = rgba[i * 4 + channel];
    }
    return rgb;
}

void closeEglGles2Context(EglGles2Context& gl) {
    if (gl.layer != nullptr) {
        destroyGlLayerContext(gl.layer);
        gl.layer = nullptr;
    }
    if (gl.display != EGL_NO_DISPLAY) {
        eglMakeCurrent(gl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (gl.context != EGL_NO_CONTEXT) eglDestroyContext(gl.display, gl.context);
        if (gl.surface != EGL_NO_SURFACE) eglDestroySurface(gl.display, gl.surface);
        // The display stays initialised: terminating it unloads Mesa, after
        // which the leak checker of the sanitizer build can no longer name
        // what the driver keeps.
    }
    // Once emptied, a second close, or a close after a failed open, does nothing.
    gl = EglGles2Context{};
}
