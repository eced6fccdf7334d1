// The real render window on a real (virtual) display: the GL state it leaves
// and a second window after a full release, as the fullscreen toggle needs.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>

#include "shell/control_state.h"
#include "shell/render_window.h"
#include "shell/viewport.h"
#include "shell/window_proc.h"

namespace {

void expectViewport(int width, int height) {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], width);
    EXPECT_EQ(viewport[3], height);
}

// The projection of a 45-degree perspective from 0.1 to 100.
void expectPerspective(double aspect) {
    GLfloat projection[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    const double focal = 1.0 / std::tan(45.0 / 2 * M_PI / 180);
    const double nearPlane = 0.1;
    const double farPlane = 100.0;
    EXPECT_NEAR(projection[0], focal / aspect, 1e-5);
    EXPECT_NEAR(projection[5], focal, 1e-5);
    EXPECT_NEAR(projection[10], (farPlane + nearPlane) / (nearPlane - farPlane), 1e-5);
    EXPECT_NEAR(projection[11], -1.0, 1e-6);
    EXPECT_NEAR(projection[14], 2 * farPlane * nearPlane / (nearPlane - farPlane), 1e-5);
    EXPECT_EQ(projection[15], 0.0f);
}

void expectModelViewSelectedAndReset() {
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    GLfloat modelView[16] = {};
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(modelView[i], (i % 5 == 0) ? 1.0f : 0.0f);
}

// Clears the back buffer to a colour and reads it back before the swap.
void expectClearReachesTheBackBuffer(float red, float green, float blue) {
    glClearColor(red, green, blue, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glReadBuffer(GL_BACK);
    unsigned char pixel[4] = {};
    glReadPixels(320, 240, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    platformSwapBuffers(deviceContext);
    EXPECT_EQ(pixel[0], static_cast<unsigned char>(red * 255));
    EXPECT_EQ(pixel[1], static_cast<unsigned char>(green * 255));
    EXPECT_EQ(pixel[2], static_cast<unsigned char>(blue * 255));
}

TEST(WindowGlTest, AWindowedRenderWindowHasItsContextViewportAndProjection) {
    ASSERT_TRUE(createRenderWindow(renderWindowTitle, 640, 480, 16, false));
    EXPECT_FALSE(fullscreenMode);

    GLboolean doubleBuffered = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    EXPECT_EQ(doubleBuffered, GL_TRUE);
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GE(depthBits, 16);

    expectViewport(640, 480);
    expectPerspective(640.0 / 480.0);
    expectModelViewSelectedAndReset();
    expectClearReachesTheBackBuffer(1, 0, 0);

    // A size message sets a new viewport and aspect; a height of 0 counts as 1.
    windowProc(windowHandle, messageSize, 0, (240 << 16) | 320);
    expectViewport(320, 240);
    expectPerspective(320.0 / 240.0);
    resizeViewport(300, 0);
    expectViewport(300, 1);
    expectPerspective(300.0);
    expectModelViewSelectedAndReset();

    // A client area larger than the context draws: the viewport is cut to
    // what GL reports, side by side, and the picture keeps the client
    // area's own aspect.
    GLint limit[2] = {};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, limit);
    ASSERT_GT(limit[0], 0);
    ASSERT_GT(limit[1], 0);
    resizeViewport(2 * limit[0], limit[1]);
    expectViewport(limit[0], limit[1]);
    expectPerspective(2.0);
    resizeViewport(640, limit[1] + 100);
    expectViewport(640, limit[1]);
    expectPerspective(640.0 / (limit[1] + 100));

    destroyRenderWindow();
    EXPECT_EQ(windowHandle, nullptr);
    EXPECT_EQ(deviceContext, nullptr);
    EXPECT_EQ(renderContext, nullptr);
}

TEST(WindowGlTest, TheWindowCanBeRebuiltFullscreenAndBackAgain) {
    // The test display is 640 x 480, so it has the fullscreen mode.
    ASSERT_TRUE(createRenderWindow(renderWindowTitle, 640, 480, 16, true));
    EXPECT_TRUE(fullscreenMode);
    expectViewport(640, 480);
    expectClearReachesTheBackBuffer(0, 1, 0);
    destroyRenderWindow();

    ASSERT_TRUE(createRenderWindow(renderWindowTitle, 640, 480, 16, false));
    expectClearReachesTheBackBuffer(0, 0, 1);
    destroyRenderWindow();
    EXPECT_EQ(renderContext, nullptr);
}

}  // namespace
