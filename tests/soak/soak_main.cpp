// A long run of one program under a seeded random stream of key presses and
// releases, window events and fullscreen toggles, with the cloth and the
// control state checked after every pass.
//
// The keys travel the program's real path: SDL key events go through the
// platform's message queue into windowProc, and the key-action pass of the
// shell acts on them, F1 included, so every toggle destroys and rebuilds the
// real window and GL context. Most frames step the cloth alone; every
// --gl-every-th frame is the program's full frame on GL, swapped to the
// screen. At the end Escape goes through the program's own main loop.
//
// Usage: NAME_soak [--frames N] [--gl-every K] [--toggles T] [--seed S]
// A failure names the pass and the seed; the same arguments replay it.

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "cloth/cloth_state.h"
#include "cloth/parameters.h"
#include "cloth/time_step.h"
#include "platform/platform.h"
#include "render/camera.h"
#include "render/render_frame.h"
#include "shell/control_state.h"
#include "shell/key_actions.h"
#include "shell/main_loop.h"
#include "shell/render_window.h"
#include "shell/window_proc.h"
#include "tests/soak/soak_rules.h"
#include "tests/support/sdl_key_event.h"

namespace {

struct SoakOptions {
    long passes = 100000;
    long glEvery = 1;
    long toggles = 40;
    std::uint64_t seed = 0;
};

// splitmix64: the same stream from the same seed on every machine.
struct SoakRandom {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    long below(long n) { return static_cast<long>(next() % static_cast<std::uint64_t>(n)); }
    bool chance(double p) { return static_cast<double>(next() >> 11) * 0x1.0p-53 < p; }
};

// Every key that has an action in one of the programs; a program without the
// action (H in drapeA, O in drapeB) simply ignores it. Escape is kept for the
// end and F1 has its own rate.
const SDL_Keycode soakKeys[] = {
    SDLK_PAGEUP, SDLK_PAGEDOWN, SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_w, SDLK_s,
    SDLK_a,      SDLK_d,        SDLK_i,  SDLK_j,    SDLK_k,    SDLK_l,     SDLK_t, SDLK_o,
    SDLK_p,      SDLK_g,        SDLK_h,  SDLK_f,    SDLK_r,    SDLK_b,
};
constexpr int soakKeyCount = sizeof soakKeys / sizeof soakKeys[0];

struct SoakRun {
    SoakOptions options;
    std::string commandLine;
    SoakRandom random{};
    long pass = 0;
    long framesStepped = 0;
    long framesDrawn = 0;
    long toggles = 0;
    long minimisations = 0;
    long zeroSizes = 0;
    bool held[soakKeyCount] = {};
    bool f1Held = false;
    long hiddenPassesLeft = 0;  // > 0 while the window is minimised
    long zeroSizePassesLeft = 0;
    // The frozen nodes as the last frame left them, since the last reset.
    std::vector<unsigned char> frozen;
    bool frozenKnown = false;
    ClothNode nextBefore[gridSize][gridSize];
};

SoakRun run;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr,
                 "soak FAILED at pass %ld (seed %" PRIu64
                 "): %s\n"
                 "  after %ld frames stepped, %ld drawn, %ld toggles\n"
                 "  replay: %s\n",
                 run.pass, run.options.seed, what, run.framesStepped, run.framesDrawn, run.toggles,
                 run.commandLine.c_str());
    std::exit(1);
}

void check(bool condition, const char* what) {
    if (!condition) fail(what);
}

long parseCount(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0) {
        std::fprintf(stderr, "not a count: %s\n", text);
        std::exit(2);
    }
    return value;
}

SoakOptions parseOptions(int argc, char** argv) {
    SoakOptions options;
    options.seed = static_cast<std::uint64_t>(std::time(nullptr));
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s needs a value\n", name.c_str());
            std::exit(2);
        }
        const char* value = argv[++i];
        if (name == "--frames") {
            options.passes = parseCount(value);
        } else if (name == "--gl-every") {
            options.glEvery = parseCount(value);
        } else if (name == "--toggles") {
            options.toggles = parseCount(value);
        } else if (name == "--seed") {
            options.seed = std::strtoull(value, nullptr, 10);
        } else {
            std::fprintf(stderr,
                         "usage: %s [--frames N] [--gl-every K] [--toggles T] [--seed S]\n"
                         "  K = 0 steps every frame without drawing it\n",
                         argv[0]);
            std::exit(2);
        }
    }
    return options;
}

std::string describeCommand(const char* program, const SoakOptions& options) {
    char text[512];
    std::snprintf(text, sizeof text, "%s --frames %ld --gl-every %ld --toggles %ld --seed %" PRIu64,
                  program, options.passes, options.glEvery, options.toggles, options.seed);
    return text;
}

// The program's window as SDL knows it: the one whose context is current.
SDL_Window* programWindow() { return SDL_GL_GetCurrentWindow(); }

void pushKey(SDL_Keycode key, bool down) {
    SDL_Event event = sdlKeyEvent(programWindow(), key, down);
    check(SDL_PushEvent(&event) == 1, "SDL refused a key event");
}

// What a window manager may send: a client area of nothing, then the real
// size again.
void pushSizeChange(int width, int height) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(programWindow());
    event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    event.window.data1 = width;
    event.window.data2 = height;
    check(SDL_PushEvent(&event) == 1, "SDL refused a window event");
}

// The user's hands for one pass: now and then a key goes down or comes up,
// F1 is pressed at the rate that gives the wanted number of toggles, and the
// window is sometimes minimised or shrunk to nothing for a while.
void userActs() {
    if (run.f1Held) {
        pushKey(SDLK_F1, false);
        run.f1Held = false;
    }
    if (run.random.chance(1.0 / 6)) {
        const int k = static_cast<int>(run.random.below(soakKeyCount));
        run.held[k] = !run.held[k];
        pushKey(soakKeys[k], run.held[k]);
    }
    if (run.options.passes > 0 &&
        run.random.chance(static_cast<double>(run.options.toggles) / run.options.passes)) {
        pushKey(SDLK_F1, true);
        run.f1Held = true;
    }

    if (run.hiddenPassesLeft > 0 && --run.hiddenPassesLeft == 0) {
        SDL_ShowWindow(programWindow());
    } else if (run.hiddenPassesLeft == 0 && run.random.chance(1.0 / 4000)) {
        run.hiddenPassesLeft = 1 + run.random.below(300);
        ++run.minimisations;
        SDL_HideWindow(programWindow());
    }
    if (run.zeroSizePassesLeft > 0 && --run.zeroSizePassesLeft == 0) {
        pushSizeChange(renderWindowWidth, renderWindowHeight);
    } else if (run.zeroSizePassesLeft == 0 && run.random.chance(1.0 / 4000)) {
        run.zeroSizePassesLeft = 1 + run.random.below(100);
        ++run.zeroSizes;
        pushSizeChange(0, 0);
    }
}

// Every message waiting goes to the window procedure, as the main loop hands
// them over one per pass.
void dispatchMessages() {
    PlatformMessage message{};
    while (platformPeekMessage(message)) {
        check(message.id != messageQuit, "a quit message came in the middle of the run");
        windowProc(message.window, message.id, message.wParam, message.lParam);
    }
}

bool isFinite(const ClothVector& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool samePosition(const ClothVector& a, const ClothVector& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void frame() {
    const bool pinned = pinEnabled;
    ClothVector pinnedBefore[2];
    for (int i = 0; i < 2; ++i)
        pinnedBefore[i] = clothGrid[pinnedNodes[i].row][pinnedNodes[i].column].position;
    if (soakHasFrozenNodes()) std::memcpy(run.nextBefore, nextGrid, sizeof nextGrid);

    const bool drawn = run.options.glEvery > 0 && run.framesStepped % run.options.glEvery == 0;
    if (drawn) {
        renderFrame();
        platformSwapBuffers(deviceContext);
        check(glGetError() == GL_NO_ERROR, "the frame left a GL error");
        ++run.framesDrawn;
    } else {
        stepCloth();
    }
    ++run.framesStepped;

    for (int r = 0; r < gridSize; ++r) {
        for (int c = 0; c < gridSize; ++c) {
            check(isFinite(clothGrid[r][c].position), "a node's position is not finite");
            check(isFinite(clothGrid[r][c].velocity), "a node's velocity is not finite");
        }
    }
    if (pinned) {
        for (int i = 0; i < 2; ++i) {
            const ClothVector wanted = soakPinnedPositionAfterFrame(pinnedBefore[i]);
            check(
                samePosition(clothGrid[pinnedNodes[i].row][pinnedNodes[i].column].position, wanted),
                "a pinned node moved while pinning was on");
        }
    }
    if (soakHasFrozenNodes()) {
        for (int r = 0; r < gridSize; ++r) {
            for (int c = 0; c < gridSize; ++c) {
                unsigned char& wasFrozen = run.frozen[r * gridSize + c];
                const bool isFrozen = soakNodeFrozen(r, c);
                if (run.frozenKnown && wasFrozen) {
                    check(isFrozen, "a frozen node thawed without a reset");
                    check(
                        std::memcmp(&nextGrid[r][c], &run.nextBefore[r][c], sizeof(ClothNode)) == 0,
                        "a frozen node's record changed");
                }
                wasFrozen = isFrozen;
            }
        }
        run.frozenKnown = true;
    }
}

// A reset draws the random pushes from a generator seeded with the
// clock; seeding it from the soak's seed keeps a run replayable.
void reseedAfterReset() {
    std::srand(static_cast<unsigned>(run.options.seed ^ static_cast<std::uint64_t>(run.pass)));
    run.frozenKnown = false;
}

void onePass() {
    userActs();
    dispatchMessages();
    if (windowActive) {
        check(!keyDown[virtualKeyEscape], "Escape is down in the middle of the run");
        frame();
    }
    const bool resets = keyDown['R'];
    const bool toggles = keyDown[virtualKeyF1];
    check(applyKeyActions(), "the fullscreen toggle could not rebuild the window");
    if (toggles) {
        ++run.toggles;
        check(!keyDown[virtualKeyF1], "F1 is still down after its toggle");
        check(windowHandle != nullptr && renderContext != nullptr, "the toggle left no window");
        // The new window starts with nothing pending; it must not be hidden
        // by a minimisation of the old one.
        run.hiddenPassesLeft = 0;
        run.zeroSizePassesLeft = 0;
    }
    if (resets || toggles) reseedAfterReset();
    check(cameraPitch >= -90 && cameraPitch <= 90, "the pitch left -90..90");
    check(std::isfinite(cameraYaw) && isFinite(cameraOffset), "the camera is not finite");
    check(soakSceneObjectsFinite(), "the ball is not finite");
}

// Lets go of everything, brings the window back, and ends the run with
// Escape through the program's own loop.
int endWithEscape() {
    for (int k = 0; k < soakKeyCount; ++k) {
        if (run.held[k]) pushKey(soakKeys[k], false);
    }
    if (run.hiddenPassesLeft > 0) SDL_ShowWindow(programWindow());
    if (run.zeroSizePassesLeft > 0) pushSizeChange(renderWindowWidth, renderWindowHeight);
    dispatchMessages();
    check(windowActive, "the window is still inactive after it was shown again");
    pushKey(SDLK_ESCAPE, true);
    const int status = runMainLoop();
    check(status == exitStatusSuccess, "Escape did not end the program with status 0");
    check(windowHandle == nullptr && deviceContext == nullptr && renderContext == nullptr,
          "the window was not released at the end");
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    run.options = parseOptions(argc, argv);
    run.commandLine = describeCommand(argv[0], run.options);
    run.random.state = run.options.seed;
    run.frozen.assign(gridSize * gridSize, 0);

    // As if the start question had been answered No.
    fullscreenMode = false;
    check(createRenderWindow(renderWindowTitle, renderWindowWidth, renderWindowHeight,
                             renderWindowBits, fullscreenMode),
          "the render window could not be built");
    reseedAfterReset();

    for (run.pass = 0; run.pass < run.options.passes; ++run.pass) onePass();
    endWithEscape();

    std::printf("soak %s seed %" PRIu64
                ": %ld passes, %ld frames stepped (%ld drawn on GL), "
                "%ld fullscreen toggles, %ld minimisations, %ld zero sizes: no finding\n",
                argv[0], run.options.seed, run.options.passes, run.framesStepped, run.framesDrawn,
                run.toggles, run.minimisations, run.zeroSizes);
    return 0;
}
