/*
 * Builds the expected text of a GL call trace, one line per call. Each GL and GLU method formats
 * its line with formatGlCall and the same trace helpers the recorder uses, then appends it through
 * line. solidSphere and solidBox go through replayedOrOpened, which looks the shape up in
 * recorded_ and writes either a glCallList or the recording of a new list. firstDifference
 * compares an expected trace with a recorded one line by line and builds a failure message.
 */
#include "tests/support/gl_call_script.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "platform/gl_call_trace.h"

void GlCallScript::line(const std::string& callLine) {
    // Every call ends its line with a newline. text() is therefore empty before any call and
    // always ends in a newline after one.
    text_ += callLine;
    text_ += '\n';
}

void GlCallScript::glBegin(GLenum mode) { line(formatGlCall("glBegin", {traceEnum(mode)})); }
void GlCallScript::glEnd() { line(formatGlCall("glEnd", {})); }
void GlCallScript::glCallList(GLuint list) {
    line(formatGlCall("glCallList", {traceInteger(list)}));
}
void GlCallScript::glGenLists(GLsizei range) {
    line(formatGlCall("glGenLists", {traceInteger(range)}));
}
void GlCallScript::glNewList(GLuint list, GLenum mode) {
    line(formatGlCall("glNewList", {traceInteger(list), traceEnum(mode)}));
}
void GlCallScript::glEndList() { line(formatGlCall("glEndList", {})); }
void GlCallScript::glDeleteLists(GLuint list, GLsizei range) {
    line(formatGlCall("glDeleteLists", {traceInteger(list), traceInteger(range)}));
}
void GlCallScript::glClear(GLbitfield mask) { line(formatGlCall("glClear", {traceBits(mask)})); }
void GlCallScript::glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
    line(formatGlCall("glClearColor",
                      {traceFloat(red), traceFloat(green), traceFloat(blue), traceFloat(alpha)}));
}
void GlCallScript::glClearDepth(GLclampd depth) {
    line(formatGlCall("glClearDepth", {traceDouble(depth)}));
}
void GlCallScript::glColor3f(GLfloat red, GLfloat green, GLfloat blue) {
    line(formatGlCall("glColor3f", {traceFloat(red), traceFloat(green), traceFloat(blue)}));
}
void GlCallScript::glColor3ub(GLubyte red, GLubyte green, GLubyte blue) {
    line(formatGlCall("glColor3ub", {traceInteger(red), traceInteger(green), traceInteger(blue)}));
}
void GlCallScript::glDepthFunc(GLenum function) {
    line(formatGlCall("glDepthFunc", {traceEnum(function)}));
}
void GlCallScript::glEnable(GLenum capability) {
    line(formatGlCall("glEnable", {traceEnum(capability)}));
}
void GlCallScript::glHint(GLenum target, GLenum mode) {
    line(formatGlCall("glHint", {traceEnum(target), traceEnum(mode)}));
}
// The array reference always writes four floats. This matches the recorder only for parameters
// that lightValueCount counts as 4.
void GlCallScript::glLightfv(GLenum light, GLenum parameter, const GLfloat (&values)[4]) {
    line(formatGlCall("glLightfv",
                      {traceEnum(light), traceEnum(parameter), traceFloats(values, 4)}));
}
void GlCallScript::glLoadIdentity() { line(formatGlCall("glLoadIdentity", {})); }
void GlCallScript::glMatrixMode(GLenum mode) {
    line(formatGlCall("glMatrixMode", {traceEnum(mode)}));
}
void GlCallScript::glPushMatrix() { line(formatGlCall("glPushMatrix", {})); }
void GlCallScript::glPopMatrix() { line(formatGlCall("glPopMatrix", {})); }
void GlCallScript::glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    line(formatGlCall("glRotatef",
                      {traceFloat(angle), traceFloat(x), traceFloat(y), traceFloat(z)}));
}
void GlCallScript::glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    line(formatGlCall("glTranslatef", {traceFloat(x), traceFloat(y), traceFloat(z)}));
}
void GlCallScript::glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
    line(formatGlCall("glNormal3f", {traceFloat(x), traceFloat(y), traceFloat(z)}));
}
void GlCallScript::glNormal3dv(const GLdouble (&normal)[3]) {
    line(formatGlCall("glNormal3dv", {traceDoubles(normal, 3)}));
}
void GlCallScript::glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    line(formatGlCall("glVertex3f", {traceFloat(x), traceFloat(y), traceFloat(z)}));
}
void GlCallScript::glVertex3dv(const GLdouble (&vertex)[3]) {
    line(formatGlCall("glVertex3dv", {traceDoubles(vertex, 3)}));
}
void GlCallScript::glPolygonMode(GLenum faces, GLenum mode) {
    line(formatGlCall("glPolygonMode", {traceEnum(faces), traceEnum(mode)}));
}
void GlCallScript::glShadeModel(GLenum model) {
    line(formatGlCall("glShadeModel", {traceEnum(model)}));
}
void GlCallScript::glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    line(formatGlCall("glViewport", {traceInteger(x), traceInteger(y), traceInteger(width),
                                     traceInteger(height)}));
}
void GlCallScript::gluPerspective(GLdouble fieldOfView, GLdouble aspect, GLdouble nearPlane,
                                  GLdouble farPlane) {
    line(formatGlCall("gluPerspective", {traceDouble(fieldOfView), traceDouble(aspect),
                                         traceDouble(nearPlane), traceDouble(farPlane)}));
}
// The quadric methods take no pointer. Their lines carry traceHandle() instead, so the text
// depends on no address.
void GlCallScript::gluNewQuadric() { line(formatGlCall("gluNewQuadric", {})); }
void GlCallScript::gluQuadricDrawStyle(GLenum style) {
    line(formatGlCall("gluQuadricDrawStyle", {traceHandle(), traceEnum(style)}));
}
void GlCallScript::gluQuadricNormals(GLenum normals) {
    line(formatGlCall("gluQuadricNormals", {traceHandle(), traceEnum(normals)}));
}
void GlCallScript::gluSphere(GLdouble radius, GLint slices, GLint stacks) {
    line(formatGlCall("gluSphere", {traceHandle(), traceDouble(radius), traceInteger(slices),
                                    traceInteger(stacks)}));
}
void GlCallScript::gluDeleteQuadric() { line(formatGlCall("gluDeleteQuadric", {traceHandle()})); }

// A linear search over shapes already recorded, matching the kind and exact double equality of the
// sizes. The list name is position + 1. For example, solidBox(1, 2, 3), then solidSphere(0.5),
// then solidBox(1, 2, 3) give glNewList(1, …), glNewList(2, …), and finally glCallList(1).
bool GlCallScript::replayedOrOpened(bool sphere, std::vector<double> sizes) {
    for (std::size_t i = 0; i < recorded_.size(); ++i) {
        if (recorded_[i].sphere == sphere && recorded_[i].sizes == sizes) {
            glCallList(static_cast<GLuint>(i + 1));
            return true;
        }
    }
    // Pushed first, so that size() is the new shape's list name on the next lines.
    recorded_.push_back({sphere, std::move(sizes)});
    // The name glGenLists returns is not part of the trace. Only the range 1 is written.
    glGenLists(1);
    glNewList(static_cast<GLuint>(recorded_.size()), GL_COMPILE_AND_EXECUTE);
    return false;
}

void GlCallScript::solidSphere(double radius) {
    // The quadric is made after the list is open and deleted only after glEndList, matching the
    // order the programs use.
    if (replayedOrOpened(true, {radius})) return;
    gluNewQuadric();
    gluQuadricDrawStyle(GLU_FILL);
    gluQuadricNormals(GLU_SMOOTH);
    // Slices and stacks are always 16, so only the radius tells spheres apart.
    gluSphere(radius, 16, 16);
    glEndList();
    gluDeleteQuadric();
}

void GlCallScript::solidBox(double width, double height, double depth) {
    if (replayedOrOpened(false, {width, height, depth})) return;
    // Half extents around the origin: a width of 2 gives x0 = -1 and x1 = 1.
    const double x0 = -0.5 * width, x1 = 0.5 * width;
    const double y0 = -0.5 * height, y1 = 0.5 * height;
    const double z0 = -0.5 * depth, z1 = 0.5 * depth;
    // Corner k lies at x1 when bit 2 of k is set; its y and z run (y0, z0),
    // (y0, z1), (y1, z1), (y1, z0) with the two lower bits.
    const double corner[8][3] = {
        // clang-format off
        {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0},
        {x1, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x1, y1, z0},
        // clang-format on
    };
    // Each face counter-clockwise as seen from outside, after its normal.
    struct Face {
        double normal[3];
        int corners[4];
    };
    // For example, face {-1, 0, 0} uses corners 0, 1, 2, 3, all at x0. Its y and z run (y0, z0),
    // (y0, z1), (y1, z1), (y1, z0).
    const Face faces[] = {
        // clang-format off
        {{-1, 0, 0}, {0, 1, 2, 3}}, {{0, 1, 0}, {3, 2, 6, 7}},  {{1, 0, 0}, {7, 6, 5, 4}},
        {{0, -1, 0}, {4, 5, 1, 0}}, {{0, 0, 1}, {5, 6, 2, 1}}, {{0, 0, -1}, {7, 4, 0, 3}},
        // clang-format on
    };
    // The normal is repeated before every vertex. Each face is therefore glBegin, four normal and
    // vertex pairs, and glEnd, so a recorded box is 60 lines between glNewList and glEndList.
    for (const Face& face : faces) {
        glBegin(GL_QUADS);
        for (int k : face.corners) {
            glNormal3dv(face.normal);
            glVertex3dv(corner[k]);
        }
        glEnd();
    }
    // A box has no quadric, so nothing follows the closing glEndList.
    glEndList();
}

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops each newline, and a final newline adds no empty line. So "a\n" and "a" split
    // into the same lines.
    for (std::string one; std::getline(in, one);) lines.push_back(one);
    return lines;
}

void showLines(std::ostringstream& out, const std::vector<std::string>& lines, std::size_t from,
               std::size_t to, const char* mark) {
    // Clamped to the number of lines, so a range running past the end shows only what exists.
    // Lines are numbered from 1.
    for (std::size_t i = from; i < std::min(to, lines.size()); ++i) {
        out << mark << ' ' << (i + 1) << ": " << lines[i] << '\n';
    }
}

}  // namespace

std::string firstDifference(const std::string& expected, const std::string& recorded,
                            int contextLines) {
    // An empty result means the traces are equal.
    if (expected == recorded) return {};
    const std::vector<std::string> want = linesOf(expected);
    const std::vector<std::string> got = linesOf(recorded);
    std::size_t at = 0;
    while (at < want.size() && at < got.size() && want[at] == got[at]) ++at;

    // A negative context counts as 0.
    const std::size_t context = static_cast<std::size_t>(std::max(contextLines, 0));
    std::ostringstream out;
    // Reached only when the texts differ but their lines agree, which by linesOf's splitting
    // leaves just a trailing newline.
    if (at == want.size() && at == got.size())
        return "the same lines, but not the same line ends\n";
    out << "first difference at line " << (at + 1) << " (" << want.size() << " lines expected, "
        << got.size() << " recorded)\n";
    // Subtracting min(at, context) keeps the unsigned start from wrapping. With at = 2 and context
    // 4, the shared lines start at 0.
    showLines(out, want, at - std::min(at, context), at, " ");
    showLines(out, want, at, at + 1 + context, "-");
    // When one side has run out at the first difference, that side is marked "(no more lines)".
    if (at >= want.size()) out << "- " << (at + 1) << ": (no more lines)\n";
    showLines(out, got, at, at + 1 + context, "+");
    if (at >= got.size()) out << "+ " << (at + 1) << ": (no more lines)\n";
    out << "(- expected, + recorded)\n";
    return out.str();
}
