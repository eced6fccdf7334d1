#pragma once
// What drape-capture's messages quote of what they read: a key script's
// words, a command line's values, a path. The input may be anything (a
// binary file named as a key script, an argument made by another program),
// and a message goes to a terminal: an escape sequence in it would act on
// the terminal, a NUL byte would cut the message short, and a word of a
// megabyte would flood standard error. So every quoted piece of input goes
// through here: bytes that print nothing or that a terminal acts on are
// shown as escapes, and the text is cut short.
//
// Shown as they are: printable ASCII, and UTF-8 characters that print
// (accented names stay readable). Shown as escapes: a backslash as \\, a
// tab, line feed and carriage return as \t \n \r, and every other byte that
// is not part of such a character as \xNN (NUL as \x00, ESC as \x1b, an
// invalid UTF-8 byte, the bytes of an invisible or direction-changing
// character). Past the limit, the text stops at a whole character or
// escape and "…" follows.

#include <cstddef>
#include <string>
#include <string_view>

// How many characters of a quoted word or value a message shows: more than
// any valid one is long.
inline constexpr std::size_t quotedInputLimit = 60;

// How many characters of a path a message shows: as long as a path the
// system can open.
inline constexpr std::size_t shownPathLimit = 4096;

// `text` made safe to show, at most `limit` characters of it (an escape
// counts as the characters it is shown with), then "…" if anything was left
// out.
std::string shownInput(std::string_view text, std::size_t limit);

// 'text' as a message quotes a word or value: shownInput within quotes.
std::string quotedInput(std::string_view text);

// A path as a message names it: shownInput up to shownPathLimit.
std::string shownPath(std::string_view path);
