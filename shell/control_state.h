#pragma once
// What the keyboard and the window system drive: the key flags, whether the
// window may draw, the fullscreen choice and the pin key's latch. Process-wide,
// alive for the whole run; neither initScene nor the fullscreen toggle resets
// any of it.

// One flag per virtual-key code: set by a key-down message, cleared by the
// key-up. The F1 action clears its own flag, so one press gives one toggle.
inline constexpr int virtualKeyCodeCount = 256;
extern bool keyDown[virtualKeyCodeCount];

// False while the window is minimised: no frames are drawn and Escape waits,
// but held keys keep acting.
extern bool windowActive;

// The mode the render window is in or is being built in.
extern bool fullscreenMode;

// Set while B is held and has already toggled the pin; starts set, so a B
// held since start does nothing until it is released.
extern bool pinKeyLatch;
