/*
 * Turns SDL keycodes into the virtual-key codes of platform/platform.h. Runs of letters, digits,
 * function keys and keypad digits are mapped by offset, and every other key goes through a switch.
 * A second function picks out the presses the window system keeps, which translateKeyEvent drops
 * on key-down only.
 */
#include "platform/sdl_key_codes.h"

#include "platform/platform.h"

int virtualKeyFromSdl(SDL_Keycode key) {
    // SDL's letter keycodes are the lowercase ASCII letters, so the offset gives the uppercase
    // one: for SDLK_w, 'w' - 'a' = 22, and 'A' + 22 = 'W'.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    // The offset holds only while the twelve codes from virtualKeyF1 run on without a gap: F5
    // gives virtualKeyF1 + 4.
    if (key >= SDLK_F1 && key <= SDLK_F12) return virtualKeyF1 + (key - SDLK_F1);
    // SDL puts keypad 0 after keypad 9, so only 1 to 9 form a run here and 0 is left to the
    // switch. Keypad 7 gives virtualKeyNumpad0 + 7.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return virtualKeyNumpad0 + 1 + (key - SDLK_KP_1);

    switch (key) {
    case SDLK_BACKSPACE: return virtualKeyBackspace;
    case SDLK_TAB: return virtualKeyTab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return virtualKeyReturn;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return virtualKeyShift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return virtualKeyControl;
    case SDLK_PAUSE: return virtualKeyPause;
    case SDLK_CAPSLOCK: return virtualKeyCapsLock;
    case SDLK_ESCAPE: return virtualKeyEscape;
    case SDLK_SPACE: return virtualKeySpace;
    case SDLK_PAGEUP: return virtualKeyPageUp;
    case SDLK_PAGEDOWN: return virtualKeyPageDown;
    case SDLK_END: return virtualKeyEnd;
    case SDLK_HOME: return virtualKeyHome;
    case SDLK_LEFT: return virtualKeyArrowLeft;
    case SDLK_UP: return virtualKeyArrowUp;
    case SDLK_RIGHT: return virtualKeyArrowRight;
    case SDLK_DOWN: return virtualKeyArrowDown;
    case SDLK_PRINTSCREEN: return virtualKeyPrintScreen;
    case SDLK_INSERT: return virtualKeyInsert;
    case SDLK_DELETE: return virtualKeyDelete;
    case SDLK_KP_0: return virtualKeyNumpad0;
    case SDLK_KP_MULTIPLY: return virtualKeyMultiply;
    case SDLK_KP_PLUS: return virtualKeyAdd;
    case SDLK_KP_MINUS: return virtualKeySubtract;
    case SDLK_KP_PERIOD: return virtualKeyDecimal;
    case SDLK_KP_DIVIDE: return virtualKeyDivide;
    case SDLK_NUMLOCKCLEAR: return virtualKeyNumLock;
    case SDLK_SCROLLLOCK: return virtualKeyScrollLock;
    case SDLK_SEMICOLON: return virtualKeySemicolon;
    case SDLK_EQUALS: return virtualKeyEquals;
    case SDLK_COMMA: return virtualKeyComma;
    case SDLK_MINUS: return virtualKeyMinus;
    case SDLK_PERIOD: return virtualKeyPeriod;
    case SDLK_SLASH: return virtualKeySlash;
    case SDLK_BACKQUOTE: return virtualKeyBackquote;
    case SDLK_LEFTBRACKET: return virtualKeyLeftBracket;
    case SDLK_BACKSLASH: return virtualKeyBackslash;
    case SDLK_RIGHTBRACKET: return virtualKeyRightBracket;
    case SDLK_QUOTE: return virtualKeyQuote;
    case SDLK_LALT:
    case SDLK_RALT: return virtualKeyAlt;
    // 0 tells translateKeyEvent to drop the key, down or up.
    default: return 0;
    }
}

// Either Alt key counts through KMOD_ALT, so a key pressed with either one held is the window
// system's.
bool isSystemKey(SDL_Keycode key, Uint16 modifiers) {
    return key == SDLK_LALT || key == SDLK_RALT || key == SDLK_F10 || (modifiers & KMOD_ALT) != 0;
}
