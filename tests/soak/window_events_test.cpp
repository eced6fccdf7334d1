// The real main loop over the real SDL window on a virtual display, under
// what a window system may do to it: minimise it for many passes, rebuild it
// while minimised, shrink its client area to nothing. Events are queued
// before the loop starts; a timer closes the window later, so the loop runs
// its own passes in between and ends as a user would end it.

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <cstring>

#include "cloth/ball.h"
#include "cloth/cloth_state.h"
#include "render/render_frame.h"
#include "shell/control_state.h"
#include "shell/main_loop.h"
#include "shell/render_window.h"
#include "shell/window_proc.h"
#include "tests/support/sdl_key_event.h"

namespace {

ClothNode clothAtStart[gridSize][gridSize];

SDL_Window* programWindow() { return reinterpret_cast<SDL_Window*>(windowHandle); }

void pushKey(SDL_Keycode key, bool down) {
    SDL_Event event = sdlKeyEvent(programWindow(), key, down);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// Runs on SDL's timer thread; pushing an event is safe from there. SDL's quit
// event is what a termination signal gives, and the program takes it as the
// user closing the window, whichever window is up by then.
Uint32 closeWindowLater(Uint32, void*) {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    return 0;
}

class WindowEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (bool& key : keyDown) key = false;
        windowActive = true;
        pinKeyLatch = true;
        ballPosition = {0, 0, 0};
        ASSERT_TRUE(createRenderWindow(renderWindowTitle, renderWindowWidth, renderWindowHeight,
                                       renderWindowBits, false));
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0);
        std::memcpy(clothAtStart, clothGrid, sizeof clothGrid);
    }

    void TearDown() override {
        if (windowHandle != nullptr) destroyRenderWindow();
    }

    // The program's loop until the window is closed after `milliseconds`.
    int runLoopFor(Uint32 milliseconds) {
        EXPECT_NE(SDL_AddTimer(milliseconds, closeWindowLater, nullptr), 0);
        return runMainLoop();
    }

    bool clothMovedSinceStart() {
        return std::memcmp(clothAtStart, clothGrid, sizeof clothGrid) != 0;
    }
};

TEST_F(WindowEventsTest, MinimisedForManyPassesKeysActButNoFrameIsDrawnAndCloseStillEnds) {
    SDL_HideWindow(programWindow());
    pushKey(SDLK_l, true);
    EXPECT_EQ(runLoopFor(300), exitStatusSuccess);

    EXPECT_FALSE(windowActive);
    // L acted on every empty pass: hundreds of them in 0.3 s.
    EXPECT_GT(ballPosition.x, 100 * 0.03f);
    // No frame: the cloth never took a step.
    EXPECT_FALSE(clothMovedSinceStart());
    EXPECT_EQ(windowHandle, nullptr);
    EXPECT_EQ(renderContext, nullptr);
}

TEST_F(WindowEventsTest, AWindowRebuiltByF1WhileMinimisedIsActiveAndDraws) {
    SDL_HideWindow(programWindow());
    // Down only: a release queued right behind it would be taken before any
    // pass could act on the key. The toggle clears its own flag.
    pushKey(SDLK_F1, true);
    EXPECT_EQ(runLoopFor(400), exitStatusSuccess);

    // Rebuilt fullscreen (the display is 640 x 480), drawn: F1 reset the
    // cloth to rest, and frames have moved it since.
    EXPECT_TRUE(fullscreenMode);
    EXPECT_TRUE(windowActive);
    EXPECT_TRUE(clothMovedSinceStart());
}

TEST_F(WindowEventsTest, AClientAreaOfNothingDrawsNothingAndTheRealSizeBringsTheViewBack) {
    windowProc(windowHandle, messageSize, 0, 0);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 0);
    EXPECT_EQ(viewport[3], 1);
    for (int i = 0; i < 50; ++i) renderFrame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    windowProc(windowHandle, messageSize, 0, (renderWindowHeight << 16) | renderWindowWidth);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], renderWindowWidth);
    EXPECT_EQ(viewport[3], renderWindowHeight);
    GLfloat projection[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    EXPECT_NEAR(projection[5] / projection[0], 640.0 / 480.0, 1e-5);

    // The ball sits on the eye at start, so a drawn frame fills the view.
    renderFrame();
    unsigned char pixel[3] = {};
    glReadPixels(320, 240, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
    EXPECT_GT(pixel[0] + pixel[1] + pixel[2], 0);
    destroyRenderWindow();
}

}  // namespace
