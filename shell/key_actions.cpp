#include "shell/key_actions.h"

#include <cmath>

#include "cloth/parameters.h"
#include "platform/platform.h"
#include "render/camera.h"
#include "render/scene_setup.h"
#include "shell/control_state.h"
#include "shell/render_window.h"
#include "shell/scene_object_keys.h"

namespace {

// The yaw turned by `degrees`, in radians. The yaw goes to double before the
// sum: a float sum would round away the yaw's last bits.
double yawPlus(double degrees) {
    return (static_cast<double>(cameraYaw) + degrees) * degreesToRadians;
}

// Every term is computed in double from the current angles and added to the
// float component, which keeps the result.
void moveAlongView(double sign) {
    const double p = cameraPitch * degreesToRadians;
    const double q = yawPlus(90);
    cameraOffset.y += sign * (cameraStep * std::sin(p));
    cameraOffset.z += sign * (std::cos(p) * (cameraStep * std::sin(q)));
    cameraOffset.x += sign * (std::cos(q) * (cameraStep * std::cos(p)));
}

void moveInHorizontalPlane(double sign) {
    const double q = yawPlus(90);
    cameraOffset.x += sign * (cameraStep * std::cos(q));
    cameraOffset.z += sign * (cameraStep * std::sin(q));
}

void moveTowards(double angle) {
    cameraOffset.x += cameraStep * std::cos(angle);
    cameraOffset.z += cameraStep * std::sin(angle);
}

// One toggle per press however long B is held.
void applyPinKey() {
    if (keyDown['B'] && !pinKeyLatch) {
        pinKeyLatch = true;
        pinEnabled = !pinEnabled;
    }
    if (!keyDown['B']) pinKeyLatch = false;
}

// The key's flag is cleared first, so one key-down message gives one toggle.
bool toggleFullscreen() {
    keyDown[virtualKeyF1] = false;
    destroyRenderWindow();
    fullscreenMode = !fullscreenMode;
    return createRenderWindow(renderWindowTitle, renderWindowWidth, renderWindowHeight,
                              renderWindowBits, fullscreenMode);
}

}  // namespace

bool applyKeyActions() {
    if (keyDown[virtualKeyPageUp] && cameraPitch > -90) cameraPitch -= 1.5;
    applySceneObjectKeys();
    if (keyDown[virtualKeyPageDown] && cameraPitch < 90) cameraPitch += 1.5;
    if (keyDown['W']) moveAlongView(1);
    if (keyDown[virtualKeyArrowUp]) moveInHorizontalPlane(1);
    if (keyDown['S']) moveAlongView(-1);
    if (keyDown[virtualKeyArrowDown]) moveInHorizontalPlane(-1);
    if (keyDown[virtualKeyArrowRight]) cameraYaw += 1.6f;
    if (keyDown[virtualKeyArrowLeft]) cameraYaw -= 1.6f;
    if (keyDown['A']) moveTowards(cameraYaw * degreesToRadians);
    if (keyDown['D']) moveTowards(yawPlus(180));
    if (keyDown['R']) initScene();
    applyPinKey();
    if (keyDown[virtualKeyF1] && !toggleFullscreen()) return false;
    return true;
}
