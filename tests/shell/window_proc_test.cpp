// What the window procedure does with each message.

#include <gtest/gtest.h>

#include <string>

#include "shell/window_proc.h"
#include "tests/shell/shell_test_state.h"

namespace {

class WindowProcTest : public ::testing::Test {
protected:
    // Resets keyDown to all false, windowActive to true and the fake platform, so calls logged by
    // one test cannot leak into the next.
    void SetUp() override { resetShellState(); }
};

// Only the high word decides. Any nonzero high word, such as 0xFFFF0000 whose low word is 0, means
// inactive. windowActive starts at the opposite value, so every case has to change it.
TEST_F(WindowProcTest, ActivationMeansNotMinimised) {
    struct Case {
        std::uintptr_t wParam;
        bool active;
    };
    // Low word: inactive 0, active 1, click-active 2; high word: minimised.
    for (const Case& c : {Case{0, true}, Case{1, true}, Case{2, true}, Case{0x10000, false},
                          Case{0x10001, false}, Case{0xFFFF0000, false}}) {
        windowActive = !c.active;
        EXPECT_EQ(windowProc(nullptr, messageActivate, c.wParam, 0), 0);
        EXPECT_EQ(windowActive, c.active) << std::hex << c.wParam;
    }
}

// keyDown is indexed directly by the virtual-key code, and a release clears only its own entry.
TEST_F(WindowProcTest, KeysSetAndClearTheirFlagOnly) {
    windowProc(nullptr, messageKeyDown, 'W', 1);
    windowProc(nullptr, messageKeyDown, virtualKeyF1, 1);
    EXPECT_TRUE(keyDown['W']);
    EXPECT_TRUE(keyDown[virtualKeyF1]);
    windowProc(nullptr, messageKeyUp, 'W', 1);
    EXPECT_FALSE(keyDown['W']);
    EXPECT_TRUE(keyDown[virtualKeyF1]);
    EXPECT_EQ(std::count(std::begin(keyDown), std::end(keyDown), true), 1);
}

// 0x10000 + 'W' has 'W' in its low bits yet sets nothing, so the code is bounds-checked whole
// rather than masked.
TEST_F(WindowProcTest, AKeyCodeOutsideTheTableTouchesNothing) {
    windowProc(nullptr, messageKeyDown, 256, 1);
    windowProc(nullptr, messageKeyDown, 0x10000 + 'W', 1);
    EXPECT_EQ(std::count(std::begin(keyDown), std::end(keyDown), true), 0);
}

TEST_F(WindowProcTest, CloseAsksTheLoopToQuitAndLeavesTheWindow) {
    // Posts quit with code 0 and makes no other call, so the window outlives the message.
    EXPECT_EQ(windowProc(nullptr, messageClose, 0, 0), 0);
    EXPECT_EQ(fakeCalls, std::vector<std::string>{"postQuit 0"});
}

TEST_F(WindowProcTest, ScreenSaverAndMonitorPowerNeverReachTheSystem) {
    EXPECT_EQ(windowProc(nullptr, messageSystemCommand, commandScreenSave, 0), 0);
    EXPECT_EQ(windowProc(nullptr, messageSystemCommand, commandMonitorPower, 0), 0);
    EXPECT_TRUE(fakeCalls.empty());

    // Any other command, and any other message, gets the default handling.
    windowProc(nullptr, messageSystemCommand, 0xF020, 0);
    windowProc(nullptr, 0x0200, 0, 0);
    // The log writes ids and wParam in decimal: 0xF020 appears as 61472 and 0x0200 as 512.
    EXPECT_EQ(fakeCalls,
              (std::vector<std::string>{"defaultWindowProc 274 61472", "defaultWindowProc 512 0"}));
}

}  // namespace
