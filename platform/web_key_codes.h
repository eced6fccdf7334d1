#pragma once
// Keys as a browser reports them (the DOM's KeyboardEvent.key and .code),
// turned into the virtual-key codes of platform/platform.h. Plain code with
// no browser in it, so that it is tested natively.

#include <string_view>

// The virtual-key code of a key, or 0 for a key that has none. As on the
// desktop the code follows the key's meaning on the active layout where the
// layout gives it one (the key that types "w" is W wherever it sits); keys
// whose `key` is something else (a shifted symbol, a letter of another
// script, a dead key) are known by their place, `code`. The keypad's keys
// are always the keypad's, whatever Num Lock makes them type.
int virtualKeyFromDom(std::string_view key, std::string_view code);

// Keys pressed with Control, Alt or Meta belong to the browser (reload,
// close the tab, the menus), as Alt's belong to the window system on the
// desktop: the program never sees them go down.
bool isBrowserShortcut(bool control, bool alt, bool meta);

// Keys whose default action in a page would scroll it or open the browser's
// help; the page keeps them for the program.
bool isKeptFromThePage(int virtualKey);
