// The browser's keys as the programs see them: the DOM's key and code turned
// into the virtual-key codes the desktop gives the same keys.

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "platform/web_key_codes.h"

namespace {

TEST(WebKeyCodes, EachKeyGetsTheCodeTheDesktopGivesIt) {
    struct Case {
        // The DOM's key value, which depends on layout, Shift and Num Lock.
        std::string key;   // KeyboardEvent.key
        // The DOM's code value, which names the physical key's place and ignores layout and Shift.
        std::string code;  // KeyboardEvent.code
        int expected;
        // Printed with the key and code when a case fails, so a failure names the rule it breaks.
        const char* why;
    };
    // The cases pin down which field decides. A Latin letter or digit is taken from key, so a
    // German "z" on KeyY gives 0x5A. A key that types something else is placed by code: a Cyrillic
    // letter on KeyW gives 0x57, "!" on Digit1 gives 0x31, and a dead key on Quote gives 0xDE.
    // Keypad keys follow code, so Numpad1 gives 0x61 with key "1" or "End". Names outside F1 to
    // F12, and keys with no desktop code, give 0.
    const Case cases[] = {
        {"w", "KeyW", 0x57, "a letter, by what it types"},
        {"W", "KeyW", 0x57, "the same letter with Shift"},
        {"z", "KeyY", 0x5A, "a German layout's Z, where US keyboards have Y"},
        {"\xD1\x86", "KeyW", 0x57, "a Cyrillic letter, by its place"},
        {"1", "Digit1", 0x31, "a digit"},
        {"!", "Digit1", 0x31, "a digit's key with Shift, by its place"},
        {"PageUp", "PageUp", 0x21, "Page Up"},
        {"PageDown", "PageDown", 0x22, "Page Down"},
        {"ArrowLeft", "ArrowLeft", 0x25, "left arrow"},
        {"ArrowUp", "ArrowUp", 0x26, "up arrow"},
        {"ArrowRight", "ArrowRight", 0x27, "right arrow"},
        {"ArrowDown", "ArrowDown", 0x28, "down arrow"},
        {"Escape", "Escape", 0x1B, "Escape"},
        {"F1", "F1", 0x70, "F1"},
        {"F12", "F12", 0x7B, "the last function key with a code"},
        {"F13", "F13", 0, "a function key without one"},
        {"F0", "", 0, "no such function key"},
        {"F1x", "", 0, "nor this"},
        {"Enter", "Enter", 0x0D, "Return"},
        {"Enter", "NumpadEnter", 0x0D, "the keypad's Enter is Return too"},
        {" ", "Space", 0x20, "the space bar"},
        {"1", "Numpad1", 0x61, "the keypad's 1 with Num Lock on"},
        {"End", "Numpad1", 0x61, "the same key with Num Lock off"},
        {"*", "NumpadMultiply", 0x6A, "the keypad's multiply"},
        {"'", "Quote", 0xDE, "a quote"},
        {"\"", "Quote", 0xDE, "the quote key with Shift, by its place"},
        {"Dead", "Quote", 0xDE, "a dead key, by its place"},
        {"Meta", "MetaLeft", 0, "a key the programs have no code for"},
        {"Unidentified", "", 0, "a key the browser cannot name"},
    };
    // Every case runs, even after one fails, so a single run reports all the mismatches.
    for (const Case& c : cases) {
        EXPECT_EQ(virtualKeyFromDom(c.key, c.code), c.expected)
            << c.why << ": key \"" << c.key << "\", code \"" << c.code << "\"";
    }
}

// Arrows, Page Up and Page Down, Home, End, Space and F1 are expected to be held back from the
// page.
TEST(WebKeyCodes, ThePageKeepsOnlyTheKeysThatWouldScrollItOrOpenHelp) {
    for (const int key :
         std::initializer_list<int>{virtualKeyArrowLeft, virtualKeyArrowUp, virtualKeyArrowRight,
                                    virtualKeyArrowDown, virtualKeyPageUp, virtualKeyPageDown,
                                    virtualKeyHome, virtualKeyEnd, virtualKeySpace, virtualKeyF1}) {
        EXPECT_TRUE(isKeptFromThePage(key)) << key;
    }
    // Letters, Escape, Return, Tab and virtualKeyF1 + 4 are expected to reach the page. That last
    // one is 0x74, F5, since the function keys run consecutively from 0x70 for F1 to 0x7B for F12.
    for (const int key : {int{'W'}, int{'R'}, int{virtualKeyEscape}, int{virtualKeyReturn},
                          int{virtualKeyTab}, virtualKeyF1 + 4}) {
        EXPECT_FALSE(isKeptFromThePage(key)) << key;
    }
}

// Setting any one of the three modifier flags alone makes the key a browser shortcut. Only all
// three false leaves the key to the program.
TEST(WebKeyCodes, KeysWithControlAltOrMetaAreTheBrowsers) {
    EXPECT_FALSE(isBrowserShortcut(false, false, false));
    EXPECT_TRUE(isBrowserShortcut(true, false, false));
    EXPECT_TRUE(isBrowserShortcut(false, true, false));
    EXPECT_TRUE(isBrowserShortcut(false, false, true));
}

}  // namespace
