// The whole frame of the program this file is built for, on Mesa's software
// renderer, beside the same GL calls with no simulation.
//
// wholeFrame: renderFrame (the drawing, with the time step's phases in
// between) and the buffer swap, as the main loop runs them.
// frameOverDrawing: alternates blocks of those with blocks of glOnlyFrame,
// which sends the very same GL calls in the same order and skips the
// phases, and reports the two mean times and two ratios: of wall time, and
// of the time this process spends (the X server's share left out). Each
// ratio is the median over many short turns of both kinds.
//
// glOnlyFrame is the program's own frame source compiled a second time (see
// bench/CMakeLists.txt), with renderFrame renamed glOnlyFrame and each of
// the five phase calls renamed skipStepPhase, defined here to do nothing:
// it cannot drift apart from the program's frame.
//
// Needs an X display (scripts/bench.sh starts Xvfb when there is none).

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "render/render_frame.h"
#include "render/scene_setup.h"
#include "tests/support/gl_window.h"

#ifdef DRAPE_BENCH_BALL
#include "cloth/ball.h"
#endif

// The program's frame without the step's phases, and what stands for them.
bool glOnlyFrame();
void skipStepPhase() {}

namespace {

using Clock = std::chrono::steady_clock;

// A window with the sheet fallen for 300 frames, seen from the start
// camera. Where the program has a ball, which starts around the camera, it
// is moved in front of it, where drapeA's sheet falls onto it.
bool openScene(benchmark::State& state, GlWindow& window) {
    if (!openGlWindow(window, "drape frame benchmark")) {
        state.SkipWithError(SDL_GetError());
        return false;
    }
    initScene();
#ifdef DRAPE_BENCH_BALL
    ballPosition = {0, 0, -9};
#endif
    for (int frame = 0; frame < 300; ++frame) renderFrame();
    return true;
}

void wholeFrame(benchmark::State& state) {
    GlWindow window{};
    if (!openScene(state, window)) return;
    for (auto _ : state) {
        renderFrame();
        SDL_GL_SwapWindow(window.window);
    }
    glFinish();
    closeGlWindow(window);
}
BENCHMARK(wholeFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

void glOnlyFrames(benchmark::State& state) {
    GlWindow window{};
    if (!openScene(state, window)) return;
    for (auto _ : state) {
        glOnlyFrame();
        SDL_GL_SwapWindow(window.window);
    }
    glFinish();
    closeGlWindow(window);
}
BENCHMARK(glOnlyFrames)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Time spent by every thread of this process, the renderer's included; the
// X server's share of a frame is left out.
Clock::duration processTime() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

double ratio(Clock::duration numerator, Clock::duration denominator) {
    return static_cast<double>(numerator.count()) / static_cast<double>(denominator.count());
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void frameOverDrawing(benchmark::State& state) {
    GlWindow window{};
    if (!openScene(state, window)) return;
    // Blocks of frames rather than single ones: the renderer keeps work in
    // flight across frames, and a lone frame of one kind would pay for the
    // other's. The block that comes first in a pass runs measurably slower
    // (by a tenth or more here) whichever kind it is, so the kinds take turns
    // at going first.
    constexpr int framesPerBlock = 8;
    struct BlockTime {
        Clock::duration real;
        Clock::duration process;
    };
    const auto timeBlock = [&window](void (*frameKind)()) {
        const auto start = Clock::now();
        const auto processStart = processTime();
        for (int frame = 0; frame < framesPerBlock; ++frame) {
            frameKind();
            SDL_GL_SwapWindow(window.window);
        }
        glFinish();
        return BlockTime{Clock::now() - start, processTime() - processStart};
    };
    const auto wholeFrameKind = [] { renderFrame(); };
    const auto glOnlyFrameKind = [] { glOnlyFrame(); };
    Clock::duration frameTime{}, drawingTime{};
    // One ratio per turn of four blocks, one of each kind going first, so
    // that each ratio is free of the first block's handicap. Their median is
    // not swayed by the bursts of other work that a shared machine puts into
    // single blocks.
    std::vector<double> realRatios, processRatios;
    BlockTime turnFrames{}, turnDrawing{};
    bool wholeFramesFirst = true;
    for (auto _ : state) {
        BlockTime frames{}, drawing{};
        if (wholeFramesFirst) {
            frames = timeBlock(wholeFrameKind);
            drawing = timeBlock(glOnlyFrameKind);
        } else {
            drawing = timeBlock(glOnlyFrameKind);
            frames = timeBlock(wholeFrameKind);
        }
        frameTime += frames.real;
        drawingTime += drawing.real;
        turnFrames = {turnFrames.real + frames.real, turnFrames.process + frames.process};
        turnDrawing = {turnDrawing.real + drawing.real, turnDrawing.process + drawing.process};
        if (!wholeFramesFirst) {
            realRatios.push_back(ratio(turnFrames.real, turnDrawing.real));
            processRatios.push_back(ratio(turnFrames.process, turnDrawing.process));
            turnFrames = turnDrawing = {};
        }
        wholeFramesFirst = !wholeFramesFirst;
    }
    closeGlWindow(window);
    const double frames = static_cast<double>(state.iterations()) * framesPerBlock;
    state.counters["frame_us"] =
        std::chrono::duration<double, std::micro>(frameTime).count() / frames;
    state.counters["gl_only_us"] =
        std::chrono::duration<double, std::micro>(drawingTime).count() / frames;
    state.counters["frame/gl_only"] = median(realRatios);
    state.counters["cpu_frame/gl_only"] = median(processRatios);
}
// Long enough for a few dozen turns in each repetition.
BENCHMARK(frameOverDrawing)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(5);

}  // namespace
