// The GLU functions the programs call, as <GL/glu.h> declares them, over the
// layer's own GL: traced like the GL functions, while the GL commands they
// issue themselves (gluSphere's vertices, gluPerspective's matrix) are not,
// as on the desktop, where GLU calls GL from inside its own library.

#include <GL/gl.h>
#include <GL/glu.h>

#include <new>

#include "platform/webgl/gl_commands.h"
#include "platform/webgl/layer_context.h"
#include "platform/webgl/matrix4.h"
#include "platform/webgl/quadric_sphere.h"
#include "platform/webgl/trace_call.h"

// A quadric: how its shapes are drawn. Solid faces (GLU_FILL) are the only
// draw style of this layer; normals are smooth or left out.
class GLUquadric {
public:
    GLenum normals = GLU_SMOOTH;
};

GLUquadric* GLAPIENTRY gluNewQuadric() {
    TRACE_CALL("gluNewQuadric");
    // GLU's answer to a lack of memory is a null quadric, not an exception.
    return new (std::nothrow) GLUquadric;
}

void GLAPIENTRY gluDeleteQuadric(GLUquadric* quadric) {
    TRACE_CALL("gluDeleteQuadric", traceHandle());
    delete quadric;
}

void GLAPIENTRY gluQuadricDrawStyle(GLUquadric* quadric, GLenum style) {
    TRACE_CALL("gluQuadricDrawStyle", traceHandle(), traceEnum(style));
    // GLU_FILL, the default, is the only style this layer draws; quadrics
    // keep it whatever is asked.
    static_cast<void>(quadric);
    static_cast<void>(style);
}

void GLAPIENTRY gluQuadricNormals(GLUquadric* quadric, GLenum normals) {
    TRACE_CALL("gluQuadricNormals", traceHandle(), traceEnum(normals));
    if (quadric != nullptr && (normals == GLU_SMOOTH || normals == GLU_NONE))
        quadric->normals = normals;
}

void GLAPIENTRY gluSphere(GLUquadric* quadric, GLdouble radius, GLint slices, GLint stacks) {
    TRACE_CALL("gluSphere", traceHandle(), traceDouble(radius), traceInteger(slices),
               traceInteger(stacks));
    GlLayerContext* context = currentGlLayerContext();
    if (quadric == nullptr || context == nullptr) return;
    drawSphere(*context, radius, slices, stacks, quadric->normals == GLU_SMOOTH);
}

void GLAPIENTRY gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    TRACE_CALL("gluPerspective", traceDouble(fovy), traceDouble(aspect), traceDouble(zNear),
               traceDouble(zFar));
    GlLayerContext* context = currentGlLayerContext();
    Matrix4 perspective;
    if (context == nullptr || !perspectiveMatrix(fovy, aspect, zNear, zFar, perspective)) return;
    submitMultiply(*context, perspective);
}
