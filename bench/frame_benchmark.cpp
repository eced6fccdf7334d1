// drapeA's whole frame on Mesa's software renderer, beside the same GL calls
// with no simulation.
//
// wholeFrame: renderFrame (the drawing, with the time step's phases in
// between) and the buffer swap, as the main loop runs them.
// frameOverDrawing: alternates blocks of those with blocks of glOnlyFrame
// below, which sends the very same GL calls in the same order and skips the
// phases, and reports the two mean times and two ratios: of wall time, and
// of the time this process spends (the X server's share left out). Each
// ratio is the median over many short turns of both kinds.
//
// Needs an X display (scripts/bench.sh starts Xvfb when there is none).

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "cloth/ball.h"
#include "cloth/parameters.h"
#include "render/frame_pieces.h"
#include "render/render_frame.h"
#include "render/scene_setup.h"
#include "tests/support/gl_window.h"

namespace {

using Clock = std::chrono::steady_clock;

// variants/drapeA/render_frame_a.cpp without the five phase calls: keep the two in step.
void glOnlyFrame() {
    beginFrame();
    drawCubeAt(0, 0, -45 * spacing, 0.45);
    drawRoomBox(-45 * spacing, 45 * spacing, GL_FRONT_AND_BACK, GL_FILL);
    drawBall(ballPosition);
    drawCubeAt(0, -22 * spacing, 0, 45 * spacing / 10);
    drawClothQuads(true);
    drawTableTop(45 * spacing / 4, -135 * spacing / 4, -225 * spacing / 4);
    glColor3f(1, 0, 0);
    passOverNodes();
    drawCubeAgain(-22 * spacing, 45 * spacing / 10);
}

// A window with the sheet fallen onto the table, seen from a camera that
// has it in view (the start camera sits inside the ball).
bool openScene(benchmark::State& state, GlWindow& window) {
    if (!openGlWindow(window, "drape frame benchmark")) {
        state.SkipWithError(SDL_GetError());
        return false;
    }
    initScene();
    ballPosition = {0, 0, -9};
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
            drawing = timeBlock(glOnlyFrame);
        } else {
            drawing = timeBlock(glOnlyFrame);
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
    state.counters["frame_us"] = std::chrono::duration<double, std::micro>(frameTime).count() / frames;
    state.counters["gl_only_us"] = std::chrono::duration<double, std::micro>(drawingTime).count() / frames;
    state.counters["frame/gl_only"] = median(realRatios);
    state.counters["cpu_frame/gl_only"] = median(processRatios);
}
// Long enough for a few dozen turns in each repetition.
BENCHMARK(frameOverDrawing)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(5);

}  // namespace
