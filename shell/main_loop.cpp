#include "shell/main_loop.h"

#include "platform/platform.h"
#include "render/render_frame.h"
#include "shell/control_state.h"
#include "shell/key_actions.h"
#include "shell/render_window.h"
#include "shell/window_proc.h"

namespace {

// The status when the render window could not be built. With the quit
// message waiting, the end is what the user asked for.
int exitStatusWithoutWindow() {
    return platformQuitPending() ? exitStatusSuccess : exitStatusWindowFailed;
}

}  // namespace

int runProgram() {
    const MessageBoxAnswer answer =
        platformMessageBox("Would You Like To Run In Fullscreen Mode?", "Start FullScreen?",
                           MessageBoxButtons::yesNo, MessageBoxIcon::question);
    // Told to end while the question was up: nothing is built.
    if (platformQuitPending()) return exitStatusSuccess;
    if (answer == MessageBoxAnswer::no) fullscreenMode = false;

    if (!createRenderWindow(renderWindowTitle, renderWindowWidth, renderWindowHeight,
                            renderWindowBits, fullscreenMode)) {
        return exitStatusWithoutWindow();
    }
    return runMainLoop();
}

int runMainLoop() {
    bool done = false;
    int exitStatus = exitStatusSuccess;
    for (;;) {
        if (done) {
            destroyRenderWindow();
            return exitStatus;
        }

        PlatformMessage message{};
        if (platformPeekMessage(message)) {
            if (message.id == messageQuit) {
                done = true;
                exitStatus = static_cast<int>(message.wParam);
            } else {
                windowProc(message.window, message.id, message.wParam, message.lParam);
            }
            continue;
        }

        if (windowActive) {
            if (keyDown[virtualKeyEscape]) {
                done = true;
            } else {
                renderFrame();
                platformSwapBuffers(deviceContext);
            }
        }
        if (!applyKeyActions()) return exitStatusWithoutWindow();
    }
}
