// drapeA's whole frame on Mesa's software renderer, beside the same GL calls
// with no simulation.
//
// wholeFrame: renderFrame (the drawing, with the time step's phases in
// between) and the buffer swap, as the main loop runs them.
// frameOverDrawing: alternates blocks of those with blocks of glOnlyFrame
// below, which sends the very same GL calls in the same order and skips the
// phases, and reports the two times and their ratio.
//
// Needs an X display (scripts/bench.sh starts Xvfb when there is none).

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>

#include "cloth/ball.h"
#include "cloth/parameters.h"
#include "render/frame_pieces.h"
#include "render/render_frame.h"
#include "render/scene_setup.h"
#include "tests/support/gl_window.h"

namespace {

// render/render_frame_a.cpp without the five phase calls: keep the two in step.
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

void frameOverDrawing(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    GlWindow window{};
    if (!openScene(state, window)) return;
    Clock::duration frameTime{}, drawingTime{};
    // Blocks of frames rather than single ones: the renderer keeps work in
    // flight across frames, and a lone frame of one kind would pay for the
    // other's. The block that comes first in a pass runs measurably slower
    // (by a tenth or more here) whichever kind it is, so the kinds take turns
    // at going first.
    constexpr int framesPerBlock = 8;
    const auto timeBlock = [&window](void (*frameKind)()) {
        const auto start = Clock::now();
        for (int frame = 0; frame < framesPerBlock; ++frame) {
            frameKind();
            SDL_GL_SwapWindow(window.window);
        }
        glFinish();
        return Clock::now() - start;
    };
    const auto wholeFrameKind = [] { renderFrame(); };
    bool wholeFramesFirst = true;
    for (auto _ : state) {
        if (wholeFramesFirst) {
            frameTime += timeBlock(wholeFrameKind);
            drawingTime += timeBlock(glOnlyFrame);
        } else {
            drawingTime += timeBlock(glOnlyFrame);
            frameTime += timeBlock(wholeFrameKind);
        }
        wholeFramesFirst = !wholeFramesFirst;
    }
    closeGlWindow(window);
    const double frames = static_cast<double>(state.iterations()) * framesPerBlock;
    state.counters["frame_us"] = std::chrono::duration<double, std::micro>(frameTime).count() / frames;
    state.counters["gl_only_us"] = std::chrono::duration<double, std::micro>(drawingTime).count() / frames;
    state.counters["frame/gl_only"] =
        static_cast<double>(frameTime.count()) / static_cast<double>(drawingTime.count());
}
BENCHMARK(frameOverDrawing)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
