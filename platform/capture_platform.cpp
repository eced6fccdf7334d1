// The platform operations for drape-capture. There is no display: what needs
// a window fails as it would with no display, though a capture never asks
// for one (its key script refuses F1, so no render window is ever built);
// a message box can only be written to standard error.

#include "platform/capture_platform.h"

#include <cstdio>

#include "platform/message_queue.h"

namespace {

struct CapturePlatformState {
    // The one module; its handle is this tag's address.
    char moduleTag = 0;
    PlatformMessageQueue queue;
};

CapturePlatformState capturePlatform;

}  // namespace

void captureQueueMessage(const PlatformMessage& message) {
    queueMessage(capturePlatform.queue, message);
}

MessageBoxAnswer platformMessageBox(const char* text, const char* caption, MessageBoxButtons,
                                    MessageBoxIcon) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    return MessageBoxAnswer::none;
}

// A capture has no window for the desktop to know.
void platformSetProgramIdentity(const char*, const PlatformIcon&) {}

PlatformModule platformModuleHandle() {
    return reinterpret_cast<PlatformModule>(&capturePlatform.moduleTag);
}

bool platformRegisterWindowClass(const char*, PlatformModule) { return false; }
bool platformUnregisterWindowClass(const char*, PlatformModule) { return true; }
bool platformEnterFullscreenMode(int, int, int) { return false; }
void platformRestoreDesktopMode() {}
void platformShowCursor(bool) {}

PlatformWindow platformCreateWindow(const char*, const char*, PlatformWindowStyle, int, int,
                                    PlatformModule) {
    return nullptr;
}
bool platformDestroyWindow(PlatformWindow) { return true; }
void platformShowWindow(PlatformWindow) {}
PlatformDevice platformGetDevice(PlatformWindow) { return nullptr; }
bool platformReleaseDevice(PlatformWindow, PlatformDevice) { return true; }
int platformChoosePixelFormat(PlatformDevice, const PixelFormatRequest&) { return 0; }
bool platformSetPixelFormat(PlatformDevice, int, const PixelFormatRequest&) { return false; }
PlatformContext platformCreateContext(PlatformDevice) { return nullptr; }
bool platformMakeCurrent(PlatformDevice, PlatformContext) { return true; }
bool platformDeleteContext(PlatformContext) { return true; }
bool platformDrawableLimit(PlatformDevice, int&, int&) { return false; }
void platformLimitClientSize(PlatformWindow, int, int) {}

// The capture reads each frame back from the buffer it was drawn into.
void platformSwapBuffers(PlatformDevice) {}

bool platformPeekMessage(PlatformMessage& message) {
    return takeMessage(capturePlatform.queue, message);
}

void platformPostQuitMessage(int exitCode) { postQuit(capturePlatform.queue, exitCode); }

bool platformQuitPending() { return capturePlatform.queue.quitPosted; }

std::intptr_t platformDefaultWindowProc(PlatformWindow, unsigned, std::uintptr_t, std::intptr_t) {
    return 0;
}
