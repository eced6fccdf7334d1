/*
 * Defines, with C linkage, the GL and GLU functions that programs call, so that a test
 * executable's calls land here. Each definition hands its name and traced arguments to traceGlCall
 * through record, then forwards the call to the system's libGL or libGLU. The system function is
 * found once per definition and kept in a function-local static. While a GLU function runs,
 * gluDepth is raised, so the GL calls GLU makes itself pass through unrecorded.
 * failNextGluNewQuadric sets a one-shot flag that makes the next gluNewQuadric return null.
 */
#include "tests/support/gl_call_recorder.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "platform/gl_call_trace.h"

namespace {

// The system's own function of that name: the next definition after this
// executable's. A linker that drops a library none of whose functions the
// executable still imports leaves it unloaded; it is then opened by name.
void* systemFunction(const char* name, const char* library) {
    // RTLD_NEXT searches only the objects loaded after this executable. A plain lookup would find
    // the wrapper being defined and make it call itself.
    void* function = dlsym(RTLD_NEXT, name);
    if (function == nullptr) {
        // RTLD_NOW resolves every symbol while loading. The handle is kept open for the rest of
        // the process, which the cached static pointers rely on.
        void* handle = dlopen(library, RTLD_NOW | RTLD_GLOBAL);
        if (handle != nullptr) function = dlsym(handle, name);
    }
    // Aborts instead of returning null, because each wrapper would otherwise call through a null
    // pointer on its first use.
    if (function == nullptr) {
        std::fprintf(stderr, "gl_call_recorder: %s not found in the system's %s\n", name, library);
        std::abort();
    }
    return function;
}

// Calls nested inside a GLU function: GLU's own GL calls, not the program's.
int gluDepth = 0;

// Scope guard used by the GLU wrappers. It raises gluDepth for the length of the forwarded call
// and lowers it when the wrapper returns, so nested GLU calls stack correctly. Copying is deleted
// so that one guard cannot lower the depth twice.
struct InsideGlu {
    InsideGlu() { ++gluDepth; }
    ~InsideGlu() { --gluDepth; }
    InsideGlu(const InsideGlu&) = delete;
    InsideGlu& operator=(const InsideGlu&) = delete;
};

// For example, gluSphere records its own line at depth 0. The GL calls GLU then makes to draw the
// sphere arrive at depth 1 and are dropped from the trace.
void record(const char* name, std::initializer_list<GlTraceArgument> arguments) {
    if (gluDepth == 0) traceGlCall(name, arguments);
}

// Set by failNextGluNewQuadric and cleared by the one gluNewQuadric it affects.
bool quadricFails = false;

// How many floats glLightfv reads for the parameter.
int lightValueCount(GLenum parameter) {
    // Limits traceFloats to the floats the call actually reads from the pointer. GL_SPOT_DIRECTION
    // gives 3, colours and position give 4, and any other parameter is read as a single float.
    switch (parameter) {
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_POSITION: return 4;
    case GL_SPOT_DIRECTION: return 3;
    default: return 1;
    }
}

}  // namespace

void failNextGluNewQuadric() { quadricFails = true; }

// Each definition records its line and hands the call on. The system's
// function is looked up once, on the first call, through the declared type
// of the function being defined, so that the two cannot disagree; GLU's run
// with the program's recording paused.
#define DRAPE_RECORDED_GL(result, name, parameters, arguments, ...)                 \
    result name parameters {                                                        \
        static const auto systemCall =                                              \
            reinterpret_cast<decltype(&name)>(systemFunction(#name, "libGL.so.1")); \
        record(#name, {__VA_ARGS__});                                               \
        return systemCall arguments;                                                \
    }
// record comes before the guard, so the GLU call's own line is traced while its inner GL calls are
// not.
#define DRAPE_RECORDED_GLU(result, name, parameters, arguments, ...)                 \
    result name parameters {                                                         \
        static const auto systemCall =                                               \
            reinterpret_cast<decltype(&name)>(systemFunction(#name, "libGLU.so.1")); \
        record(#name, {__VA_ARGS__});                                                \
        const InsideGlu inside;                                                      \
        return systemCall arguments;                                                 \
    }

extern "C" {

// The trailing arguments are the traced values in parameter order. A call with no parameters
// records an empty list.
DRAPE_RECORDED_GL(void, glBegin, (GLenum mode), (mode), traceEnum(mode))
DRAPE_RECORDED_GL(void, glEnd, (), ())
DRAPE_RECORDED_GL(void, glCallList, (GLuint list), (list), traceInteger(list))
DRAPE_RECORDED_GL(GLuint, glGenLists, (GLsizei range), (range), traceInteger(range))
DRAPE_RECORDED_GL(void, glNewList, (GLuint list, GLenum mode), (list, mode), traceInteger(list),
                  traceEnum(mode))
DRAPE_RECORDED_GL(void, glEndList, (), ())
DRAPE_RECORDED_GL(void, glDeleteLists, (GLuint list, GLsizei range), (list, range),
                  traceInteger(list), traceInteger(range))
DRAPE_RECORDED_GL(void, glClear, (GLbitfield mask), (mask), traceBits(mask))
DRAPE_RECORDED_GL(void, glClearColor, (GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha),
                  (red, green, blue, alpha), traceFloat(red), traceFloat(green), traceFloat(blue),
                  traceFloat(alpha))
DRAPE_RECORDED_GL(void, glClearDepth, (GLclampd depth), (depth), traceDouble(depth))
DRAPE_RECORDED_GL(void, glColor3f, (GLfloat red, GLfloat green, GLfloat blue), (red, green, blue),
                  traceFloat(red), traceFloat(green), traceFloat(blue))
DRAPE_RECORDED_GL(void, glColor3ub, (GLubyte red, GLubyte green, GLubyte blue), (red, green, blue),
                  traceInteger(red), traceInteger(green), traceInteger(blue))
DRAPE_RECORDED_GL(void, glDepthFunc, (GLenum function), (function), traceEnum(function))
DRAPE_RECORDED_GL(void, glEnable, (GLenum capability), (capability), traceEnum(capability))
DRAPE_RECORDED_GL(void, glHint, (GLenum target, GLenum mode), (target, mode), traceEnum(target),
                  traceEnum(mode))
DRAPE_RECORDED_GL(void, glLightfv, (GLenum light, GLenum parameter, const GLfloat* values),
                  (light, parameter, values), traceEnum(light), traceEnum(parameter),
                  traceFloats(values, lightValueCount(parameter)))
DRAPE_RECORDED_GL(void, glLoadIdentity, (), ())
DRAPE_RECORDED_GL(void, glMatrixMode, (GLenum mode), (mode), traceEnum(mode))
DRAPE_RECORDED_GL(void, glPushMatrix, (), ())
DRAPE_RECORDED_GL(void, glPopMatrix, (), ())
DRAPE_RECORDED_GL(void, glRotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z),
                  (angle, x, y, z), traceFloat(angle), traceFloat(x), traceFloat(y), traceFloat(z))
DRAPE_RECORDED_GL(void, glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), traceFloat(x),
                  traceFloat(y), traceFloat(z))
DRAPE_RECORDED_GL(void, glNormal3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), traceFloat(x),
                  traceFloat(y), traceFloat(z))
DRAPE_RECORDED_GL(void, glNormal3dv, (const GLdouble* normal), (normal), traceDoubles(normal, 3))
DRAPE_RECORDED_GL(void, glVertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), traceFloat(x),
                  traceFloat(y), traceFloat(z))
DRAPE_RECORDED_GL(void, glVertex3dv, (const GLdouble* vertex), (vertex), traceDoubles(vertex, 3))
DRAPE_RECORDED_GL(void, glPolygonMode, (GLenum faces, GLenum mode), (faces, mode), traceEnum(faces),
                  traceEnum(mode))
DRAPE_RECORDED_GL(void, glShadeModel, (GLenum model), (model), traceEnum(model))
DRAPE_RECORDED_GL(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height),
                  (x, y, width, height), traceInteger(x), traceInteger(y), traceInteger(width),
                  traceInteger(height))

DRAPE_RECORDED_GLU(void, gluPerspective,
                   (GLdouble fieldOfView, GLdouble aspect, GLdouble nearPlane, GLdouble farPlane),
                   (fieldOfView, aspect, nearPlane, farPlane), traceDouble(fieldOfView),
                   traceDouble(aspect), traceDouble(nearPlane), traceDouble(farPlane))
DRAPE_RECORDED_GLU(void, gluQuadricDrawStyle, (GLUquadric * quadric, GLenum style),
                   (quadric, style), traceHandle(), traceEnum(style))
DRAPE_RECORDED_GLU(void, gluQuadricNormals, (GLUquadric * quadric, GLenum normals),
                   (quadric, normals), traceHandle(), traceEnum(normals))
DRAPE_RECORDED_GLU(void, gluSphere,
                   (GLUquadric * quadric, GLdouble radius, GLint slices, GLint stacks),
                   (quadric, radius, slices, stacks), traceHandle(), traceDouble(radius),
                   traceInteger(slices), traceInteger(stacks))
DRAPE_RECORDED_GLU(void, gluDeleteQuadric, (GLUquadric * quadric), (quadric), traceHandle())

// The one that can be made to fail, as GLU fails when memory is short.
GLUquadric* gluNewQuadric() {
    // Written out by hand because the failure check has to sit between recording and forwarding.
    // The lookup still runs on a failing first call.
    static const auto systemCall =
        reinterpret_cast<decltype(&gluNewQuadric)>(systemFunction("gluNewQuadric", "libGLU.so.1"));
    // Recorded before the check, so a failed call still shows in the trace just as a script writes
    // it.
    record("gluNewQuadric", {});
    if (quadricFails) {
        // Cleared before returning, so only this one call fails and later calls reach GLU.
        quadricFails = false;
        return nullptr;
    }
    // Placed after the failure branch because only the forwarded call runs inside GLU.
    const InsideGlu inside;
    return systemCall();
}

}  // extern "C"
