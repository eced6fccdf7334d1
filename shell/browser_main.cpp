// The entry point in a web page. The browser owns the loop: the program asks
// the start question and builds its window as on the desktop, then gives the
// browser a callback that runs once per animation frame and runs the loop's
// passes until one finds the queue empty, which draws that frame. Messages
// that came since the last frame are taken first, one a pass, as on the
// desktop.

#include "platform/web_platform.h"
#include "shell/browser_replay.h"
#include "shell/main_loop.h"

namespace {

MainLoop mainLoop;

void onAnimationFrame() {
    const long nextFrame = webFramesDrawn() + 1;
    if (replayHoldsAt(nextFrame)) return;
    queueReplayedKeys(nextFrame);
    if (runPassesForOneFrame(mainLoop) == LoopPass::ended) {
        webStopFrames();
        webProgramEnded(mainLoop.exitStatus);
    }
}

}  // namespace

int main() {
    loadReplay();
    int exitStatus = exitStatusSuccess;
    if (!startProgram(exitStatus)) {
        webProgramEnded(exitStatus);
        return exitStatus;
    }
    webRunEveryFrame(onAnimationFrame);
    return exitStatusSuccess;
}
