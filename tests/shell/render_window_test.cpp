// Building and releasing the render window over a platform whose steps fail
// on demand.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "shell/main_loop.h"
#include "shell/render_window.h"
#include "tests/shell/shell_test_state.h"

namespace {

using Calls = std::vector<std::string>;

const std::string startQuestion =
    "messageBox Start FullScreen?: Would You Like To Run In Fullscreen Mode?";
const std::string windowClass = "registerClass OpenGL";
const std::string fullscreenWindow =
    "createWindow OpenGL \"Oxam's OpenGL Framework\" fullscreen 640x480";
const std::string windowedWindow =
    "createWindow OpenGL \"Oxam's OpenGL Framework\" windowed 640x480";

// The calls of a fullscreen start that gets as far as `lastCall`, inclusive.
Calls fullscreenStartUpTo(const std::string& lastCall) {
    const Calls all = {startQuestion,
                       "moduleHandle",
                       windowClass,
                       "enterFullscreen 640x480x16",
                       "hideCursor",
                       fullscreenWindow,
                       "getDevice",
                       "choosePixelFormat 16/16",
                       "setPixelFormat 7",
                       "createContext",
                       "makeCurrent",
                       "drawableLimit",
                       "limitClientSize 16384x16384",
                       "showWindow",
                       "initScene"};
    Calls upTo;
    for (const std::string& call : all) {
        upTo.push_back(call);
        if (call == lastCall) break;
    }
    return upTo;
}

// Takes first by value, so nesting joined calls never changes the lists it is given.
Calls joined(Calls first, const Calls& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

class RenderWindowTest : public ::testing::Test {
protected:
    void SetUp() override { resetShellState(); }
};

struct CreationFailure {
    std::optional<FakeStep> step;  // none: initScene fails
    std::string failingCall;
    std::string message;
    Calls release;  // what destroyRenderWindow gives back, in order
};

// Each case fails one step of a fullscreen start. Expected: the start up to the failing call, then
// the releases for what had been built, then the error box. The desktop mode and cursor come back
// first, then the context, device, window and class in that order. A failed makeCurrent still
// deletes the context that was created.
TEST_F(RenderWindowTest, EachFailingStepReleasesWhatWasBuiltThenTellsTheUserAndEndsTheProgram) {
    const Calls restore = {"restoreDesktopMode", "showCursor"};
    const Calls unregister = {"unregisterClass OpenGL"};
    const Calls window = {"destroyWindow"};
    const Calls device = {"releaseDevice"};
    const Calls context = {"forgetShapeCache", "makeNoneCurrent", "deleteContext"};
    const CreationFailure failures[] = {
        {FakeStep::createWindow, fullscreenWindow, "Window Creation Error.",
         joined(restore, unregister)},
        {FakeStep::getDevice, "getDevice", "Can't Create A GL Device Context.",
         joined(joined(restore, window), unregister)},
        {FakeStep::choosePixelFormat, "choosePixelFormat 16/16",
         "Can't Find A Suitable PixelFormat.",
         joined(joined(joined(restore, device), window), unregister)},
        {FakeStep::setPixelFormat, "setPixelFormat 7", "Can't Set The PixelFormat.",
         joined(joined(joined(restore, device), window), unregister)},
        {FakeStep::createContext, "createContext", "Can't Create A GL Rendering Context.",
         joined(joined(joined(restore, device), window), unregister)},
        {FakeStep::makeCurrent, "makeCurrent", "Can't Activate The GL Rendering Context.",
         joined(joined(joined(joined(restore, context), device), window), unregister)},
        {std::nullopt, "initScene", "Initialization Failed.",
         joined(joined(joined(joined(restore, context), device), window), unregister)},
    };
    for (const CreationFailure& failure : failures) {
        SCOPED_TRACE(failure.message);
        resetShellState();
        fakeMessageBoxAnswers = {MessageBoxAnswer::yes};
        if (failure.step) {
            fakeFail(*failure.step);
        } else {
            // No fake step stands for the scene, so its failure comes from initSceneSucceeds.
            initSceneSucceeds = false;
        }

        EXPECT_EQ(runProgram(), exitStatusWindowFailed);

        const Calls expected =
            joined(joined(fullscreenStartUpTo(failure.failingCall), failure.release),
                   {"messageBox ERROR: " + failure.message});
        EXPECT_EQ(fakeCalls, expected);
        // Exactly two boxes: the start question and the error.
        ASSERT_EQ(fakeMessageBoxes.size(), 2u);
        EXPECT_EQ(fakeMessageBoxes[1].buttons, MessageBoxButtons::ok);
        EXPECT_EQ(fakeMessageBoxes[1].icon, MessageBoxIcon::exclamation);
        EXPECT_FALSE(fakeClassRegistered);
        EXPECT_FALSE(fakeDisplayModeChanged);
        EXPECT_FALSE(fakeCursorHidden);
        EXPECT_EQ(fakeLiveWindows, 0);
        EXPECT_EQ(fakeLiveContexts, 0);
        EXPECT_EQ(windowHandle, nullptr);
        EXPECT_EQ(deviceContext, nullptr);
        EXPECT_EQ(renderContext, nullptr);
        // The requested mode stays fullscreen even though the start failed.
        EXPECT_TRUE(fullscreenMode);
    }
}

// A windowed start never enters fullscreen or hides the cursor, so its release has no
// restoreDesktopMode or showCursor.
TEST_F(RenderWindowTest, AWindowedFailureLeavesTheDisplayModeAndCursorAlone) {
    fakeMessageBoxAnswers = {MessageBoxAnswer::no};
    fakeFail(FakeStep::getDevice);

    EXPECT_EQ(runProgram(), exitStatusWindowFailed);

    EXPECT_EQ(fakeCalls, (Calls{startQuestion, "moduleHandle", windowClass, windowedWindow,
                                "getDevice", "destroyWindow", "unregisterClass OpenGL",
                                "messageBox ERROR: Can't Create A GL Device Context."}));
    EXPECT_FALSE(fullscreenMode);
}

// When the class cannot be registered nothing has been built, so not even unregisterClass is
// called.
TEST_F(RenderWindowTest, AClassThatCannotBeRegisteredReleasesNothing) {
    fakeFail(FakeStep::registerClass);

    EXPECT_EQ(runProgram(), exitStatusWindowFailed);

    EXPECT_EQ(fakeCalls, (Calls{startQuestion, "moduleHandle", windowClass,
                                "messageBox ERROR: Failed To Register The Window Class."}));
    EXPECT_EQ(fakeMessageBoxes.back().buttons, MessageBoxButtons::ok);
    EXPECT_EQ(fakeMessageBoxes.back().icon, MessageBoxIcon::exclamation);
}

// createRenderWindow is called directly, so no start question is asked; only the first yes is
// used, for the window-instead box.
TEST_F(RenderWindowTest, ARefusedFullscreenAnsweredYesRunsInAWindow) {
    fakeFail(FakeStep::enterFullscreen);
    fakeMessageBoxAnswers = {MessageBoxAnswer::yes, MessageBoxAnswer::yes};

    ASSERT_TRUE(createRenderWindow(renderWindowTitle, 640, 480, 16, true));

    ASSERT_EQ(fakeMessageBoxes.size(), 1u);
    EXPECT_EQ(
        fakeMessageBoxes[0].text,
        "The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use Windowed Mode Instead?");
    EXPECT_EQ(fakeMessageBoxes[0].caption, "Oxam GL");
    EXPECT_EQ(fakeMessageBoxes[0].buttons, MessageBoxButtons::yesNo);
    EXPECT_EQ(fakeMessageBoxes[0].icon, MessageBoxIcon::exclamation);
    EXPECT_FALSE(fullscreenMode);
    EXPECT_EQ(fakeLastWindowStyle, PlatformWindowStyle::windowed);
    EXPECT_FALSE(fakeCursorHidden);
    EXPECT_NE(renderContext, nullptr);

    // Windowed from now on: nothing to give back to the display.
    fakeCalls.clear();
    destroyRenderWindow();
    EXPECT_EQ(fakeCalls, (Calls{"forgetShapeCache", "makeNoneCurrent", "deleteContext",
                                "releaseDevice", "destroyWindow", "unregisterClass OpenGL"}));
}

TEST_F(RenderWindowTest, ARefusedFullscreenNotAcceptedClosesTheProgramWithTheClassStillRegistered) {
    struct Case {
        MessageBoxAnswer answer;
        int exitStatus;
        Calls afterTheLastBox;
    };
    // No is the user's choice to end, as closing the window is; a question
    // that could not be answered (the box could not be shown) leaves the
    // program failed.
    const Case cases[] = {{MessageBoxAnswer::no, 0, {"postQuit 0"}},
                          {MessageBoxAnswer::none, 1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exitStatus);
        resetShellState();
        fakeFail(FakeStep::enterFullscreen);
        // The first answer is the start question's yes; the second answers the window-instead box.
        fakeMessageBoxAnswers = {MessageBoxAnswer::yes, c.answer};

        EXPECT_EQ(runProgram(), c.exitStatus);

        // Three boxes: the start question, the window-instead question and the closing error.
        ASSERT_EQ(fakeMessageBoxes.size(), 3u);
        EXPECT_EQ(fakeMessageBoxes[2].text, "Program Will Now Close.");
        EXPECT_EQ(fakeMessageBoxes[2].caption, "ERROR");
        EXPECT_EQ(fakeMessageBoxes[2].buttons, MessageBoxButtons::ok);
        EXPECT_EQ(fakeMessageBoxes[2].icon, MessageBoxIcon::stop);
        const auto lastBox = std::find(fakeCalls.begin(), fakeCalls.end(),
                                       "messageBox ERROR: Program Will Now Close.");
        ASSERT_NE(lastBox, fakeCalls.end());
        // No adds postQuit 0 after the closing box; none adds nothing, and the status is 1.
        EXPECT_EQ(Calls(lastBox + 1, fakeCalls.end()), c.afterTheLastBox);
        // The class is still registered at the end, while no window is left.
        EXPECT_TRUE(fakeClassRegistered);
        EXPECT_EQ(fakeLiveWindows, 0);
    }
}

struct ShutdownFailure {
    FakeStep step;
    std::string message;
};

// Each case builds a fullscreen window and fails one release; every later release is still made,
// and one box with the information icon follows the failed call.
TEST_F(RenderWindowTest, EveryShutdownFailureIsToldAndTheShutdownGoesOn) {
    const ShutdownFailure failures[] = {
        {FakeStep::makeNoneCurrent, "Release Of DC And RC Failed."},
        {FakeStep::deleteContext, "Release Rendering Context Failed."},
        {FakeStep::releaseDevice, "Release Device Context Failed."},
        {FakeStep::destroyWindow, "Could Not Release hWnd."},
        {FakeStep::unregisterClass, "Could Not Unregister Class."},
    };
    const Calls releases = {
        "restoreDesktopMode", "showCursor",    "forgetShapeCache", "makeNoneCurrent",
        "deleteContext",      "releaseDevice", "destroyWindow",    "unregisterClass OpenGL"};
    for (const ShutdownFailure& failure : failures) {
        SCOPED_TRACE(failure.message);
        resetShellState();
        ASSERT_TRUE(createRenderWindow(renderWindowTitle, 640, 480, 16, true));
        fakeCalls.clear();
        fakeFail(failure.step);

        destroyRenderWindow();

        // Every release is still made, and the message comes right after
        // the step that failed.
        Calls expected;
        for (const std::string& call : releases) {
            expected.push_back(call);
            // Maps each failing step to the call the fake records for it, so the box is expected
            // right after that call.
            const bool failedHere =
                (failure.step == FakeStep::makeNoneCurrent && call == "makeNoneCurrent") ||
                (failure.step == FakeStep::deleteContext && call == "deleteContext") ||
                (failure.step == FakeStep::releaseDevice && call == "releaseDevice") ||
                (failure.step == FakeStep::destroyWindow && call == "destroyWindow") ||
                (failure.step == FakeStep::unregisterClass && call == "unregisterClass OpenGL");
            if (failedHere) expected.push_back("messageBox SHUTDOWN ERROR: " + failure.message);
        }
        EXPECT_EQ(fakeCalls, expected);
        ASSERT_EQ(fakeMessageBoxes.size(), 1u);
        EXPECT_EQ(fakeMessageBoxes[0].buttons, MessageBoxButtons::ok);
        EXPECT_EQ(fakeMessageBoxes[0].icon, MessageBoxIcon::information);
        EXPECT_EQ(windowHandle, nullptr);
        EXPECT_EQ(deviceContext, nullptr);
        EXPECT_EQ(renderContext, nullptr);
        // moduleHandle ends up null exactly when the class could not be unregistered, and stays
        // set in every other case.
        EXPECT_EQ(moduleHandle == nullptr, failure.step == FakeStep::unregisterClass);
    }
}

// The second release finds every handle already null and gives back nothing but the class; the
// fake reports that unregisterClass failed, which gives the shutdown box.
TEST_F(RenderWindowTest, ReleasedHandlesAreNeverGivenBackTwice) {
    ASSERT_TRUE(createRenderWindow(renderWindowTitle, 640, 480, 16, false));
    destroyRenderWindow();
    fakeCalls.clear();

    destroyRenderWindow();

    EXPECT_EQ(fakeCalls, (Calls{"unregisterClass OpenGL",
                                "messageBox SHUTDOWN ERROR: Could Not Unregister Class."}));
}

// drawableLimit is asked between makeCurrent and showWindow. When the limit is known, the client
// area is limited to it and it is kept in viewportLimit; when it is not known, there is no
// limitClientSize and the limit stays at 0 by 0.
TEST_F(RenderWindowTest, TheWindowIsKeptWithinWhatItsContextDrawsFromBeforeItIsShown) {
    struct Case {
        bool known;
        int maxWidth;
        int maxHeight;
        Calls betweenCurrentAndShown;
        ViewportLimit limit;
    };
    const Case cases[] = {
        // clang-format off
        {true, 16384, 16384, {"drawableLimit", "limitClientSize 16384x16384"}, {16384, 16384}},
        {true, 8192, 4096, {"drawableLimit", "limitClientSize 8192x4096"}, {8192, 4096}},
        // A platform that cannot tell limits nothing.
        {false, 0, 0, {"drawableLimit"}, {0, 0}},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxWidth);
        resetShellState();
        fakeDrawableLimitKnown = c.known;
        fakeDrawableMaxWidth = c.maxWidth;
        fakeDrawableMaxHeight = c.maxHeight;

        ASSERT_TRUE(createRenderWindow(renderWindowTitle, 640, 480, 16, false));

        const auto current = std::find(fakeCalls.begin(), fakeCalls.end(), "makeCurrent");
        const auto shown = std::find(fakeCalls.begin(), fakeCalls.end(), "showWindow");
        ASSERT_TRUE(current < shown);
        EXPECT_EQ(Calls(current + 1, shown), c.betweenCurrentAndShown);
        EXPECT_EQ(viewportLimit.width, c.limit.width);
        EXPECT_EQ(viewportLimit.height, c.limit.height);

        // The limit was the context's, and goes with it.
        destroyRenderWindow();
        // Releasing the window sets the stored limit back to 0 by 0.
        EXPECT_EQ(viewportLimit.width, 0);
        EXPECT_EQ(viewportLimit.height, 0);
    }
}

// The whole windowed build, in order; the scene starts only after the window is shown. The pixel
// format asked for with 16 bits draws to a window and supports OpenGL, double buffering and RGBA,
// with no stencil, accumulation or auxiliary buffers.
TEST_F(RenderWindowTest, TheViewportIsSetBeforeTheSceneAndTheWindowShownOnceCurrent) {
    ASSERT_TRUE(createRenderWindow(renderWindowTitle, 640, 480, 16, false));
    EXPECT_EQ(fakeCalls,
              (Calls{"moduleHandle", windowClass, windowedWindow, "getDevice",
                     "choosePixelFormat 16/16", "setPixelFormat 7", "createContext", "makeCurrent",
                     "drawableLimit", "limitClientSize 16384x16384", "showWindow", "initScene"}));
    const PixelFormatRequest request = pixelFormatRequest(16);
    EXPECT_TRUE(request.drawToWindow && request.supportOpenGl && request.doubleBuffer &&
                request.rgba);
    EXPECT_EQ(request.stencilBits, 0);
    EXPECT_EQ(request.accumBits, 0);
    EXPECT_EQ(request.auxBuffers, 0);
}

}  // namespace
