#include "shell/browser_replay.h"

#include <emscripten.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "capture/key_script.h"
#include "cloth/random.h"
#include "platform/gl_call_trace.h"
#include "platform/platform.h"
#include "platform/web_platform.h"
#include "render/camera.h"
#include "render/cloth_vertex_hash.h"

namespace {

struct Replay {
    std::vector<KeyEvent> keyEvents;
    std::size_t nextKeyEvent = 0;
    long lastFrame = 0;  // 0: no end

    // The GL calls from the first window's creation to the end of frame
    // tracedFrames, when asked for.
    long tracedFrames = 0;
    std::string trace;
    bool tracing = false;

    std::string error;
};

Replay replay;

}  // namespace

void queueReplayedKeys(long frame) {
    if (replay.tracing && frame == replay.tracedFrames + 1) {
        stopGlCallTrace();
        replay.tracing = false;
    }
    for (const KeyEvent& event : takeKeyEvents(replay.keyEvents, replay.nextKeyEvent, static_cast<int>(frame))) {
        webQueueKeyMessage(event.virtualKey, event.down);
    }
}

bool replayHoldsAt(long frame) {
    const bool holds = replay.lastFrame > 0 && frame > replay.lastFrame;
    if (holds && replay.tracing) {
        stopGlCallTrace();
        replay.tracing = false;
    }
    return holds;
}

// ---- What the page's tests call -------------------------------------------------------

extern "C" {

EMSCRIPTEN_KEEPALIVE void drapeReplayFixSeed(unsigned seed) { fixRandomSeed(seed); }

EMSCRIPTEN_KEEPALIVE void drapeReplayPlaceCamera(float pitch, float yaw, float x, float y, float z) {
    cameraPitch = pitch;
    cameraYaw = yaw;
    cameraOffset = {x, y, z};
}

// 1 when the script is taken; 0 with the reason in drapeReplayError().
EMSCRIPTEN_KEEPALIVE int drapeReplayKeys(const char* script) {
    replay.keyEvents.clear();
    replay.nextKeyEvent = 0;
    return parseKeyScript(script, "keys", replay.keyEvents, replay.error) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* drapeReplayError() { return replay.error.c_str(); }

EMSCRIPTEN_KEEPALIVE void drapeReplayStopAfter(long frames) { replay.lastFrame = frames; }

// Records the GL calls from now, while the start question is up, to the end
// of frame `frames`: the window's creation (its viewport and initScene) and
// the frames. drapeReplayTrace() gives them.
EMSCRIPTEN_KEEPALIVE void drapeReplayTraceFrames(long frames) {
    replay.tracedFrames = frames;
    replay.trace.clear();
    startGlCallTrace(replay.trace);
    replay.tracing = true;
}

EMSCRIPTEN_KEEPALIVE const char* drapeReplayTrace() { return replay.trace.c_str(); }

// The cloth's vertices as the frames draw them, hashed: 16 hexadecimal digits.
EMSCRIPTEN_KEEPALIVE const char* drapeClothHash() {
    static char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, clothVertexHash());
    return text;
}

}  // extern "C"
