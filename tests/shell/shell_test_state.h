#pragma once
// Puts every piece of process-wide state that the shell reads or writes back
// to how a program starts, so each test begins from a fresh run.

#include <algorithm>

#include "cloth/ball.h"
#include "cloth/parameters.h"
#include "render/camera.h"
#include "shell/control_state.h"
#include "shell/render_window.h"
#include "tests/shell/fake_scene.h"
#include "tests/support/fake_platform.h"

inline void resetShellState() {
    resetFakePlatform();
    resetFakeScene();
    std::fill(std::begin(keyDown), std::end(keyDown), false);
    windowActive = true;
    fullscreenMode = true;
    pinKeyLatch = true;
    pinEnabled = true;
    cameraPitch = 0;
    cameraYaw = 0;
    cameraOffset = {0, 0, 0};
    ballPosition = {0, 0, 0};
    moduleHandle = nullptr;
    windowHandle = nullptr;
    deviceContext = nullptr;
    renderContext = nullptr;
    viewportLimit = {0, 0};
}
