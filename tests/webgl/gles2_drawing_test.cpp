// The layer drawing on a real GPU context: Mesa's GLES2 on its software
// renderer, with no display. What a picture shows: the later of two
// drawings at the same depth on top, each face in its own polygon mode, the
// lit colour in the framebuffer; and each layer context making and releasing
// its own GPU objects.

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/webgl/gl_layer.h"
#include "tests/support/egl_gles2_context.h"

namespace {

constexpr int size = 64;

using Rgb = std::array<int, 3>;

class Gles2Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(openEglGles2Context(gl, size, size, error)) << error;
        glViewport(0, 0, size, size);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        gluPerspective(90, 1, 0.5, 10);
        glMatrixMode(GL_MODELVIEW);
    }
    void TearDown() override { closeEglGles2Context(gl); }

    Rgb pixel(int x, int y) {
        if (picture.empty()) picture = readEglPicture(gl);
        const std::size_t at = (static_cast<std::size_t>(y) * size + x) * 3;
        return {picture[at], picture[at + 1], picture[at + 2]};
    }

    int count(const Rgb& colour) {
        if (picture.empty()) picture = readEglPicture(gl);
        int n = 0;
        for (std::size_t at = 0; at < picture.size(); at += 3) {
            if (picture[at] == colour[0] && picture[at + 1] == colour[1] &&
                picture[at + 2] == colour[2])
                ++n;
        }
        return n;
    }

    EglGles2Context gl;
    std::vector<unsigned char> picture;
};

const Rgb black{0, 0, 0};
const Rgb white{255, 255, 255};
const Rgb red{255, 0, 0};

// A square facing the eye, 2 wide at z = -2: with a 90° field of view it
// covers the middle half of the window, pixels 16 to 47 each way.
void square(float r, float g, float b) {
    glColor3f(r, g, b);
    glBegin(GL_QUADS);
    glVertex3f(-1, -1, -2);
    glVertex3f(1, -1, -2);
    glVertex3f(1, 1, -2);
    glVertex3f(-1, 1, -2);
    glEnd();
}

// The same square seen from behind: its corners clockwise.
void squareFromBehind(float r, float g, float b) {
    glColor3f(r, g, b);
    glBegin(GL_QUADS);
    glVertex3f(-1, -1, -2);
    glVertex3f(-1, 1, -2);
    glVertex3f(1, 1, -2);
    glVertex3f(1, -1, -2);
    glEnd();
}

TEST_F(Gles2Drawing, TheLaterOfTwoDrawingsAtTheSameDepthIsOnTop) {
    // As drapeC draws its marker: white, then red at the same place, front
    // faces outlined and back faces filled, so that lines and triangles
    // alternate on their way to the GPU.
    glPolygonMode(GL_FRONT, GL_LINE);
    glPolygonMode(GL_BACK, GL_FILL);
    square(1, 1, 1);
    squareFromBehind(1, 1, 1);
    square(1, 0, 0);
    squareFromBehind(1, 0, 0);
    EXPECT_EQ(count(white), 0);
    EXPECT_GT(count(red), 30 * 30);
    EXPECT_EQ(pixel(32, 32), red);
}

TEST_F(Gles2Drawing, EachFaceInItsOwnMode) {
    glPolygonMode(GL_FRONT, GL_LINE);
    glPolygonMode(GL_BACK, GL_FILL);
    square(1, 1, 1);
    // Outlined: the middle stays black, and the four edges of about 32
    // pixels each are drawn.
    EXPECT_EQ(pixel(32, 32), black);
    EXPECT_NEAR(count(white), 4 * 31, 8);
    picture.clear();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    squareFromBehind(1, 1, 1);
    EXPECT_EQ(pixel(32, 32), white);
    EXPECT_EQ(pixel(8, 32), black);
}

TEST_F(Gles2Drawing, TheLitColourReachesTheFramebuffer) {
    // Light 0 at infinity along +z on the default material, the square
    // facing it: 0.04 + 0.8 = 0.84 of 255, 214.2.
    const float front[4] = {0, 0, 1, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, front);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glNormal3f(0, 0, 1);
    square(1, 0, 0);
    const Rgb lit = pixel(32, 32);
    for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(lit[channel], 214, 1) << channel;
}

TEST_F(Gles2Drawing, NothingReachesThePictureUntilTheLayerIsFlushed) {
    square(1, 1, 1);
    const auto readPixels =
        reinterpret_cast<void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*)>(
            eglGetProcAddress("glReadPixels"));
    unsigned char middle[4] = {9, 9, 9, 9};
    readPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, middle);
    EXPECT_EQ(middle[0], 0);
    flushGlLayer();
    readPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, middle);
    EXPECT_EQ(middle[0], 255);
}

// GLES2 names every object it makes; a context with none of the layer's
// left has no program and no buffer under the first names it hands out. (A
// buffer counts once it has been bound, for the first batch drawn.)
int gpuObjectsOfTheLayer() {
    const auto isProgram =
        reinterpret_cast<GLboolean (*)(GLuint)>(eglGetProcAddress("glIsProgram"));
    const auto isBuffer = reinterpret_cast<GLboolean (*)(GLuint)>(eglGetProcAddress("glIsBuffer"));
    int objects = 0;
    for (GLuint name = 1; name <= 16; ++name)
        objects += (isProgram(name) ? 1 : 0) + (isBuffer(name) ? 1 : 0);
    return objects;
}

TEST_F(Gles2Drawing, EachLayerContextMakesAndReleasesItsOwnObjectsAndLists) {
    square(1, 1, 1);
    flushGlLayer();
    EXPECT_EQ(gpuObjectsOfTheLayer(), 2);
    glNewList(glGenLists(1), GL_COMPILE);
    square(1, 0, 0);
    glEndList();
    destroyGlLayerContext(gl.layer);
    gl.layer = nullptr;
    EXPECT_EQ(gpuObjectsOfTheLayer(), 0);

    // A new layer context on the same GLES2 context, as after a fullscreen
    // toggle: GL's state afresh, no lists, its own objects.
    std::string error;
    gl.layer = createGlLayerContext(eglGetProcAddress, error);
    ASSERT_NE(gl.layer, nullptr) << error;
    glClear(GL_COLOR_BUFFER_BIT);
    glCallList(1);
    EXPECT_EQ(glGenLists(1), 1u);
    // The identity projection again: the square at z = -2 lies in front of
    // its near plane, and nothing is drawn.
    square(1, 1, 1);
    EXPECT_EQ(count(black), size * size);
    glMatrixMode(GL_PROJECTION);
    gluPerspective(90, 1, 0.5, 10);
    glMatrixMode(GL_MODELVIEW);
    square(1, 1, 1);
    flushGlLayer();
    EXPECT_EQ(gpuObjectsOfTheLayer(), 2);
    // The depth test is off again, as GL starts: a square behind the first
    // still covers it.
    glTranslatef(0, 0, -1);
    square(1, 0, 0);
    picture.clear();
    EXPECT_EQ(pixel(32, 32), red);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Gles2Drawing, AContextCannotBeMadeWithoutTheGles2Functions) {
    std::string error;
    const GlesProcAddress nothing = [](const char*) -> GlesFunction { return nullptr; };
    EXPECT_EQ(createGlLayerContext(nothing, error), nullptr);
    EXPECT_EQ(error, "the GLES2 function glGetError cannot be found");
    // The context that was current stays current.
    square(1, 1, 1);
    EXPECT_EQ(pixel(32, 32), white);
}

}  // namespace
