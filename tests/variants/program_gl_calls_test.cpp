// Each program's GL calls from a new render window through its first two
// frames, recorded on real GL (tests/support/gl_call_recorder.h) and held
// line for line to the calls written from the program's tables
// (tests/variants/expected_gl_calls.h): every call and every
// argument, so that a slip in a size, a colour, a polygon mode or a normal
// fails even where no pixel test would see it. Written once and compiled
// for every program.
//
// The same executable writes the expected calls to a file, for a test of
// another GL layer (the browser's) that must be given the same calls:
//
//     <program>_gl_call_tests --write-expected PATH
//
// (build/release/tests/variants/drapeB_gl_call_tests, ...). PATH then holds
// the trace text of platform/gl_call_trace.h, one call a line, each ending
// in a newline: the viewport and projection that a new 640 x 480 render
// window sets, initScene's GL state, then frames 1 and 2. Everything is as a
// program starts: the camera unturned at the origin, pinning on, the ball
// (where there is one) at the origin; and initScene seeds rand() with
// glCallTraceSeed (1) rather than the clock, so that random pushes, and
// with them its cloth, come out the same from this C library's rand().
// Display lists are numbered as a new context hands them out, from 1. No
// display is needed to write the file; exit status 0, or 1 (with the reason
// on standard error) when it cannot be written.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/gl_call_trace.h"
#include "render/render_frame.h"
#include "shell/render_window.h"
#include "tests/support/gl_call_script.h"
#include "tests/variants/expected_gl_calls.h"

namespace {

// From nothing to a new render window, as at start or after F1, then two
// frames as the main loop draws them.
std::string recordFirstFrames() {
    std::string trace;
    startGlCallTrace(trace);
    const bool created = createRenderWindow(renderWindowTitle, renderWindowWidth,
                                            renderWindowHeight, renderWindowBits, false);
    if (created) {
        renderFrame();
        platformSwapBuffers(deviceContext);
        renderFrame();
        platformSwapBuffers(deviceContext);
    }
    stopGlCallTrace();
    EXPECT_TRUE(created);
    destroyRenderWindow();
    return trace;
}

// The program's first window, and a second one after the first has gone, as
// F1 leaves things: the new context has no lists yet, so it must record its
// shapes afresh, under the same names, and draw the same.
TEST(GlCalls, FirstTwoFramesOfEachNewRenderWindow) {
    startAsAProgramDoes();
    const std::string expected = expectedGlCalls(clothOfFirstFrames());
    for (const char* window : {"first render window", "render window after F1"}) {
        SCOPED_TRACE(window);
        const std::string difference = firstDifference(expected, recordFirstFrames());
        EXPECT_TRUE(difference.empty()) << difference;
    }
}

int writeExpected(const char* path) {
    startAsAProgramDoes();
    const std::string calls = expectedGlCalls(clothOfFirstFrames());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << calls;
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s: %s\n", path, std::strerror(errno));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--write-expected") == 0) return writeExpected(argv[2]);
    if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--write-expected PATH] [gtest options]\n", argv[0]);
        return 2;
    }
    return RUN_ALL_TESTS();
}
