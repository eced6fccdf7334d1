#pragma once
// How the layer finds its GLES2 functions: a lookup by name, given by the
// platform when a layer context is made (gl_layer.h).

// A GLES2 function as a lookup returns it, before it is cast to its type.
using GlesFunction = void (*)();
// A lookup of GLES2 functions by name ("glDrawArrays"), with the signature of
// eglGetProcAddress, which can be passed as it is.
using GlesProcAddress = GlesFunction (*)(const char* name);

#ifdef __EMSCRIPTEN__
// The lookup for a browser build: the layer's GLES2 functions, from
// emscripten's WebGL bindings (emscripten_glDrawArrays, ...).
GlesFunction webglProcAddress(const char* name);
#endif
