#pragma once
// The window procedure: every message the main loop takes for the window
// comes here. It keeps keyDown and windowActive up to date.

#include <cstdint>

#include "platform/platform.h"

std::intptr_t windowProc(PlatformWindow window, unsigned message, std::uintptr_t wParam,
                         std::intptr_t lParam);
