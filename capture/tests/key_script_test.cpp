/*
 * Tests the key-script parser and takeKeyEvents on scripts given as strings and named keys.txt.
 * The tests cover the accepted key names, the order events come out in, when a tap is released,
 * what counts as a blank, and the exact messages for bad lines, a missing file and hostile bytes.
 * Each case compares a whole event list or the whole message text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/key_script.h"

namespace {

// Virtual-key codes as Windows numbers them: letters are their capitals.
constexpr int pageUp = 0x21;
constexpr int pageDown = 0x22;
constexpr int arrowLeft = 0x25;
constexpr int arrowUp = 0x26;
constexpr int arrowRight = 0x27;
constexpr int arrowDown = 0x28;

// Fails the calling test, with the parser's message, if the script does not parse, and returns
// whatever events were produced.
std::vector<KeyEvent> parsed(const std::string& text) {
    std::vector<KeyEvent> events;
    std::string error;
    EXPECT_TRUE(parseKeyScript(text, "keys.txt", events, error)) << error;
    return events;
}

// Lists must match in length and in order, each event by frame, press or release, and key code.
bool sameEvents(const std::vector<KeyEvent>& a, const std::vector<KeyEvent>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].frame != b[i].frame || a[i].down != b[i].down || a[i].virtualKey != b[i].virtualKey) return false;
    }
    return true;
}

// Each name, as "7 down NAME", must give exactly one press of its code at frame 7.
TEST(KeyScript, EveryKeyOfTheTableIsNamedAsTheReadmeNamesIt) {
    const struct {
        const char* name;
        int virtualKey;
    } keys[] = {
        {"Page Up", pageUp}, {"Page Down", pageDown}, {"W", 'W'}, {"S", 'S'}, {"Up", arrowUp},
        {"Down", arrowDown}, {"Left", arrowLeft}, {"Right", arrowRight}, {"A", 'A'}, {"D", 'D'},
        {"I", 'I'}, {"K", 'K'}, {"L", 'L'}, {"J", 'J'}, {"O", 'O'}, {"P", 'P'}, {"T", 'T'},
        {"H", 'H'}, {"F", 'F'}, {"G", 'G'}, {"R", 'R'}, {"B", 'B'},
        // Any case, any spacing, and Page Up without its space.
        {"page   up", pageUp}, {"PAGEDOWN", pageDown}, {"b", 'B'}, {"left", arrowLeft},
    };
    for (const auto& key : keys) {
        SCOPED_TRACE(key.name);
        // std::string is needed so that + joins the prefix and the name.
        EXPECT_TRUE(sameEvents(parsed(std::string("7 down ") + key.name), {{7, true, key.virtualKey}}));
    }
}

// Events are sorted by frame while keeping line order within a frame: B at 100 precedes Page Up at
// 100. The tap at 200 adds a release at 201 ahead of the line's own press at 201.
TEST(KeyScript, EventsComeOutInTheOrderTheyApply) {
    const std::string script =
        "# a comment line, then a blank one\n"
        "\n"
        "200 tap R\n"
        "100 down B   # held for forty frames\n"
        "140 up B\r\n"
        "201 down R\n"
        "100 down Page Up\n";
    // By frame; the release of a tap comes before the next frame's own
    // events, so the R pressed again at 201 stays down.
    const std::vector<KeyEvent> expected = {
        {100, true, 'B'}, {100, true, pageUp}, {140, false, 'B'},
        {200, true, 'R'}, {201, false, 'R'}, {201, true, 'R'},
    };
    // The comment, the blank line, the trailing comment and the CRLF ending must add no events.
    EXPECT_TRUE(sameEvents(parsed(script), expected));
}

// A tap on the highest allowed frame, 999999, still gets its release at 1000000, one past the
// range a script may name.
TEST(KeyScript, ATapAtTheLastFrameIsReleasedAfterIt) {
    EXPECT_TRUE(sameEvents(parsed("999999 tap B\n1 down W\n"),
                           {{1, true, 'W'}, {999999, true, 'B'}, {1000000, false, 'B'}}));
}

TEST(KeyScript, AnyBlankSeparatesWordsAndAnyLineOfBlanksIsEmpty) {
    // Vertical tabs, form feeds and carriage returns are blanks as spaces
    // and tabs are, wherever they stand: around the words, alone on a line,
    // several before a line's end, before a comment.
    const char* scripts[] = {
        "1 down B\v\n",
        "\f\n1 down B\n\v\r\n",
        "1 down B\r\r\n",
        "1 down B\r # pressed\n",
        "\t1\fdown\vB \f\n",
    };
    // Each script must give the same single press of B at frame 1.
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        EXPECT_TRUE(sameEvents(parsed(script), {{1, true, 'B'}}));
    }
}

// Line numbers in messages count every line, comments and blanks included, as "keys.txt:3" shows.
TEST(KeyScript, BadLinesAreToldWithFileLineAndWhatWasExpected) {
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"100 down Q\n", "keys.txt:1: unknown key 'Q': expected one of Page Up, Page Down, W, S, Up, Down, "
                         "Left, Right, A, D, I, K, L, J, O, P, T, H, F, G, R, B"},
        {"# fine\n100 down B\n140 press B\n", "keys.txt:3: expected down, up or tap after the frame number, not 'press'"},
        {"0 down B\n", "keys.txt:1: expected a frame number from 1 to 999999 at the start of the line, not '0'"},
        {"-5 down B\n", "keys.txt:1: expected a frame number from 1 to 999999 at the start of the line, not '-5'"},
        {"ten down B\n", "keys.txt:1: expected a frame number from 1 to 999999 at the start of the line, not 'ten'"},
        {"99999999999 down B\n",
         "keys.txt:1: expected a frame number from 1 to 999999 at the start of the line, not '99999999999'"},
        // No frame past the most a capture draws: the largest int, whose
        // tap would be released at a frame no int holds, among them.
        {"1000000 down B\n", "keys.txt:1: expected a frame number from 1 to 999999 at the start of the line, not "
                             "'1000000'"},
        {"2147483647 tap B\n", "keys.txt:1: expected a frame number from 1 to 999999 at the start of the line, "
                               "not '2147483647'"},
        {"100 down\n", "keys.txt:1: expected 'FRAME down|up|tap KEY', e.g. '100 down B'"},
        {"100\n", "keys.txt:1: expected 'FRAME down|up|tap KEY', e.g. '100 down B'"},
        {"\n\n100 tap F1\n", "keys.txt:3: F1 switches the window to fullscreen; a capture has no window, so it "
                             "cannot be scripted"},
        {"100 down Escape\n", "keys.txt:1: Escape quits the program; a capture ends after --frames instead, so it "
                              "cannot be scripted"},
        // What follows the key is named, not taken for part of it.
        {"10 tap R extra\n", "keys.txt:1: unexpected 'extra' after the key 'R': one event a line, "
                             "'FRAME down|up|tap KEY'"},
        {"10 down Page Up 20 up B\n", "keys.txt:1: unexpected '20 up B' after the key 'Page Up': one event a "
                                      "line, 'FRAME down|up|tap KEY'"},
        {"10 up page  down\tR\n", "keys.txt:1: unexpected 'R' after the key 'page  down': one event a line, "
                                   "'FRAME down|up|tap KEY'"},
        {"10 tap Q extra\n", "keys.txt:1: unknown key 'Q': expected one of Page Up, Page Down, W, S, Up, Down, "
                             "Left, Right, A, D, I, K, L, J, O, P, T, H, F, G, R, B"},
        {"10 down Page Left\n", "keys.txt:1: unknown key 'Page': expected one of Page Up, Page Down, W, S, Up, "
                                "Down, Left, Right, A, D, I, K, L, J, O, P, T, H, F, G, R, B"},
        {"10 tap F1 now\n", "keys.txt:1: F1 switches the window to fullscreen; a capture has no window, so it "
                            "cannot be scripted"},
    };
    // Parsing must fail and the message must match exactly.
    for (const auto& badCase : cases) {
        SCOPED_TRACE(badCase.script);
        std::vector<KeyEvent> events;
        std::string error;
        EXPECT_FALSE(parseKeyScript(badCase.script, "keys.txt", events, error));
        EXPECT_EQ(error, badCase.message);
    }
}

TEST(KeyScript, AMissingFileIsToldByName) {
    std::vector<KeyEvent> events;
    std::string error;
    // The message names the path and then the system's reason for failing to open it.
    EXPECT_FALSE(readKeyScript("/nonexistent/keys.txt", events, error));
    EXPECT_EQ(error, "cannot read the key script /nonexistent/keys.txt: No such file or directory");
}

// The shared tail of every unknown-key message, with the keys in the table's order.
constexpr const char* keyList =
    "expected one of Page Up, Page Down, W, S, Up, Down, Left, Right, A, D, I, K, L, J, O, P, T, H, F, G, R, B";

// Control bytes in a script or file name must come out as \xNN escapes, and an overlong word must
// be cut to 60 characters followed by "…".
TEST(KeyScript, MessagesShowWhatTheyQuoteAsEscapesAndCutItShort) {
    using namespace std::string_literals;
    // A million bytes, to check that the message shows only the first 60.
    const std::string longKey(1000000, 'Q');
    const struct {
        std::string script;
        std::string fileName;
        std::string message;
    } cases[] = {
        {"10 tap \x1b[2J\n", "keys.txt", "keys.txt:1: unknown key '\\x1b[2J': "s + keyList},
        {"10 tap \x1b]0;owned\x07\n", "keys.txt", "keys.txt:1: unknown key '\\x1b]0;owned\\x07': "s + keyList},
        // A NUL byte is part of the word, shown, and the message goes on.
        {"10 t\0p B\n"s, "keys.txt", "keys.txt:1: expected down, up or tap after the frame number, not 't\\x00p'"},
        {"1\x1b""0 down B\n", "keys.txt",
         "keys.txt:1: expected a frame number from 1 to 999999 at the start of the line, not '1\\x1b0'"},
        {"10 tap B \x9b""2J\n", "keys.txt",
         "keys.txt:1: unexpected '\\x9b2J' after the key 'B': one event a line, 'FRAME down|up|tap KEY'"},
        // A megabyte of a key name is shown as sixty characters.
        {"1 tap " + longKey + "\n", "keys.txt", "keys.txt:1: unknown key '" + std::string(60, 'Q') + "…': " + keyList},
        // The file's name is shown the same way.
        {"10 tap Q\n", "in\x1b[8mvisible.keys", "in\\x1b[8mvisible.keys:1: unknown key 'Q': "s + keyList},
    };
    for (const auto& badCase : cases) {
        // Only the first 120 characters are traced, so the megabyte case does not flood the test
        // log.
        SCOPED_TRACE(badCase.message.substr(0, 120));
        std::vector<KeyEvent> events;
        std::string error;
        EXPECT_FALSE(parseKeyScript(badCase.script, badCase.fileName, events, error));
        EXPECT_EQ(error, badCase.message);
    }
}

// Replays frames 1 to 8, applying each frame's events to a key table before reading it. This shows
// a tap at 3 holds B for frame 3 only, and W pressed at 5 and released at 7 is held for frames 5
// and 6.
TEST(KeyScript, ATapHoldsTheKeyForExactlyOnePass) {
    const std::vector<KeyEvent> events = parsed("3 tap B\n5 down W\n7 up W\n");
    // Indexed by virtual-key code; every code used here is below 256.
    bool keys[256] = {};
    std::size_t next = 0;
    std::string heldB;
    std::string heldW;
    for (int frame = 1; frame <= 8; ++frame) {
        // next is the position in events handed to takeKeyEvents on each frame.
        for (const KeyEvent& event : takeKeyEvents(events, next, frame)) keys[event.virtualKey] = event.down;
        heldB += keys['B'] ? 'B' : '.';
        heldW += keys['W'] ? 'W' : '.';
    }
    EXPECT_EQ(heldB, "..B.....");
    EXPECT_EQ(heldW, "....WW..");
}

}  // namespace
