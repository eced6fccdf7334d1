#pragma once
// A key going down or up in `window`, as SDL reports a key from the X
// server, for the tests that drive a real program window with keys.

#include <SDL2/SDL.h>

inline SDL_Event sdlKeyEvent(SDL_Window* window, SDL_Keycode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(window);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return event;
}
