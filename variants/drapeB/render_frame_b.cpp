// Until the solid shapes land: steps the cloth and clears the screen.
#include <GL/gl.h>

#include "cloth/time_step.h"
#include "render/render_frame.h"

bool renderFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    stepCloth();
    return true;
}
