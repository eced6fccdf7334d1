#include "shell/viewport.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

ViewportSize viewportWithin(int clientWidth, int clientHeight, const ViewportLimit& limit) {
    ViewportSize size{clientWidth, clientHeight};
    if (limit.width > 0) size.width = std::min(size.width, limit.width);
    if (limit.height > 0) size.height = std::min(size.height, limit.height);
    return size;
}

void resizeViewport(int width, int height) {
    if (height == 0) height = 1;
    // GL would cut a larger viewport itself; the window is kept within the
    // limit anyway, so this only matters should it ever be outgrown.
    const ViewportSize drawn = viewportWithin(width, height, viewportLimit);
    glViewport(0, 0, drawn.width, drawn.height);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<GLfloat>(width) / static_cast<GLfloat>(height), 0.1f, 100.0);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
