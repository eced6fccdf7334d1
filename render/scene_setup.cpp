/*
 * Brings the scene back to its start: the cloth at rest, the random generator reseeded, and the
 * fixed GL state and white light 0 set.
 */
#include "render/scene_setup.h"

#include <GL/gl.h>

#include "cloth/random.h"
#include "cloth/rest_state.h"
#include "program_parameters.h"

namespace {

// Light 0 is white; only lit programs switch lighting on.
constexpr float lightSpecular[4] = {1, 1, 1, 1};
constexpr float lightAmbient[4] = {0, 0, 0, 1};
constexpr float lightDiffuse[4] = {1, 1, 1, 1};

void setFixedGlState() {
    glShadeModel(GL_SMOOTH);
    glClearColor(0, 0, 0, 0.5);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glLightfv(GL_LIGHT0, GL_SPECULAR, lightSpecular);
    glLightfv(GL_LIGHT0, GL_AMBIENT, lightAmbient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, lightDiffuse);
    // This uses whatever modelview matrix is current; beginFrame places the light again every
    // frame after the camera transform.
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    if (sceneIsLit) glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
}

}  // namespace

bool initScene() {
    layClothAtRest();
    // Only GL_FRONT is changed, so back faces keep their mode.
    if (frontFacesOutlinedAtRest) glPolygonMode(GL_FRONT, GL_LINE);
    seedRandom();
    setFixedGlState();
    return true;
}
