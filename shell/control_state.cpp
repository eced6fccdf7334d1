/*
 * Defines the shell's state: fullscreen until the start question says No, the pin latch set,
 * handles null.
 */
#include "shell/control_state.h"

bool keyDown[virtualKeyCodeCount];
bool windowActive = true;
bool fullscreenMode = true;
bool pinKeyLatch = true;

PlatformModule moduleHandle = nullptr;
PlatformWindow windowHandle = nullptr;
PlatformDevice deviceContext = nullptr;
PlatformContext renderContext = nullptr;
ViewportLimit viewportLimit = {0, 0};
