#pragma once
// A stand-in for the platform layer, linked into shell tests in place of the
// SDL one. It records every call in order, answers message boxes from a
// script, feeds the main loop from a script of messages, and can make any
// single step fail.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

// Every call, one short line each: "registerClass", "createWindow fullscreen",
// "messageBox ERROR: Window Creation Error.", ...
extern std::vector<std::string> fakeCalls;

struct FakeMessageBox {
    std::string text;
    std::string caption;
    MessageBoxButtons buttons;
    MessageBoxIcon icon;
};
extern std::vector<FakeMessageBox> fakeMessageBoxes;
// Answers for the boxes, in order; when it runs dry a Yes/No box gets no
// answer and an OK box gets OK.
extern std::deque<MessageBoxAnswer> fakeMessageBoxAnswers;
// The box (0 for the first) on screen when an end signal comes, or -1: as
// on the real platform, that box answers none, taking no scripted answer,
// and the quit message with exit code 0 waits from then on.
extern int fakeEndSignalAtMessageBox;

// The steps that can be made to fail.
enum class FakeStep {
    registerClass,
    enterFullscreen,
    createWindow,
    getDevice,
    choosePixelFormat,
    setPixelFormat,
    createContext,
    makeCurrent,      // making a context current
    makeNoneCurrent,  // making no context current
    deleteContext,
    releaseDevice,
    destroyWindow,
    unregisterClass,
};
// Every call of the step fails once the first succeedingCalls have succeeded.
void fakeFail(FakeStep step, int succeedingCalls = 0);

// What the platform holds right now.
extern bool fakeClassRegistered;
extern bool fakeDisplayModeChanged;
extern bool fakeCursorHidden;
extern int fakeLiveWindows;
extern int fakeLiveContexts;
extern PlatformWindowStyle fakeLastWindowStyle;

// What platformDrawableLimit reports: the size, or nothing when
// fakeDrawableLimitKnown is false. 16384 x 16384 by default.
extern bool fakeDrawableLimitKnown;
extern int fakeDrawableMaxWidth;
extern int fakeDrawableMaxHeight;

// One entry per call of platformPeekMessage: a message, or nothing for a
// pass that finds the queue empty. A posted quit comes at the first peek
// that has no message to give. When the script has run out and nothing is
// posted, the fake ends the loop with a quit carrying fakeScriptExhaustedCode.
extern std::deque<std::optional<PlatformMessage>> fakeMessageScript;
inline constexpr int fakeScriptExhaustedCode = 99;

// Message helpers for scripts.
PlatformMessage fakeKeyDownMessage(int virtualKey);
PlatformMessage fakeKeyUpMessage(int virtualKey);

// Forgets everything above: no failures, no calls, nothing held.
void resetFakePlatform();
