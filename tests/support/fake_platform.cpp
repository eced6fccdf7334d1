/*
 * Stands in for the platform layer with no real windows, GL or message queue: each platform call
 * except platformQuitPending appends a line to fakeCalls before any check, and counters such as
 * fakeLiveWindows and fakeLiveContexts track what is held. A test resets it with
 * resetFakePlatform, makes steps fail with fakeFail, queues message-box answers and scripts
 * messages in fakeMessageScript. platformPeekMessage hands out the script, then a posted quit, and
 * once the script is empty a quit carrying fakeScriptExhaustedCode, so a loop driven by it gets a
 * quit when the script runs out.
 */
#include "tests/support/fake_platform.h"

#include <map>

std::vector<std::string> fakeCalls;
std::vector<FakeMessageBox> fakeMessageBoxes;
std::deque<MessageBoxAnswer> fakeMessageBoxAnswers;
// -1 matches no message box, so no end signal is sent.
int fakeEndSignalAtMessageBox = -1;
bool fakeClassRegistered;
bool fakeDisplayModeChanged;
bool fakeCursorHidden;
int fakeLiveWindows;
int fakeLiveContexts;
PlatformWindowStyle fakeLastWindowStyle;
// Zero-initialised, so until resetFakePlatform runs the drawable limit reads as unknown.
bool fakeDrawableLimitKnown;
int fakeDrawableMaxWidth;
int fakeDrawableMaxHeight;
// A nullopt entry stands for one empty peek, which returns false and drops it.
std::deque<std::optional<PlatformMessage>> fakeMessageScript;

namespace {

// Each failing step, with how many of its calls still succeed first.
std::map<FakeStep, int> failingSteps;
// Set by platformPostQuitMessage or by the end-signal message box, cleared only when a peek hands
// the quit out.
bool quitPosted;
int quitCode;

// Handles are distinct non-null addresses, new for every object.
char handleStore[4096];
// The first handle made is &handleStore[1]; slot 0 belongs to theModule.
int nextHandle;
template <typename Handle>
Handle newHandle() {
    return reinterpret_cast<Handle>(&handleStore[++nextHandle % sizeof handleStore]);
}
PlatformModule theModule = reinterpret_cast<PlatformModule>(&handleStore[0]);

// Counts down per step: after fakeFail(step, 2) the next two calls succeed and the third and every
// later one fail; a step never named never fails.
bool fails(FakeStep step) {
    const auto failing = failingSteps.find(step);
    if (failing == failingSteps.end()) return false;
    if (failing->second == 0) return true;
    --failing->second;
    return false;
}

}  // namespace

// Naming a step again replaces what was left of its count.
void fakeFail(FakeStep step, int succeedingCalls) { failingSteps[step] = succeedingCalls; }

// Also clears the failing steps and any posted quit; nextHandle is not reset, so handles keep
// advancing from one test to the next.
void resetFakePlatform() {
    fakeCalls.clear();
    fakeMessageBoxes.clear();
    fakeMessageBoxAnswers.clear();
    fakeEndSignalAtMessageBox = -1;
    fakeClassRegistered = false;
    fakeDisplayModeChanged = false;
    fakeCursorHidden = false;
    fakeLiveWindows = 0;
    fakeLiveContexts = 0;
    fakeLastWindowStyle = PlatformWindowStyle::windowed;
    fakeDrawableLimitKnown = true;
    fakeDrawableMaxWidth = 16384;
    fakeDrawableMaxHeight = 16384;
    fakeMessageScript.clear();
    failingSteps.clear();
    quitPosted = false;
    quitCode = 0;
}

PlatformMessage fakeKeyDownMessage(int virtualKey) {
    return {nullptr, messageKeyDown, static_cast<std::uintptr_t>(virtualKey), 1};
}
PlatformMessage fakeKeyUpMessage(int virtualKey) {
    return {nullptr, messageKeyUp, static_cast<std::uintptr_t>(virtualKey), 1};
}

MessageBoxAnswer platformMessageBox(const char* text, const char* caption,
                                    MessageBoxButtons buttons, MessageBoxIcon icon) {
    fakeCalls.push_back(std::string("messageBox ") + caption + ": " + text);
    fakeMessageBoxes.push_back({text, caption, buttons, icon});
    // Boxes count from zero: with fakeEndSignalAtMessageBox at 0 the first box posts a quit with
    // code 0 and answers none, leaving any queued answer for the next box.
    if (static_cast<int>(fakeMessageBoxes.size()) - 1 == fakeEndSignalAtMessageBox) {
        fakeCalls.push_back("endSignal");
        quitPosted = true;
        quitCode = 0;
        return MessageBoxAnswer::none;
    }
    // With nothing queued, an OK-only box answers ok and any other kind answers none.
    if (fakeMessageBoxAnswers.empty()) {
        return buttons == MessageBoxButtons::ok ? MessageBoxAnswer::ok : MessageBoxAnswer::none;
    }
    const MessageBoxAnswer answer = fakeMessageBoxAnswers.front();
    fakeMessageBoxAnswers.pop_front();
    return answer;
}

PlatformModule platformModuleHandle() {
    fakeCalls.push_back("moduleHandle");
    return theModule;
}

bool platformRegisterWindowClass(const char* className, PlatformModule module) {
    fakeCalls.push_back(std::string("registerClass ") + className);
    // Registering again while the class is held fails, as does a null module; a failure leaves
    // fakeClassRegistered as it was.
    if (fails(FakeStep::registerClass) || module == nullptr || fakeClassRegistered) return false;
    fakeClassRegistered = true;
    return true;
}

bool platformUnregisterWindowClass(const char* className, PlatformModule module) {
    fakeCalls.push_back(std::string("unregisterClass ") + className +
                        (module == nullptr ? " of no module" : ""));
    if (fails(FakeStep::unregisterClass) || module == nullptr || !fakeClassRegistered) return false;
    fakeClassRegistered = false;
    return true;
}

bool platformEnterFullscreenMode(int width, int height, int bits) {
    fakeCalls.push_back("enterFullscreen " + std::to_string(width) + "x" + std::to_string(height) +
                        "x" + std::to_string(bits));
    if (fails(FakeStep::enterFullscreen)) return false;
    fakeDisplayModeChanged = true;
    return true;
}

void platformRestoreDesktopMode() {
    fakeCalls.push_back("restoreDesktopMode");
    fakeDisplayModeChanged = false;
}

void platformShowCursor(bool show) {
    fakeCalls.push_back(show ? "showCursor" : "hideCursor");
    fakeCursorHidden = !show;
}

PlatformWindow platformCreateWindow(const char* className, const char* title,
                                    PlatformWindowStyle style, int clientWidth, int clientHeight,
                                    PlatformModule) {
    fakeCalls.push_back(std::string("createWindow ") + className + " \"" + title + "\" " +
                        (style == PlatformWindowStyle::fullscreen ? "fullscreen " : "windowed ") +
                        std::to_string(clientWidth) + "x" + std::to_string(clientHeight));
    // A failed create leaves fakeLiveWindows and fakeLastWindowStyle unchanged.
    if (fails(FakeStep::createWindow)) return nullptr;
    ++fakeLiveWindows;
    fakeLastWindowStyle = style;
    return newHandle<PlatformWindow>();
}

bool platformDestroyWindow(PlatformWindow window) {
    fakeCalls.push_back("destroyWindow");
    // The count drops only on success, so a window whose destroy failed still counts as live.
    if (fails(FakeStep::destroyWindow) || window == nullptr) return false;
    --fakeLiveWindows;
    return true;
}

void platformShowWindow(PlatformWindow) { fakeCalls.push_back("showWindow"); }

PlatformDevice platformGetDevice(PlatformWindow) {
    fakeCalls.push_back("getDevice");
    if (fails(FakeStep::getDevice)) return nullptr;
    return newHandle<PlatformDevice>();
}

bool platformReleaseDevice(PlatformWindow window, PlatformDevice device) {
    fakeCalls.push_back("releaseDevice");
    // No count is kept for devices; a release succeeds with both handles non-null and the step not
    // failing.
    return !fails(FakeStep::releaseDevice) && window != nullptr && device != nullptr;
}

int platformChoosePixelFormat(PlatformDevice, const PixelFormatRequest& request) {
    fakeCalls.push_back("choosePixelFormat " + std::to_string(request.colorBits) + "/" +
                        std::to_string(request.depthBits));
    // Every success returns the same index, 7; 0 is failure.
    return fails(FakeStep::choosePixelFormat) ? 0 : 7;
}

bool platformSetPixelFormat(PlatformDevice, int formatIndex, const PixelFormatRequest&) {
    fakeCalls.push_back("setPixelFormat " + std::to_string(formatIndex));
    return !fails(FakeStep::setPixelFormat);
}

PlatformContext platformCreateContext(PlatformDevice) {
    fakeCalls.push_back("createContext");
    if (fails(FakeStep::createContext)) return nullptr;
    ++fakeLiveContexts;
    return newHandle<PlatformContext>();
}

bool platformMakeCurrent(PlatformDevice device, PlatformContext context) {
    // A null context unbinds and needs a null device; binding needs a device. Each has its own
    // failing step.
    if (context == nullptr) {
        fakeCalls.push_back("makeNoneCurrent");
        return !fails(FakeStep::makeNoneCurrent) && device == nullptr;
    }
    fakeCalls.push_back("makeCurrent");
    return !fails(FakeStep::makeCurrent) && device != nullptr;
}

bool platformDrawableLimit(PlatformDevice device, int& maxWidth, int& maxHeight) {
    fakeCalls.push_back("drawableLimit");
    // When the limit is unknown or no device is given, it returns false and leaves maxWidth and
    // maxHeight untouched.
    if (!fakeDrawableLimitKnown || device == nullptr) return false;
    maxWidth = fakeDrawableMaxWidth;
    maxHeight = fakeDrawableMaxHeight;
    return true;
}

void platformLimitClientSize(PlatformWindow window, int maxWidth, int maxHeight) {
    fakeCalls.push_back("limitClientSize " + std::to_string(maxWidth) + "x" +
                        std::to_string(maxHeight) + (window == nullptr ? " of no window" : ""));
}

bool platformDeleteContext(PlatformContext context) {
    fakeCalls.push_back("deleteContext");
    if (fails(FakeStep::deleteContext) || context == nullptr) return false;
    --fakeLiveContexts;
    return true;
}

void platformSwapBuffers(PlatformDevice device) {
    fakeCalls.push_back(device == nullptr ? "swapBuffers of no device" : "swapBuffers");
}

bool platformPeekMessage(PlatformMessage& message) {
    fakeCalls.push_back("peekMessage");
    // A nullopt at the front yields only when no quit is pending: with a script of a key-down then
    // a nullopt and nothing posted, three peeks give the key-down, false, then the exhaustion
    // quit.
    if (!fakeMessageScript.empty() && fakeMessageScript.front().has_value()) {
        message = *fakeMessageScript.front();
        fakeMessageScript.pop_front();
        return true;
    }
    if (quitPosted) {
        quitPosted = false;
        // The exit code rides in wParam: platformPostQuitMessage(3) comes back as a quit with
        // wParam 3.
        message = {nullptr, messageQuit, static_cast<std::uintptr_t>(quitCode), 0};
        return true;
    }
    if (fakeMessageScript.empty()) {
        message = {nullptr, messageQuit, fakeScriptExhaustedCode, 0};
        return true;
    }
    fakeMessageScript.pop_front();
    return false;
}

void platformPostQuitMessage(int exitCode) {
    fakeCalls.push_back("postQuit " + std::to_string(exitCode));
    quitPosted = true;
    quitCode = exitCode;
}

bool platformQuitPending() { return quitPosted; }

std::intptr_t platformDefaultWindowProc(PlatformWindow, unsigned id, std::uintptr_t wParam,
                                        std::intptr_t) {
    fakeCalls.push_back("defaultWindowProc " + std::to_string(id) + " " + std::to_string(wParam));
    return 0;
}
