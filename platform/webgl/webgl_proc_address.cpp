// The browser build's lookup of the layer's GLES2 functions: emscripten's
// emscripten_gl* bindings, which call WebGL and, unlike the gl* names, are
// not taken by the layer's own GL 1.1 functions. Only the functions of the
// layer's table are known here, which keeps emscripten's lookup of every GL
// function (and its size) out of the build.

#include "platform/webgl/gles2_functions.h"
#include "platform/webgl/gles_proc_address.h"

#include <webgl/webgl1.h>

#include <cstring>

GlesFunction webglProcAddress(const char* name) {
    if (name == nullptr) return nullptr;
#define DRAPE_WEBGL_FUNCTION(type, function)    \
    if (std::strcmp(name, "gl" #function) == 0) \
        return reinterpret_cast<GlesFunction>(&emscripten_gl##function);
    DRAPE_GLES2_FUNCTIONS(DRAPE_WEBGL_FUNCTION)
#undef DRAPE_WEBGL_FUNCTION
    return nullptr;
}
