#include <gtest/gtest.h>

#include <string>

#include "capture/quoted_input.h"

namespace {

using namespace std::string_literals;

TEST(QuotedInput, WhatATerminalWouldActOnIsShownAsEscapes) {
    const struct {
        std::string input;
        const char* shown;
    } cases[] = {
        {"B", "'B'"},
        {"page  down", "'page  down'"},
        {"", "''"},
        // Every printable ASCII character is itself, quotes included.
        {"it's ~ {x} #1", "'it's ~ {x} #1'"},
        // ESC would start a sequence that recolours, retitles or clears
        // the terminal; BEL rings it; DEL and the other controls print
        // nothing.
        {"\x1b[31mRED\x1b[0m", "'\\x1b[31mRED\\x1b[0m'"},
        {"\x1b]0;title\x07", "'\\x1b]0;title\\x07'"},
        {"a\x7f\x01\x1f", "'a\\x7f\\x01\\x1f'"},
        // A NUL is shown, not an end of the message.
        {"a\0b"s, "'a\\x00b'"},
        {"tab\there\r\n", "'tab\\there\\r\\n'"},
        // A backslash is doubled, so that no input looks like an escape.
        {"\\x1b", "'\\\\x1b'"},
        // Whole UTF-8 characters that print stay readable.
        {"Gr\xc3\xbc\xc3\x9f"
         "e",
         "'Gr\xc3\xbc\xc3\x9f"
         "e'"},
        {"\xe6\x97\xa5\xe6\x9c\xac", "'\xe6\x97\xa5\xe6\x9c\xac'"},
        {"\xf0\x9f\x98\x80", "'\xf0\x9f\x98\x80'"},
        {"\xc2\xa0", "'\xc2\xa0'"},
        // Bytes that make no character, or a character that prints
        // nothing or that a terminal may act on, are shown byte by byte.
        {"\x9b"
         "2J",
         "'\\x9b2J'"},  // the 8-bit CSI alone
        {"\xc2\x9b"
         "2J",
         "'\\xc2\\x9b2J'"},                              // CSI as a character, U+009B
        {"\xc2\x85", "'\\xc2\\x85'"},                    // U+0085, next line
        {"\xc3", "'\\xc3'"},                             // a character cut short
        {"\xc3(", "'\\xc3('"},                           // a lead byte without its follower
        {"\xa9", "'\\xa9'"},                             // a follower alone
        {"\xc0\xaf", "'\\xc0\\xaf'"},                    // an overlong '/'
        {"\xe0\x80\xaf", "'\\xe0\\x80\\xaf'"},           // an overlong '/' in three bytes
        {"\xed\xa0\x80", "'\\xed\\xa0\\x80'"},           // a surrogate
        {"\xf4\x90\x80\x80", "'\\xf4\\x90\\x80\\x80'"},  // past U+10FFFF
        {"\xff\xfe", "'\\xff\\xfe'"},
        {"ab\xe2\x80\xae"
         "cd",
         "'ab\\xe2\\x80\\xaecd'"},  // right-to-left override
        {"a\xe2\x80\x8b"
         "b",
         "'a\\xe2\\x80\\x8bb'"},  // zero-width space
        {"\xef\xbb\xbf"
         "B",
         "'\\xef\\xbb\\xbfB'"},  // byte-order mark
        {"a\xe2\x80\xa8"
         "b",
         "'a\\xe2\\x80\\xa8b'"},  // line separator
    };
    for (const auto& quotedCase : cases) {
        SCOPED_TRACE(quotedCase.shown);
        EXPECT_EQ(quotedInput(quotedCase.input), quotedCase.shown);
    }
}

// 'text', put together so that no string is added to a literal's front.
std::string inQuotes(const std::string& text) {
    std::string out = "'";
    out += text;
    out += "'";
    return out;
}

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST(QuotedInput, LongInputIsCutAtAWholeCharacterOrEscape) {
    const std::string sixty(60, 'k');
    const struct {
        std::string input;
        std::string shown;
    } cases[] = {
        {sixty, inQuotes(sixty)},
        {sixty + "k", inQuotes(sixty + "…")},
        {std::string(4 * 1024 * 1024, 'Q'), inQuotes(std::string(60, 'Q') + "…")},
        // An escape that would go past the limit is left out whole.
        {std::string(57, 'k') + "\x1b", inQuotes(std::string(57, 'k') + "…")},
        {std::string(56, 'k') + "\x1b", inQuotes(std::string(56, 'k') + "\\x1b")},
        {std::string(59, 'k') + "\\\\", inQuotes(std::string(59, 'k') + "…")},
        // A character of several bytes counts as one.
        {std::string(59, 'k') + "\xc3\xa9", inQuotes(std::string(59, 'k') + "\xc3\xa9")},
        {std::string(60, 'k') + "\xc3\xa9", inQuotes(sixty + "…")},
        // Thirty NUL bytes are 120 characters shown: fifteen of them fit.
        {std::string(30, '\0'), inQuotes(repeated("\\x00", 15) + "…")},
    };
    for (const auto& quotedCase : cases) {
        SCOPED_TRACE(quotedCase.shown.substr(0, 80));
        EXPECT_EQ(quotedInput(quotedCase.input), quotedCase.shown);
    }
}

TEST(QuotedInput, APathIsShownWholeUpToWhatTheSystemOpens) {
    const std::string longPath = "/" + std::string(4095, 'd');
    EXPECT_EQ(shownPath("shots/k\x1b[2J.keys"), "shots/k\\x1b[2J.keys");
    EXPECT_EQ(shownPath(longPath), longPath);
    EXPECT_EQ(shownPath(longPath + "/x"), longPath + "…");
}

}  // namespace
