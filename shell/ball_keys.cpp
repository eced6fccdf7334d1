#include "shell/ball_keys.h"

#include "cloth/ball.h"
#include "cloth/cloth_state.h"
#include "shell/control_state.h"
#include "shell/scene_object_keys.h"

void resetBall() { ballPosition = {0, 0, -gridLast * spacing}; }

void applySceneObjectKeys() {
    if (keyDown['I']) ballPosition.z += sceneObjectStep();
    if (keyDown['L']) ballPosition.x += sceneObjectStep();
    if (keyDown['J']) ballPosition.x -= sceneObjectStep();
    if (keyDown['K']) ballPosition.z -= sceneObjectStep();
    if (keyDown['T']) resetBall();
    if (keyDown['O']) ballPosition.y -= sceneObjectStep();
    if (keyDown['P']) ballPosition.y += sceneObjectStep();
    // The node comes from the column counter as the last grid loop left it:
    // one past the last column after a frame, which is node (1, 0); the last
    // column after initScene, which is node (0, gridLast). Both in the grid.
    if (keyDown['G']) clothNodeAt(column).position.y -= sceneObjectStep();
}
