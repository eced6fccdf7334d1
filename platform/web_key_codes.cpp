/*
 * Turns a browser's key and code strings into virtual-key codes. virtualKeyFromDom tries the
 * keypad by place, then the key's meaning (named keys, F1 to F12, one letter or digit), and last
 * the key's place. Each helper answers 0 for "not mine", which sends the search to the next. Two
 * predicates then sort key presses: those left to the browser and those the page keeps for the
 * program.
 */
#include "platform/web_key_codes.h"

#include "platform/platform.h"

namespace {

struct NamedKey {
    std::string_view name;
    int virtualKey;
};

// Keys the DOM names, by KeyboardEvent.key.
constexpr NamedKey namedKeys[] = {
    // clang-format off
    {"Backspace", virtualKeyBackspace},   {"Tab", virtualKeyTab},
    {"Enter", virtualKeyReturn},          {"Shift", virtualKeyShift},
    {"Control", virtualKeyControl},       {"Alt", virtualKeyAlt},
    {"Pause", virtualKeyPause},           {"CapsLock", virtualKeyCapsLock},
    {"Escape", virtualKeyEscape},         {" ", virtualKeySpace},
    {"PageUp", virtualKeyPageUp},         {"PageDown", virtualKeyPageDown},
    {"End", virtualKeyEnd},               {"Home", virtualKeyHome},
    {"ArrowLeft", virtualKeyArrowLeft},   {"ArrowUp", virtualKeyArrowUp},
    {"ArrowRight", virtualKeyArrowRight}, {"ArrowDown", virtualKeyArrowDown},
    {"PrintScreen", virtualKeyPrintScreen}, {"Insert", virtualKeyInsert},
    {"Delete", virtualKeyDelete},         {"NumLock", virtualKeyNumLock},
    {"ScrollLock", virtualKeyScrollLock},
    {";", virtualKeySemicolon},           {"=", virtualKeyEquals},
    {",", virtualKeyComma},               {"-", virtualKeyMinus},
    {".", virtualKeyPeriod},              {"/", virtualKeySlash},
    {"`", virtualKeyBackquote},           {"[", virtualKeyLeftBracket},
    {"\\", virtualKeyBackslash},          {"]", virtualKeyRightBracket},
    {"'", virtualKeyQuote},
    // clang-format on
};

// Keys by their place, KeyboardEvent.code: the keypad, and the punctuation
// keys for when their `key` is a shifted symbol.
constexpr NamedKey placedKeys[] = {
    // clang-format off
    {"NumpadMultiply", virtualKeyMultiply}, {"NumpadAdd", virtualKeyAdd},
    {"NumpadSubtract", virtualKeySubtract}, {"NumpadDecimal", virtualKeyDecimal},
    {"NumpadDivide", virtualKeyDivide},     {"NumpadEnter", virtualKeyReturn},
    {"Semicolon", virtualKeySemicolon},     {"Equal", virtualKeyEquals},
    {"Comma", virtualKeyComma},             {"Minus", virtualKeyMinus},
    {"Period", virtualKeyPeriod},           {"Slash", virtualKeySlash},
    {"Backquote", virtualKeyBackquote},     {"BracketLeft", virtualKeyLeftBracket},
    {"Backslash", virtualKeyBackslash},     {"BracketRight", virtualKeyRightBracket},
    {"Quote", virtualKeyQuote},
    // clang-format on
};

// A linear scan. Its 0 for "absent" is the same 0 callers read as "try the next way", so an entry
// mapped to 0 would look missing.
template <int count>
int lookUp(const NamedKey (&table)[count], std::string_view name) {
    for (const NamedKey& entry : table) {
        if (entry.name == name) return entry.virtualKey;
    }
    return 0;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "F1" .. "F12": F1's code and the eleven after it.
int functionKey(std::string_view key) {
    // Sizes 2 and 3 admit "F1" to "F99". The range check below rejects "F0" and "F13". For "F10",
    // number goes 1 then 10, giving virtualKeyF1 + 9.
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
    int number = 0;
    for (const char c : key.substr(1)) {
        if (!isDigit(c)) return 0;
        number = number * 10 + (c - '0');
    }
    if (number < 1 || number > 12) return 0;
    return virtualKeyF1 + number - 1;
}

// A key that types one ASCII letter or digit: its upper-case code.
int letterOrDigit(std::string_view key) {
    if (key.size() != 1) return 0;
    const char c = key[0];
    // Lower case folds to upper, so "w" and "W" both give 'W'. A digit gives its own ASCII code.
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if ((c >= 'A' && c <= 'Z') || isDigit(c)) return c;
    return 0;
}

// The key at a place: "KeyA" .. "KeyZ", "Digit0" .. "Digit9", the keypad's
// "Numpad0" .. "Numpad9", and the punctuation keys.
int keyAtPlace(std::string_view code) {
    // "KeyQ" gives 'Q', the same code letterOrDigit gives for "q". A key known by its place
    // therefore matches one known by its meaning.
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return code[3];
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && isDigit(code[5])) return code[5];
    // "Numpad7" gives virtualKeyNumpad0 + 7. Named keypad keys such as "NumpadAdd" fall through to
    // placedKeys.
    if (code.size() == 7 && code.substr(0, 6) == "Numpad" && isDigit(code[6])) {
        return virtualKeyNumpad0 + (code[6] - '0');
    }
    return lookUp(placedKeys, code);
}

}  // namespace

int virtualKeyFromDom(std::string_view key, std::string_view code) {
    // The keypad is checked before key. With Num Lock off, key "ArrowUp" with code "Numpad8" still
    // yields the keypad's 8. An unlisted Numpad code gives 0 without trying key.
    if (code.substr(0, 6) == "Numpad") return keyAtPlace(code);
    if (const int named = lookUp(namedKeys, key); named != 0) return named;
    if (const int function = functionKey(key); function != 0) return function;
    if (const int typed = letterOrDigit(key); typed != 0) return typed;
    // This is the fallback for shifted symbols. On a layout where Shift+1 types "!", that key is
    // in no table, so code "Digit1" gives '1'.
    return keyAtPlace(code);
}

bool isBrowserShortcut(bool control, bool alt, bool meta) { return control || alt || meta; }

bool isKeptFromThePage(int virtualKey) {
    switch (virtualKey) {
    case virtualKeySpace:
    case virtualKeyPageUp:
    case virtualKeyPageDown:
    case virtualKeyEnd:
    case virtualKeyHome:
    case virtualKeyArrowLeft:
    case virtualKeyArrowUp:
    case virtualKeyArrowRight:
    case virtualKeyArrowDown:
    case virtualKeyF1: return true;
    default: return false;
    }
}
