#pragma once
// Expected GL calls, written down one call at a time in the text of a GL call
// trace (platform/gl_call_trace.h), so that they compare line for line with
// what the recorder (gl_call_recorder.h) or the browser's GL layer records.
//
// Each GL and GLU call has a method of the same name and the same parameter
// types, so an argument is rounded and written exactly as the call itself
// would take it: a size worked out in float and passed to a double parameter
// shows as that float's double. Beside them, the cached shapes as every
// program draws them: the first call of a shape and size records a display
// list while drawing it, every later one replays it.

#include <GL/gl.h>
#include <GL/glu.h>

#include <string>
#include <vector>

class GlCallScript {
public:
    // The text so far: one line a call, each ending in a newline.
    const std::string& text() const { return text_; }

    void glBegin(GLenum mode);
    void glEnd();
    void glCallList(GLuint list);
    void glGenLists(GLsizei range);
    void glNewList(GLuint list, GLenum mode);
    void glEndList();
    void glDeleteLists(GLuint list, GLsizei range);
    void glClear(GLbitfield mask);
    void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha);
    void glClearDepth(GLclampd depth);
    void glColor3f(GLfloat red, GLfloat green, GLfloat blue);
    void glColor3ub(GLubyte red, GLubyte green, GLubyte blue);
    void glDepthFunc(GLenum function);
    void glEnable(GLenum capability);
    void glHint(GLenum target, GLenum mode);
    // One of light 0's colours or its position: four floats.
    void glLightfv(GLenum light, GLenum parameter, const GLfloat (&values)[4]);
    void glLoadIdentity();
    void glMatrixMode(GLenum mode);
    void glPushMatrix();
    void glPopMatrix();
    void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
    void glTranslatef(GLfloat x, GLfloat y, GLfloat z);
    void glNormal3f(GLfloat x, GLfloat y, GLfloat z);
    void glNormal3dv(const GLdouble (&normal)[3]);
    void glVertex3f(GLfloat x, GLfloat y, GLfloat z);
    void glVertex3dv(const GLdouble (&vertex)[3]);
    void glPolygonMode(GLenum faces, GLenum mode);
    void glShadeModel(GLenum model);
    void glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
    void gluPerspective(GLdouble fieldOfView, GLdouble aspect, GLdouble nearPlane,
                        GLdouble farPlane);
    void gluNewQuadric();
    void gluQuadricDrawStyle(GLenum style);
    void gluQuadricNormals(GLenum normals);
    void gluSphere(GLdouble radius, GLint slices, GLint stacks);
    void gluDeleteQuadric();

    // The cached shapes of a fresh GL context. The first call of a kind and
    // size takes a new list name, glGenLists(1), and records the shape with
    // glNewList(name, GL_COMPILE_AND_EXECUTE) ... glEndList(); a later call
    // with the same kind and exactly the same sizes is glCallList(name). A
    // new context hands out the lowest unused list names from 1, and the
    // frames delete none, so the shapes get 1, 2, 3, ... in the order they
    // are first drawn; a sphere and a box never share a list.
    //
    // The sphere's quadric is made once its list is open, with the rest of
    // the sphere's calls. Whether it is deleted after recording is the
    // program's to choose: it deletes it once the list is closed, since the
    // list holds the sphere itself.
    void solidSphere(double radius);
    // A box centred on the origin: six GL_QUADS faces, each with its outward
    // normal before every corner.
    void solidBox(double width, double height, double depth);

private:
    void line(const std::string& callLine);
    // Replays the shape if it has been recorded; otherwise opens its list.
    bool replayedOrOpened(bool sphere, std::vector<double> sizes);

    struct RecordedShape {
        bool sphere;
        std::vector<double> sizes;
    };
    std::vector<RecordedShape> recorded_;  // list name = position + 1
    std::string text_;
};

// Where two traces first differ, for a failure message: the line number,
// the lines before it that both share, and the next few lines of each from
// there on. Empty when the traces are equal.
std::string firstDifference(const std::string& expected, const std::string& recorded,
                            int contextLines = 4);
