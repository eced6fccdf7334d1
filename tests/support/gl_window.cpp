#include "tests/support/gl_window.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "shell/viewport.h"

bool openGlWindow(GlWindow& window, const char* title) {
    window = GlWindow{};
    // A test that silently drew into SDL's offscreen driver would not be
    // testing a real window; demand X.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // Video stays initialised for the rest of the process: quitting it would
    // close the X connection and unload Mesa's driver, after which the leak
    // checker can no longer name (and so no longer suppress) what the driver
    // keeps allocated.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;

    if (openGlSurface(window, title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                      glWindowWidth, glWindowHeight, SDL_WINDOW_SHOWN) != GlSurfaceFailure::none) {
        return false;
    }
    resizeViewport(glWindowWidth, glWindowHeight);
    return true;
}

void closeGlWindow(GlWindow& window) { closeGlSurface(window); }

Rgb readPixel(int x, int y) {
    unsigned char rgb[3] = {0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

void readPicture(unsigned char* rgbTopDown) {
    constexpr int rowBytes = glWindowWidth * 3;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL gives the bottom row first; read row by row into place.
    for (int y = 0; y < glWindowHeight; ++y) {
        glReadPixels(0, y, glWindowWidth, 1, GL_RGB, GL_UNSIGNED_BYTE,
                     rgbTopDown + (glWindowHeight - 1 - y) * rowBytes);
    }
}

bool projectToWindow(double x, double y, double z, int& windowX, int& windowY) {
    GLdouble modelview[16];
    GLdouble projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // In front of the eye: negative z in eye coordinates.
    const double eyeZ = modelview[2] * x + modelview[6] * y + modelview[10] * z + modelview[14];
    if (eyeZ >= 0) return false;
    GLdouble wx = 0;
    GLdouble wy = 0;
    GLdouble wz = 0;
    if (gluProject(x, y, z, modelview, projection, viewport, &wx, &wy, &wz) != GL_TRUE)
        return false;
    windowX = static_cast<int>(std::floor(wx));
    windowY = static_cast<int>(std::floor(wy));
    return windowX >= 0 && windowX < viewport[2] && windowY >= 0 && windowY < viewport[3];
}
