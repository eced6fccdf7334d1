#pragma once
// The OpenGL ES 2.0 functions the layer draws with, reached through a table
// of pointers filled when a context is made. The layer defines glEnable,
// glClear, glViewport and the rest under their GL 1.1 names for the programs,
// so it cannot also call the GLES2 functions of the same names by linking
// them: it looks them up instead, natively through eglGetProcAddress and in a
// browser build through webglProcAddress (emscripten's emscripten_gl*
// functions, which call WebGL).

#include <string>

// Only the pointer types: the layer defines some of the same names itself.
#ifndef GL_GLES_PROTOTYPES
#define GL_GLES_PROTOTYPES 0
#endif
#include <GLES2/gl2.h>

#include "platform/webgl/gles_proc_address.h"

// Every function of the table, as X(pointer type, name without "gl").
// clang-format off
#define DRAPE_GLES2_FUNCTIONS(X)                       \
    X(PFNGLGETERRORPROC, GetError)                     \
    X(PFNGLVIEWPORTPROC, Viewport)                     \
    X(PFNGLCLEARCOLORPROC, ClearColor)                 \
    X(PFNGLCLEARDEPTHFPROC, ClearDepthf)               \
    X(PFNGLCLEARPROC, Clear)                           \
    X(PFNGLENABLEPROC, Enable)                         \
    X(PFNGLDISABLEPROC, Disable)                       \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                   \
    X(PFNGLFLUSHPROC, Flush)                           \
    X(PFNGLFINISHPROC, Finish)                         \
    X(PFNGLCREATESHADERPROC, CreateShader)             \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)             \
    X(PFNGLCOMPILESHADERPROC, CompileShader)           \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)               \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)     \
    X(PFNGLDELETESHADERPROC, DeleteShader)             \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)           \
    X(PFNGLATTACHSHADERPROC, AttachShader)             \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation) \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)               \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)             \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)   \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)           \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                 \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                 \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                 \
    X(PFNGLBUFFERDATAPROC, BufferData)                 \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)           \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer) \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray) \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)
// clang-format on

struct Gles2Functions {
#define DRAPE_GLES2_MEMBER(type, name) type name = nullptr;
    DRAPE_GLES2_FUNCTIONS(DRAPE_GLES2_MEMBER)
#undef DRAPE_GLES2_MEMBER
};

// Fills the table through `lookup`. False, with the missing function named in
// `error`, when one cannot be found.
bool loadGles2Functions(GlesProcAddress lookup, Gles2Functions& functions, std::string& error);
