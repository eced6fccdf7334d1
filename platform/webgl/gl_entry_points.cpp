// The GL 1.1 functions the programs call, as <GL/gl.h> declares them. Each
// one writes its line to the call trace when one is on, with its arguments
// as the caller passed them, then hands its command to the current layer
// context; with no current context it does nothing more.

#include <GL/gl.h>

#include "platform/webgl/gl_commands.h"
#include "platform/webgl/layer_context.h"
#include "platform/webgl/trace_call.h"

namespace {

// Every command goes to submit, which compiles it into the list under construction, executes it,
// or both; with no current context the command is dropped after the caller has traced it.
void send(const GlCommand& command) {
    if (GlLayerContext* context = currentGlLayerContext()) submit(*context, command);
}

// Builds a command whose arguments are integers or enums: a carries the first, b the second, and
// either stays 0 when the GL call has fewer.
GlCommand commandOf(CommandKind kind, std::uint32_t a = 0, std::uint32_t b = 0) {
    GlCommand c{kind};
    c.a = a;
    c.b = b;
    return c;
}

// Builds a command whose arguments are floats in f[0..3]; w defaults to 0, so callers that need a
// fourth value, such as glColor's alpha of 1, pass it themselves.
GlCommand withFloats(CommandKind kind, float x, float y, float z, float w = 0) {
    GlCommand c{kind};
    c.f[0] = x;
    c.f[1] = y;
    c.f[2] = z;
    c.f[3] = w;
    return c;
}

// glVertex3dv and glNormal3dv: GL keeps the three doubles as floats. A null
// pointer sends nothing, where GL would read through it.
void sendDoubles(CommandKind kind, const GLdouble* v) {
    if (v == nullptr) return;
    send(withFloats(kind, static_cast<float>(v[0]), static_cast<float>(v[1]),
                    static_cast<float>(v[2])));
}

// How many values glLightfv reads for a parameter; 0 for a name GL does not
// know, whose call reads nothing.
int lightValueCount(GLenum name) {
    // A colour or position is four values, a direction three, and each exponent, cutoff or
    // attenuation a single value.
    switch (name) {
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_POSITION: return 4;
    case GL_SPOT_DIRECTION: return 3;
    case GL_SPOT_EXPONENT:
    case GL_SPOT_CUTOFF:
    case GL_CONSTANT_ATTENUATION:
    case GL_LINEAR_ATTENUATION:
    case GL_QUADRATIC_ATTENUATION: return 1;
    default: return 0;
    }
}

// Maps a byte to GL's 0..1 range: 0 gives 0.0, 255 gives 1.0, 128 gives about 0.502.
float unitFromByte(GLubyte value) { return static_cast<float>(value) / 255.0f; }

}  // namespace

void GLAPIENTRY glBegin(GLenum mode) {
    TRACE_CALL("glBegin", traceEnum(mode));
    send(commandOf(CommandKind::begin, mode));
}

void GLAPIENTRY glEnd() {
    TRACE_CALL("glEnd");
    send(commandOf(CommandKind::end));
}

void GLAPIENTRY glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    TRACE_CALL("glVertex3f", traceFloat(x), traceFloat(y), traceFloat(z));
    send(withFloats(CommandKind::vertex, x, y, z));
}

void GLAPIENTRY glVertex3dv(const GLdouble* v) {
    // The trace is told to read three doubles only when there is a pointer, so a null one is
    // traced without being read.
    TRACE_CALL("glVertex3dv", traceDoubles(v, v != nullptr ? 3 : 0));
    sendDoubles(CommandKind::vertex, v);
}

void GLAPIENTRY glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
    TRACE_CALL("glNormal3f", traceFloat(x), traceFloat(y), traceFloat(z));
    send(withFloats(CommandKind::normal, x, y, z));
}

void GLAPIENTRY glNormal3dv(const GLdouble* v) {
    TRACE_CALL("glNormal3dv", traceDoubles(v, v != nullptr ? 3 : 0));
    sendDoubles(CommandKind::normal, v);
}

void GLAPIENTRY glColor3f(GLfloat red, GLfloat green, GLfloat blue) {
    TRACE_CALL("glColor3f", traceFloat(red), traceFloat(green), traceFloat(blue));
    // Alpha is set to 1, as GL does for the three-component colour calls.
    send(withFloats(CommandKind::colour, red, green, blue, 1));
}

void GLAPIENTRY glColor3ub(GLubyte red, GLubyte green, GLubyte blue) {
    TRACE_CALL("glColor3ub", traceInteger(red), traceInteger(green), traceInteger(blue));
    // Bytes become floats before the command is built, so the command has the same form whichever
    // glColor3 variant the program called; 255, 0, 0 arrives as 1, 0, 0, 1.
    send(withFloats(CommandKind::colour, unitFromByte(red), unitFromByte(green), unitFromByte(blue),
                    1));
}

void GLAPIENTRY glMatrixMode(GLenum mode) {
    TRACE_CALL("glMatrixMode", traceEnum(mode));
    send(commandOf(CommandKind::matrixMode, mode));
}

void GLAPIENTRY glLoadIdentity() {
    TRACE_CALL("glLoadIdentity");
    send(commandOf(CommandKind::loadIdentity));
}

void GLAPIENTRY glPushMatrix() {
    TRACE_CALL("glPushMatrix");
    send(commandOf(CommandKind::pushMatrix));
}

void GLAPIENTRY glPopMatrix() {
    TRACE_CALL("glPopMatrix");
    send(commandOf(CommandKind::popMatrix));
}

void GLAPIENTRY glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    TRACE_CALL("glRotatef", traceFloat(angle), traceFloat(x), traceFloat(y), traceFloat(z));
    send(withFloats(CommandKind::rotate, angle, x, y, z));
}

void GLAPIENTRY glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    TRACE_CALL("glTranslatef", traceFloat(x), traceFloat(y), traceFloat(z));
    send(withFloats(CommandKind::translate, x, y, z));
}

void GLAPIENTRY glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    TRACE_CALL("glViewport", traceInteger(x), traceInteger(y), traceInteger(width),
               traceInteger(height));
    // The four integers go into i as given: a negative width or height is passed on unchanged.
    GlCommand c(CommandKind::viewport);
    c.i[0] = x;
    c.i[1] = y;
    c.i[2] = width;
    c.i[3] = height;
    send(c);
}

void GLAPIENTRY glClear(GLbitfield mask) {
    TRACE_CALL("glClear", traceBits(mask));
    send(commandOf(CommandKind::clear, mask));
}

void GLAPIENTRY glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
    TRACE_CALL("glClearColor", traceFloat(red), traceFloat(green), traceFloat(blue),
               traceFloat(alpha));
    send(withFloats(CommandKind::clearColour, red, green, blue, alpha));
}

void GLAPIENTRY glClearDepth(GLclampd depth) {
    TRACE_CALL("glClearDepth", traceDouble(depth));
    // The double depth is narrowed to a float in f[0]; the other slots are 0.
    send(withFloats(CommandKind::clearDepth, static_cast<float>(depth), 0, 0));
}

void GLAPIENTRY glEnable(GLenum capability) {
    TRACE_CALL("glEnable", traceEnum(capability));
    send(commandOf(CommandKind::enable, capability));
}

void GLAPIENTRY glDisable(GLenum capability) {
    TRACE_CALL("glDisable", traceEnum(capability));
    send(commandOf(CommandKind::disable, capability));
}

void GLAPIENTRY glDepthFunc(GLenum function) {
    TRACE_CALL("glDepthFunc", traceEnum(function));
    send(commandOf(CommandKind::depthFunction, function));
}

void GLAPIENTRY glShadeModel(GLenum model) {
    TRACE_CALL("glShadeModel", traceEnum(model));
    send(commandOf(CommandKind::shadeModel, model));
}

void GLAPIENTRY glHint(GLenum target, GLenum mode) {
    TRACE_CALL("glHint", traceEnum(target), traceEnum(mode));
    send(commandOf(CommandKind::hint, target, mode));
}

void GLAPIENTRY glLightfv(GLenum light, GLenum name, const GLfloat* values) {
    // The count is worked out before tracing, so the trace reads exactly the values GL would read:
    // GL_POSITION reads four, GL_SPOT_DIRECTION three, and a null pointer or an unknown name none.
    const int count = values != nullptr ? lightValueCount(name) : 0;
    TRACE_CALL("glLightfv", traceEnum(light), traceEnum(name), traceFloats(values, count));
    // A null pointer is still traced, then sends nothing.
    if (values == nullptr) return;
    GlCommand c = commandOf(CommandKind::light, light, name);
    // An unknown name copies no values but still sends the command, with the light and name in a
    // and b.
    for (int i = 0; i < count; ++i) c.f[i] = values[i];
    send(c);
}

void GLAPIENTRY glPolygonMode(GLenum face, GLenum mode) {
    TRACE_CALL("glPolygonMode", traceEnum(face), traceEnum(mode));
    send(commandOf(CommandKind::polygonMode, face, mode));
}

void GLAPIENTRY glCallList(GLuint list) {
    TRACE_CALL("glCallList", traceInteger(list));
    // glCallList goes through submit like any drawing command, so a list under construction can
    // record it; the list-management calls below call their own functions instead.
    send(commandOf(CommandKind::callList, list));
}

GLuint GLAPIENTRY glGenLists(GLsizei range) {
    TRACE_CALL("glGenLists", traceInteger(range));
    GlLayerContext* context = currentGlLayerContext();
    // 0 is what glGenLists returns when it cannot reserve names, so a program sees a missing
    // context as a failed reservation.
    return context != nullptr ? generateLists(*context, range) : 0;
}

void GLAPIENTRY glNewList(GLuint list, GLenum mode) {
    TRACE_CALL("glNewList", traceInteger(list), traceEnum(mode));
    if (GlLayerContext* context = currentGlLayerContext()) newList(*context, list, mode);
}

void GLAPIENTRY glEndList() {
    TRACE_CALL("glEndList");
    if (GlLayerContext* context = currentGlLayerContext()) endList(*context);
}

void GLAPIENTRY glDeleteLists(GLuint list, GLsizei range) {
    TRACE_CALL("glDeleteLists", traceInteger(list), traceInteger(range));
    if (GlLayerContext* context = currentGlLayerContext()) deleteLists(*context, list, range);
}

GLenum GLAPIENTRY glGetError() {
    TRACE_CALL("glGetError");
    GlLayerContext* context = currentGlLayerContext();
    // With no context there is nothing to report, so GL_NO_ERROR.
    return context != nullptr ? takeError(*context) : GL_NO_ERROR;
}

void GLAPIENTRY glFlush() {
    TRACE_CALL("glFlush");
    // false: the batch and the device are flushed without waiting for the device to finish.
    if (GlLayerContext* context = currentGlLayerContext()) flushDevice(*context, false);
}

void GLAPIENTRY glFinish() {
    TRACE_CALL("glFinish");
    // true: the call waits until the device has finished.
    if (GlLayerContext* context = currentGlLayerContext()) flushDevice(*context, true);
}
