/*
 * Fakes the scene for shell tests: every function logs its name in fakeCalls; initScene and
 * renderFrame also count their calls and lay or step the cloth for real; forgetShapeCache only
 * logs.
 */
#include "tests/shell/fake_scene.h"

#include "cloth/rest_state.h"
#include "cloth/time_step.h"
#include "render/render_frame.h"
#include "render/scene_setup.h"
#include "render/shapes.h"
#include "tests/support/fake_platform.h"

int initSceneCalls;
int renderFrameCalls;
bool initSceneSucceeds = true;

void resetFakeScene() {
    initSceneCalls = 0;
    renderFrameCalls = 0;
    initSceneSucceeds = true;
}

bool initScene() {
    fakeCalls.push_back("initScene");
    ++initSceneCalls;
    layClothAtRest();
    return initSceneSucceeds;
}

bool renderFrame() {
    fakeCalls.push_back("renderFrame");
    ++renderFrameCalls;
    stepCloth();
    return true;
}

void forgetShapeCache() { fakeCalls.push_back("forgetShapeCache"); }
