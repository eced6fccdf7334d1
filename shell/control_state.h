#pragma once
// The shell's state, all of it: what the keyboard and the window system drive
// (the key flags, whether the window may draw, the fullscreen choice, the pin
// key's latch) and the handles of the render window. Process-wide, alive for
// the whole run; neither initScene nor the fullscreen toggle resets the flags.

#include "platform/platform.h"

// One flag per virtual-key code: set by a key-down message, cleared by the
// key-up. The F1 action clears its own flag, so one press gives one toggle.
inline constexpr int virtualKeyCodeCount = 256;
extern bool keyDown[virtualKeyCodeCount];

// False while the window is minimised: no frames are drawn and Escape waits,
// but held keys keep acting. Losing the keyboard focus does not clear it.
extern bool windowActive;

// The mode the render window is in or is being built in.
extern bool fullscreenMode;

// Set while B is held and has already toggled the pin; starts set, so a B
// held since start does nothing until it is released.
extern bool pinKeyLatch;

// What the render window holds (shell/render_window.h builds and releases
// them); null when not. A handle is forgotten as soon as it has been given
// back, so no later call hands a released handle to the platform.
extern PlatformModule moduleHandle;
extern PlatformWindow windowHandle;
extern PlatformDevice deviceContext;
extern PlatformContext renderContext;

// The largest viewport the render window's GL context draws, as it reports
// it once current; 0 x 0 while none is known (no context, or a platform that
// cannot tell), which limits nothing. The window is kept within it too.
struct ViewportLimit {
    int width;
    int height;
};
extern ViewportLimit viewportLimit;
