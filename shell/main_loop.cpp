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

bool startProgram(int& exitStatus) {
    const MessageBoxAnswer answer =
        platformMessageBox("Would You Like To Run In Fullscreen Mode?", "Start FullScreen?",
                           MessageBoxButtons::yesNo, MessageBoxIcon::question);
    // Told to end while the question was up: nothing is built.
    if (platformQuitPending()) {
        exitStatus = exitStatusSuccess;
        return false;
    }
    if (answer == MessageBoxAnswer::no) fullscreenMode = false;

    if (!createRenderWindow(renderWindowTitle, renderWindowWidth, renderWindowHeight,
                            renderWindowBits, fullscreenMode)) {
        exitStatus = exitStatusWithoutWindow();
        return false;
    }
    return true;
}

LoopPass runLoopPass(MainLoop& loop) {
    if (loop.done) {
        destroyRenderWindow();
        return LoopPass::ended;
    }

    PlatformMessage message{};
    if (platformPeekMessage(message)) {
        if (message.id == messageQuit) {
            loop.done = true;
            loop.exitStatus = static_cast<int>(message.wParam);
        } else {
            windowProc(message.window, message.id, message.wParam, message.lParam);
        }
        return LoopPass::tookMessage;
    }

    if (windowActive) {
        if (keyDown[virtualKeyEscape]) {
            loop.done = true;
        } else {
            renderFrame();
            platformSwapBuffers(deviceContext);
        }
    }
    if (!applyKeyActions()) {
        // The new window of a fullscreen toggle could not be built; what was
        // built is released already.
        loop.exitStatus = exitStatusWithoutWindow();
        return LoopPass::ended;
    }
    return LoopPass::foundQueueEmpty;
}

LoopPass runPassesForOneFrame(MainLoop& loop) {
    LoopPass pass = LoopPass::tookMessage;
    while (pass == LoopPass::tookMessage) pass = runLoopPass(loop);
    return pass;
}

int runMainLoop() {
    MainLoop loop;
    while (runLoopPass(loop) != LoopPass::ended) {}
    return loop.exitStatus;
}

int runProgram() {
    int exitStatus = exitStatusSuccess;
    if (!startProgram(exitStatus)) return exitStatus;
    return runMainLoop();
}
