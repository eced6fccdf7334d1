// The whole program over the fake platform: start question, loop passes,
// exit statuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/main_loop.h"
#include "tests/shell/shell_test_state.h"

namespace {

using Script = std::deque<std::optional<PlatformMessage>>;
const std::optional<PlatformMessage> emptyQueue;

// Minimised gives wParam 1 << 16, which is 65536, and active gives 1; both parameters are what the
// loop reads to tell the two states apart.
PlatformMessage activation(bool minimised) {
    return {nullptr, messageActivate, minimised ? (std::uintptr_t{1} << 16) : 1, 0};
}
const PlatformMessage closeMessage = {nullptr, messageClose, 0, 0};

// Counts exact matches in the fake's call record, so the string must match the recorded call
// character for character; a call whose text differs in any detail counts as zero.
long countCalls(const std::string& call) {
    return std::count(fakeCalls.begin(), fakeCalls.end(), call);
}

// Every test runs against shared fake state and shell globals, so SetUp must clear them before
// each test, and the looping tests clear them again before each case.
class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetShellState();
        // Windowed unless a test answers otherwise.
        fakeMessageBoxAnswers = {MessageBoxAnswer::no};
    }
};

// Each case ends at once through the scripted close, so runProgram returns after one question; an
// unanswered box (none) leads to fullscreen, the same as yes.
TEST_F(MainLoopTest, TheStartQuestionChoosesTheMode) {
    struct Case {
        MessageBoxAnswer answer;
        PlatformWindowStyle style;
    };
    for (const Case& c : {Case{MessageBoxAnswer::yes, PlatformWindowStyle::fullscreen},
                          Case{MessageBoxAnswer::no, PlatformWindowStyle::windowed},
                          Case{MessageBoxAnswer::none, PlatformWindowStyle::fullscreen}}) {
        resetShellState();
        fakeMessageBoxAnswers = {c.answer};
        fakeMessageScript = {closeMessage};
        EXPECT_EQ(runProgram(), exitStatusSuccess);
        // ASSERT stops the case before fakeMessageBoxes[0] is read when no box was shown at all.
        ASSERT_FALSE(fakeMessageBoxes.empty());
        EXPECT_EQ(fakeMessageBoxes[0].text, "Would You Like To Run In Fullscreen Mode?");
        EXPECT_EQ(fakeMessageBoxes[0].caption, "Start FullScreen?");
        EXPECT_EQ(fakeMessageBoxes[0].buttons, MessageBoxButtons::yesNo);
        EXPECT_EQ(fakeMessageBoxes[0].icon, MessageBoxIcon::question);
        EXPECT_EQ(fakeLastWindowStyle, c.style);
    }
}

// Two empty passes give two frames and the close gives none; only the first renderFrame found is
// checked for a swapBuffers straight after it.
TEST_F(MainLoopTest, EachEmptyPassDrawsAFrameThenSwaps) {
    fakeMessageScript = {emptyQueue, emptyQueue, closeMessage};
    EXPECT_EQ(runProgram(), exitStatusSuccess);
    EXPECT_EQ(renderFrameCalls, 2);
    const auto frame = std::find(fakeCalls.begin(), fakeCalls.end(), "renderFrame");
    ASSERT_NE(frame, fakeCalls.end());
    EXPECT_EQ(*(frame + 1), "swapBuffers");
}

// The end comes from Escape held on the empty pass, which draws nothing; the status stays success
// rather than taking the key's parameter, and the class is unregistered exactly once.
TEST_F(MainLoopTest, EscapeEndsWithStatusZeroWhateverTheLastMessageCarried) {
    // The last message taken is Escape's key-down, whose parameter is 0x1B.
    fakeMessageScript = {fakeKeyDownMessage(virtualKeyEscape), emptyQueue};
    EXPECT_EQ(runProgram(), exitStatusSuccess);
    EXPECT_EQ(renderFrameCalls, 0);
    EXPECT_EQ(countCalls("unregisterClass OpenGL"), 1);
    EXPECT_EQ(fakeLiveWindows, 0);
}

// The first empty pass draws the only frame; the two empty entries after the close are never
// drawn, and the close gives exactly one postQuit 0 and one destroyWindow.
TEST_F(MainLoopTest, ClosingTheWindowEndsWithStatusZeroAndOneRelease) {
    fakeMessageScript = {emptyQueue, closeMessage, emptyQueue, emptyQueue};
    EXPECT_EQ(runProgram(), exitStatusSuccess);
    // The quit message comes at once: no pass after the close draws.
    EXPECT_EQ(renderFrameCalls, 1);
    EXPECT_EQ(countCalls("postQuit 0"), 1);
    EXPECT_EQ(countCalls("destroyWindow"), 1);
    EXPECT_FALSE(fakeClassRegistered);
}

// Both key-downs are taken in message passes; the empty pass then applies R, so initScene runs a
// second time after the start's call, and Escape stops it from drawing. The last empty entry is
// left in the script, so the end comes without taking it.
TEST_F(MainLoopTest, EscapeAndResetInOnePassResetThenEndWithoutAFrame) {
    fakeMessageScript = {fakeKeyDownMessage(virtualKeyEscape), fakeKeyDownMessage('R'), emptyQueue,
                         emptyQueue};
    EXPECT_EQ(runProgram(), exitStatusSuccess);
    EXPECT_EQ(renderFrameCalls, 0);
    EXPECT_EQ(initSceneCalls, 2);
    // The loop ended on the pass after, without taking another message.
    EXPECT_EQ(fakeMessageScript.size(), 1u);
}

TEST_F(MainLoopTest, AMessagePassAppliesNoKeys) {
    fakeMessageScript = {fakeKeyDownMessage('I'),
                         fakeKeyDownMessage('L'),
                         fakeKeyUpMessage('L'),
                         emptyQueue,
                         fakeKeyUpMessage('I'),
                         emptyQueue,
                         closeMessage};
    runProgram();
    EXPECT_EQ(ballPosition.z, 0.03f);
    EXPECT_EQ(ballPosition.x, 0.0f);
}

TEST_F(MainLoopTest, AMinimisedWindowDrawsNothingAndLetsEscapeWaitButKeysAct) {
    fakeMessageScript = {activation(true),
                         fakeKeyDownMessage(virtualKeyEscape),
                         fakeKeyDownMessage('I'),
                         emptyQueue,
                         emptyQueue,
                         activation(false),
                         emptyQueue,
                         emptyQueue};
    EXPECT_EQ(runProgram(), exitStatusSuccess);
    EXPECT_EQ(renderFrameCalls, 0);
    EXPECT_EQ(ballPosition.z, 3 * 0.03f);
    EXPECT_EQ(fakeMessageScript.size(), 1u);
}

// Starting windowed, the first F1 builds a fullscreen window and the repeated key-down builds a
// windowed one again, so there are two windowed builds and three initScene calls; the empty passes
// while F1 is held toggle nothing.
TEST_F(MainLoopTest, F1TogglesOncePerKeyDownMessage) {
    fakeMessageScript = {fakeKeyDownMessage(virtualKeyF1),
                         emptyQueue,
                         emptyQueue,
                         emptyQueue,
                         fakeKeyDownMessage(virtualKeyF1),  // auto-repeat of the held key
                         emptyQueue,
                         emptyQueue,
                         closeMessage};
    EXPECT_EQ(runProgram(), exitStatusSuccess);
    EXPECT_EQ(countCalls("createWindow OpenGL \"Oxam's OpenGL Framework\" fullscreen 640x480"), 1);
    EXPECT_EQ(countCalls("createWindow OpenGL \"Oxam's OpenGL Framework\" windowed 640x480"), 2);
    EXPECT_EQ(initSceneCalls, 3);
    EXPECT_FALSE(fullscreenMode);
    EXPECT_EQ(fakeLiveWindows, 0);
    EXPECT_FALSE(fakeClassRegistered);
}

TEST_F(MainLoopTest, NoToAWindowInsteadOfTheRefusedFullscreenEndsTheProgramAsTheUserChose) {
    // Windowed start; the display then refuses fullscreen and the user
    // does not want a window instead.
    fakeFail(FakeStep::enterFullscreen);
    // The first no answers the start question and the second refuses a window instead; the closing
    // error box needs no answer.
    fakeMessageBoxAnswers = {MessageBoxAnswer::no, MessageBoxAnswer::no};
    fakeMessageScript = {fakeKeyDownMessage(virtualKeyF1), emptyQueue, emptyQueue};

    // Refusing the window counts as the user's choice to end, so the status is 0 and postQuit 0 is
    // the very last call.
    EXPECT_EQ(runProgram(), 0);

    ASSERT_GE(fakeCalls.size(), 2u);
    EXPECT_EQ(fakeCalls[fakeCalls.size() - 2], "messageBox ERROR: Program Will Now Close.");
    EXPECT_EQ(fakeCalls.back(), "postQuit 0");
    EXPECT_EQ(countCalls("destroyWindow"), 1);
    // The last empty entry is never taken: the loop ends on the pass after F1.
    EXPECT_EQ(fakeMessageScript.size(), 1u);
}

TEST_F(MainLoopTest, AnEndSignalEndsTheProgramWithStatusZeroAndNothingLeftBehind) {
    // On a box, the signal takes it down (fakeEndSignalAtMessageBox); in the
    // loop, the platform hands out its quit message with exit code 0.
    const PlatformMessage endSignalQuit = {nullptr, messageQuit, 0, 0};
    // signalAtBox picks, in the order asked, the box at which the end signal arrives; 0 is the
    // start question and 1 the second box, and -1 leaves every box alone so the end comes from the
    // scripted quit instead. boxesAsked and windowsCreated are the counts expected once the
    // program has ended.
    struct Case {
        std::string moment;
        std::deque<MessageBoxAnswer> answers;
        bool fullscreenRefused;
        int signalAtBox;
        Script script;
        std::size_t boxesAsked;
        long windowsCreated;
    };
    // The F1 case starts windowed (answer no), so its single window is the windowed one; the
    // fullscreen case builds one fullscreen window and ends on the quit taken after one empty
    // pass.
    const Case cases[] = {
        {"the start question", {}, false, 0, {}, 1, 0},
        {"the window-instead question at start", {MessageBoxAnswer::yes}, true, 1, {}, 2, 0},
        {"the window-instead question at F1",
         {MessageBoxAnswer::no},
         true,
         1,
         {fakeKeyDownMessage(virtualKeyF1), emptyQueue, emptyQueue},
         2,
         1},
        {"fullscreen",
         {MessageBoxAnswer::yes},
         false,
         -1,
         {emptyQueue, endSignalQuit, emptyQueue},
         1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        resetShellState();
        fakeMessageBoxAnswers = c.answers;
        if (c.fullscreenRefused) fakeFail(FakeStep::enterFullscreen);
        fakeEndSignalAtMessageBox = c.signalAtBox;
        fakeMessageScript = c.script;

        EXPECT_EQ(runProgram(), 0);

        // No further question, nothing more to tell, nothing held.
        EXPECT_EQ(fakeMessageBoxes.size(), c.boxesAsked);
        // Adding the two styles counts every window built, whichever mode each case ended up in.
        EXPECT_EQ(
            countCalls("createWindow OpenGL \"Oxam's OpenGL Framework\" fullscreen 640x480") +
                countCalls("createWindow OpenGL \"Oxam's OpenGL Framework\" windowed 640x480"),
            c.windowsCreated);
        EXPECT_EQ(fakeLiveWindows, 0);
        EXPECT_EQ(fakeLiveContexts, 0);
        // Even when the end comes while fullscreen, the desktop mode must be back and the cursor
        // shown.
        EXPECT_FALSE(fakeDisplayModeChanged);
        EXPECT_FALSE(fakeCursorHidden);
    }
}

// With 1, the start still builds its window (one destroyWindow is counted), so the failure falls
// on the rebuild that F1 asks for; the error box is the last call and the last empty entry is
// never taken.
TEST_F(MainLoopTest, AWindowThatCannotBeRebuiltEndsTheProgramAsAFailure) {
    fakeFail(FakeStep::createWindow, 1);
    fakeMessageScript = {fakeKeyDownMessage(virtualKeyF1), emptyQueue, emptyQueue};

    EXPECT_EQ(runProgram(), 1);

    EXPECT_EQ(fakeCalls.back(), "messageBox ERROR: Window Creation Error.");
    EXPECT_EQ(countCalls("destroyWindow"), 1);
    EXPECT_FALSE(fakeClassRegistered);
    EXPECT_EQ(fakeMessageScript.size(), 1u);
}

// The browser and drape-capture run passes until one finds the queue empty;
// each pass must say what it did, and the loop's own state must carry the
// end over to the pass that releases the window.
TEST_F(MainLoopTest, EachPassSaysWhatItDid) {
    // A quit whose parameter is 7 shows that the loop's exit status is taken from the quit
    // message's wParam.
    const PlatformMessage quitWithSeven = {nullptr, messageQuit, 7, 0};
    struct Case {
        std::string what;
        Script script;
        std::vector<LoopPass> passes;
        int exitStatus;
        int frames;
    };
    // frames counts renderFrame calls over the passes run; a case whose last expected pass is
    // foundQueueEmpty stops there with the window still live.
    const Case cases[] = {
        {"a key message, then an empty queue",
         {fakeKeyDownMessage('I'), emptyQueue},
         {LoopPass::tookMessage, LoopPass::foundQueueEmpty},
         0,
         1},
        {"Escape held: the empty pass draws nothing, the next one ends",
         {fakeKeyDownMessage(virtualKeyEscape), emptyQueue},
         {LoopPass::tookMessage, LoopPass::foundQueueEmpty, LoopPass::ended},
         0,
         0},
        {"a quit message with its parameter",
         {emptyQueue, quitWithSeven},
         {LoopPass::foundQueueEmpty, LoopPass::tookMessage, LoopPass::ended},
         7,
         1},
        {"minimised: the empty pass still applies keys, without a frame",
         // clang-format off
         {activation(true), emptyQueue}, {LoopPass::tookMessage, LoopPass::foundQueueEmpty}, 0, 0},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetShellState();
        fakeMessageBoxAnswers = {MessageBoxAnswer::no};
        // -1 is only a starting value; startProgram writes the status through the reference and
        // returns true when the program started.
        int status = -1;
        ASSERT_TRUE(startProgram(status));
        fakeMessageScript = c.script;

        // The loop object carries state between passes, so one MainLoop must be passed to every
        // runLoopPass of a case.
        MainLoop loop;
        std::vector<LoopPass> passes;
        // Runs no more passes than the case expects and stops early on ended, so an unexpected
        // early end shows as a shorter list.
        while (passes.size() < c.passes.size()) {
            passes.push_back(runLoopPass(loop));
            if (passes.back() == LoopPass::ended) break;
        }
        EXPECT_EQ(passes, c.passes);
        EXPECT_EQ(renderFrameCalls, c.frames);
        // Release is checked only when the loop ended, since the other cases stop with the window
        // still held.
        if (passes.back() == LoopPass::ended) {
            EXPECT_EQ(loop.exitStatus, c.exitStatus);
            EXPECT_EQ(fakeLiveWindows, 0);
        }
    }
}

// The start builds its window before the failure is set, so only the rebuild that F1 asks for
// fails.
TEST_F(MainLoopTest, APassThatCannotRebuildTheWindowEndsWithItsStatus) {
    int status = -1;
    ASSERT_TRUE(startProgram(status));
    fakeFail(FakeStep::createWindow);
    fakeMessageScript = {fakeKeyDownMessage(virtualKeyF1), emptyQueue};

    MainLoop loop;
    // The pass that takes F1 still reports tookMessage; the failure shows as ended on the next
    // pass, with the window-failed status.
    EXPECT_EQ(runLoopPass(loop), LoopPass::tookMessage);
    EXPECT_EQ(runLoopPass(loop), LoopPass::ended);
    EXPECT_EQ(loop.exitStatus, exitStatusWindowFailed);
    EXPECT_EQ(fakeLiveWindows, 0);
}

// Two ways a start can fail: the end signal at the first box leaves the status at success, while a
// window that cannot be built gives the window-failed status. Either way startProgram returns
// false and no window is left.
TEST_F(MainLoopTest, AStartThatEndsTellsItsStatus) {
    struct Case {
        std::string what;
        bool endSignalAtQuestion;
        int exitStatus;
    };
    for (const Case& c : {Case{"told to end at the question", true, exitStatusSuccess},
                          Case{"no window", false, exitStatusWindowFailed}}) {
        SCOPED_TRACE(c.what);
        resetShellState();
        fakeMessageBoxAnswers = {MessageBoxAnswer::no};
        if (c.endSignalAtQuestion) {
            fakeEndSignalAtMessageBox = 0;
        } else {
            fakeFail(FakeStep::createWindow);
        }
        int status = -1;
        EXPECT_FALSE(startProgram(status));
        EXPECT_EQ(status, c.exitStatus);
        EXPECT_EQ(fakeLiveWindows, 0);
    }
}

}  // namespace
