#include "shell/window_proc.h"

#include "shell/control_state.h"
#include "shell/viewport.h"

namespace {

unsigned lowWord(std::uintptr_t value) { return static_cast<unsigned>(value & 0xFFFF); }
unsigned highWord(std::uintptr_t value) { return static_cast<unsigned>((value >> 16) & 0xFFFF); }

}  // namespace

std::intptr_t windowProc(PlatformWindow window, unsigned message, std::uintptr_t wParam,
                         std::intptr_t lParam) {
    switch (message) {
    case messageActivate:
        // Active means not minimised: a window without the focus still draws.
        windowActive = highWord(wParam) == 0;
        return 0;
    case messageSystemCommand:
        // Neither the screen saver nor monitor power saving may start while
        // the cloth is on screen.
        if (wParam == commandScreenSave || wParam == commandMonitorPower) return 0;
        break;
    case messageClose:
        // The window stays until the main loop ends and releases it.
        platformPostQuitMessage(0);
        return 0;
    case messageKeyDown:
        if (wParam < virtualKeyCodeCount) keyDown[wParam] = true;
        return 0;
    case messageKeyUp:
        if (wParam < virtualKeyCodeCount) keyDown[wParam] = false;
        return 0;
    case messageSize: {
        const auto size = static_cast<std::uintptr_t>(lParam);
        resizeViewport(static_cast<int>(lowWord(size)), static_cast<int>(highWord(size)));
        return 0;
    }
    default: break;
    }
    return platformDefaultWindowProc(window, message, wParam, lParam);
}
