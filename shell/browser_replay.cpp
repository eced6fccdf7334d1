#include "shell/browser_replay.h"

#include <emscripten.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "capture/key_script.h"
#include "cloth/random.h"
#include "platform/gl_call_trace.h"
#include "platform/web_platform.h"
#include "render/camera.h"
#include "render/cloth_vertex_hash.h"

// ---- What the page asked for: window.drapeReplay -----------------------------------

// The JavaScript in EM_JS is not C++: clang-format would break its ===.
// clang-format off
EM_JS(int, pageAsksReplay, (), {
    return typeof drapeReplay === 'object' && drapeReplay !== null ? 1 : 0;
});

// The number `name`, or NaN when it is not given or not a number.
EM_JS(double, replayNumber, (const char* name), {
    const value = drapeReplay[UTF8ToString(name)];
    return typeof value === 'number' ? value : NaN;
});

// Element `index` of the number list `name`, or NaN.
EM_JS(double, replayListNumber, (const char* name, int index), {
    const list = drapeReplay[UTF8ToString(name)];
    return Array.isArray(list) && typeof list[index] === 'number' ? list[index] : NaN;
});

EM_JS(int, replayListLength, (const char* name), {
    const list = drapeReplay[UTF8ToString(name)];
    return Array.isArray(list) ? list.length : -1;
});

// The text `name` in memory the caller frees, or null when not given.
EM_JS(char*, replayText, (const char* name), {
    const value = drapeReplay[UTF8ToString(name)];
    if (typeof value !== 'string') return 0;
    const size = lengthBytesUTF8(value) + 1;
    const text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
});
// clang-format on

namespace {

struct Replay {
    std::vector<KeyEvent> keyEvents;
    std::size_t nextKeyEvent = 0;
    long lastFrame = 0;  // 0: no end

    // The GL calls from before the first window to the end of frame
    // tracedFrames, when asked for.
    long tracedFrames = 0;
    std::string trace;
    bool tracing = false;
};

Replay replay;

// A whole number from `lowest` to `highest`, as the page gave it.
bool wholeNumber(double value, double lowest, double highest) {
    return std::isfinite(value) && value == std::floor(value) && value >= lowest &&
           value <= highest;
}

void refuse(const char* what) {
    std::fprintf(stderr, "drapeReplay: %s; the replay is not played\n", what);
}

void stopTracing() {
    if (!replay.tracing) return;
    stopGlCallTrace();
    replay.tracing = false;
}

}  // namespace

void loadReplay() {
    if (pageAsksReplay() == 0) return;
    Replay asked;

    const double seed = replayNumber("seed");
    const bool seedGiven = !std::isnan(seed);
    if (seedGiven && !wholeNumber(seed, 0, 4294967295.0))
        return refuse("seed is not a whole number from 0 to 4294967295");

    const int cameraParts = replayListLength("camera");
    float camera[5] = {};
    if (cameraParts != -1) {
        if (cameraParts != 5) return refuse("camera is not five numbers: pitch, yaw, x, y, z");
        for (int i = 0; i < 5; ++i) {
            const double part = replayListNumber("camera", i);
            if (!std::isfinite(part))
                return refuse("camera is not five numbers: pitch, yaw, x, y, z");
            camera[i] = static_cast<float>(part);
        }
        if (camera[0] < -90 || camera[0] > 90)
            return refuse("the camera's pitch is not from -90 to 90");
    }

    if (char* keys = replayText("keys"); keys != nullptr) {
        std::string error;
        const bool parsed = parseKeyScript(keys, "drapeReplay.keys", asked.keyEvents, error);
        std::free(keys);
        if (!parsed) return refuse(error.c_str());
    }

    for (const char* name : {"stopAfter", "traceFrames"}) {
        const double frames = replayNumber(name);
        if (std::isnan(frames)) continue;
        if (!wholeNumber(frames, 1, 999999)) {
            return refuse(
                (std::string(name) + " is not a whole number of frames from 1 to 999999").c_str());
        }
        (name[0] == 's' ? asked.lastFrame : asked.tracedFrames) = static_cast<long>(frames);
    }

    replay = std::move(asked);
    if (seedGiven) fixRandomSeed(static_cast<unsigned>(seed));
    if (cameraParts == 5) {
        cameraPitch = camera[0];
        cameraYaw = camera[1];
        cameraOffset = {camera[2], camera[3], camera[4]};
    }
    if (replay.tracedFrames > 0) {
        startGlCallTrace(replay.trace);
        replay.tracing = true;
    }
}

void queueReplayedKeys(long frame) {
    if (frame == replay.tracedFrames + 1) stopTracing();
    for (const KeyEvent& event :
         takeKeyEvents(replay.keyEvents, replay.nextKeyEvent, static_cast<int>(frame))) {
        webQueueKeyMessage(event.virtualKey, event.down);
    }
}

bool replayHoldsAt(long frame) {
    const bool holds = replay.lastFrame > 0 && frame > replay.lastFrame;
    if (holds) stopTracing();
    return holds;
}

// ---- What the page reads afterwards --------------------------------------------------

extern "C" {

// The GL calls traced, one a line in the text of platform/gl_call_trace.h.
EMSCRIPTEN_KEEPALIVE const char* drapeReplayTrace() { return replay.trace.c_str(); }

// The cloth's vertices as the frames draw them, hashed: 16 hexadecimal
// digits, as drape-capture --cloth-hash prints them.
EMSCRIPTEN_KEEPALIVE const char* drapeClothHash() {
    static char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, clothVertexHash());
    return text;
}

}  // extern "C"
