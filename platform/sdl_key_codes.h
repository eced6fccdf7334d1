#pragma once
// Keys as SDL reports them, turned into the virtual-key codes of
// platform/platform.h.

#include <SDL2/SDL_keycode.h>

// The virtual-key code of a key, or 0 for a key that has none. The code
// follows the key's meaning on the active layout, as Windows codes do: the key
// that types "w" is W wherever it sits.
int virtualKeyFromSdl(SDL_Keycode key);

// Keys that the window system keeps for itself (Alt, F10 and anything pressed
// with Alt held) and that the program therefore never sees go down.
bool isSystemKey(SDL_Keycode key, Uint16 modifiers);
