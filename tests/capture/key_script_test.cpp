#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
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

std::vector<KeyEvent> parsed(const std::string& text) {
    std::vector<KeyEvent> events;
    std::string error;
    EXPECT_TRUE(parseKeyScript(text, "keys.txt", events, error)) << error;
    return events;
}

bool sameEvents(const std::vector<KeyEvent>& a, const std::vector<KeyEvent>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].frame != b[i].frame || a[i].down != b[i].down ||
            a[i].virtualKey != b[i].virtualKey)
            return false;
    }
    return true;
}

TEST(KeyScript, EveryKeyOfTheTableIsNamedAsTheReadmeNamesIt) {
    const struct {
        const char* name;
        int virtualKey;
    } keys[] = {
        // clang-format off
        {"Page Up", pageUp}, {"Page Down", pageDown}, {"W", 'W'}, {"S", 'S'}, {"Up", arrowUp},
        {"Down", arrowDown}, {"Left", arrowLeft}, {"Right", arrowRight}, {"A", 'A'}, {"D", 'D'},
        {"I", 'I'}, {"K", 'K'}, {"L", 'L'}, {"J", 'J'}, {"O", 'O'}, {"P", 'P'}, {"T", 'T'},
        {"H", 'H'}, {"F", 'F'}, {"G", 'G'}, {"R", 'R'}, {"B", 'B'},
        // Any case, any spacing, and Page Up without its space.
        {"page   up", pageUp}, {"PAGEDOWN", pageDown}, {"b", 'B'}, {"left", arrowLeft},
        // clang-format on
    };
    for (const auto& key : keys) {
        SCOPED_TRACE(key.name);
        EXPECT_TRUE(
            sameEvents(parsed(std::string("7 down ") + key.name), {{7, true, key.virtualKey}}));
    }
}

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
        // clang-format off
        {100, true, 'B'}, {100, true, pageUp}, {140, false, 'B'},
        {200, true, 'R'}, {201, false, 'R'}, {201, true, 'R'},
        // clang-format on
    };
    EXPECT_TRUE(sameEvents(parsed(script), expected));
}

TEST(KeyScript, ATapAtTheLastFrameIsReleasedAfterIt) {
    EXPECT_TRUE(sameEvents(parsed("999999 tap B\n1 down W\n"),
                           // clang-format off
                           {{1, true, 'W'}, {999999, true, 'B'}, {1000000, false, 'B'}}));
    // clang-format on
}

TEST(KeyScript, AnyBlankSeparatesWordsAndAnyLineOfBlanksIsEmpty) {
    // Vertical tabs, form feeds and carriage returns are blanks as spaces
    // and tabs are, wherever they stand: around the words, alone on a line,
    // several before a line's end, before a comment.
    const char* scripts[] = {
        "1 down B\v\n",           "\f\n1 down B\n\v\r\n", "1 down B\r\r\n",
        "1 down B\r # pressed\n", "\t1\fdown\vB \f\n",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        EXPECT_TRUE(sameEvents(parsed(script), {{1, true, 'B'}}));
    }
}

TEST(KeyScript, BadLinesAreToldWithFileLineAndWhatWasExpected) {
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"100 down Q\n",
         "keys.txt:1: unknown key 'Q': expected one of Page Up, Page Down, W, S, Up, Down, "
         "Left, Right, A, D, I, K, L, J, O, P, T, H, F, G, R, B"},
        {"# fine\n100 down B\n140 press B\n",
         "keys.txt:3: expected down, up or tap after the frame number, not 'press'"},
        {"0 down B\n",
         "keys.txt:1: expected a frame number from 1 to 999999 at the start of the line, not '0'"},
        {"-5 down B\n",
         "keys.txt:1: expected a frame number from 1 to 999999 at the start of the line, not '-5'"},
        {"ten down B\n",
         "keys.txt:1: expected a frame number from 1 to 999999 at the start of the line, not 'ten'"},
        {"99999999999 down B\n",
         "keys.txt:1: expected a frame number from 1 to 999999 at the start of the line, not '99999999999'"},
        // No frame past the most a capture draws: the largest int, whose
        // tap would be released at a frame no int holds, among them.
        {"1000000 down B\n",
         "keys.txt:1: expected a frame number from 1 to 999999 at the start of the line, not "
         "'1000000'"},
        {"2147483647 tap B\n",
         "keys.txt:1: expected a frame number from 1 to 999999 at the start of the line, "
         "not '2147483647'"},
        {"100 down\n", "keys.txt:1: expected 'FRAME down|up|tap KEY', e.g. '100 down B'"},
        {"100\n", "keys.txt:1: expected 'FRAME down|up|tap KEY', e.g. '100 down B'"},
        {"\n\n100 tap F1\n",
         "keys.txt:3: F1 switches the window to fullscreen; a capture has no window, so it "
         "cannot be scripted"},
        {"100 down Escape\n",
         "keys.txt:1: Escape quits the program; a capture ends after --frames instead, so it "
         "cannot be scripted"},
        // What follows the key is named, not taken for part of it.
        {"10 tap R extra\n",
         "keys.txt:1: unexpected 'extra' after the key 'R': one event a line, "
         "'FRAME down|up|tap KEY'"},
        {"10 down Page Up 20 up B\n",
         "keys.txt:1: unexpected '20 up B' after the key 'Page Up': one event a "
         "line, 'FRAME down|up|tap KEY'"},
        {"10 up page  down\tR\n",
         "keys.txt:1: unexpected 'R' after the key 'page  down': one event a line, "
         "'FRAME down|up|tap KEY'"},
        {"10 tap Q extra\n",
         "keys.txt:1: unknown key 'Q': expected one of Page Up, Page Down, W, S, Up, Down, "
         "Left, Right, A, D, I, K, L, J, O, P, T, H, F, G, R, B"},
        {"10 down Page Left\n",
         "keys.txt:1: unknown key 'Page': expected one of Page Up, Page Down, W, S, Up, "
         "Down, Left, Right, A, D, I, K, L, J, O, P, T, H, F, G, R, B"},
        {"10 tap F1 now\n",
         "keys.txt:1: F1 switches the window to fullscreen; a capture has no window, so it "
         "cannot be scripted"},
    };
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
    EXPECT_FALSE(readKeyScript("/nonexistent/keys.txt", events, error));
    EXPECT_EQ(error, "cannot read the key script /nonexistent/keys.txt: No such file or directory");
}

constexpr const char* keyList =
    "expected one of Page Up, Page Down, W, S, Up, Down, Left, Right, A, D, I, K, L, J, O, P, T, H, F, G, R, B";

TEST(KeyScript, MessagesShowWhatTheyQuoteAsEscapesAndCutItShort) {
    using namespace std::string_literals;
    const std::string longKey(1000000, 'Q');
    const struct {
        std::string script;
        std::string fileName;
        std::string message;
    } cases[] = {
        {"10 tap \x1b[2J\n", "keys.txt", "keys.txt:1: unknown key '\\x1b[2J': "s + keyList},
        {"10 tap \x1b]0;owned\x07\n", "keys.txt",
         "keys.txt:1: unknown key '\\x1b]0;owned\\x07': "s + keyList},
        // A NUL byte is part of the word, shown, and the message goes on.
        {"10 t\0p B\n"s, "keys.txt",
         "keys.txt:1: expected down, up or tap after the frame number, not 't\\x00p'"},
        {"1\x1b"
         "0 down B\n",
         "keys.txt",
         "keys.txt:1: expected a frame number from 1 to 999999 at the start of the line, not '1\\x1b0'"},
        {"10 tap B \x9b"
         "2J\n",
         "keys.txt",
         "keys.txt:1: unexpected '\\x9b2J' after the key 'B': one event a line, 'FRAME down|up|tap KEY'"},
        // A megabyte of a key name is shown as sixty characters.
        {"1 tap " + longKey + "\n", "keys.txt",
         "keys.txt:1: unknown key '" + std::string(60, 'Q') + "…': " + keyList},
        // The file's name is shown the same way.
        {"10 tap Q\n", "in\x1b[8mvisible.keys",
         "in\\x1b[8mvisible.keys:1: unknown key 'Q': "s + keyList},
    };
    for (const auto& badCase : cases) {
        SCOPED_TRACE(badCase.message.substr(0, 120));
        std::vector<KeyEvent> events;
        std::string error;
        EXPECT_FALSE(parseKeyScript(badCase.script, badCase.fileName, events, error));
        EXPECT_EQ(error, badCase.message);
    }
}

// A script of `lines` lines of 64 bytes each: an event, then comments.
std::string scriptOfLines(int lines) {
    std::string script = "5 tap B" + std::string(56, ' ') + "\n";
    for (int i = 1; i < lines; ++i) script += "#" + std::string(62, '-') + "\n";
    return script;
}

constexpr const char* tooLong =
    "the key script goes on past 1048576 bytes (1 MB), the most a key script may have";

// 1 MB is 16384 lines of 64 bytes.
TEST(KeyScript, AScriptOfMoreThanAMegabyteIsRefusedAtTheLineThatPassesIt) {
    const struct {
        std::string script;
        const char* message;  // nullptr: accepted
    } cases[] = {
        {scriptOfLines(16384), nullptr},
        {scriptOfLines(16384) + "#", "keys.txt:16385: "},
        {scriptOfLines(16384) + "\n", "keys.txt:16385: "},
        // The line end of the last line is the byte too many: that line.
        {scriptOfLines(16383) + "#" + std::string(63, '-') + "\n", "keys.txt:16384: "},
        {scriptOfLines(20000), "keys.txt:16385: "},
        // A script with no line end is one line, however long.
        {std::string(2 * 1048576, '7'), "keys.txt:1: "},
        // Refused for its length before any of its lines is read.
        {"1 down Q\n" + scriptOfLines(16384), "keys.txt:16385: "},
    };
    for (const auto& sizeCase : cases) {
        SCOPED_TRACE(sizeCase.script.size());
        std::vector<KeyEvent> events;
        std::string error;
        const bool accepted = parseKeyScript(sizeCase.script, "keys.txt", events, error);
        if (sizeCase.message == nullptr) {
            EXPECT_TRUE(accepted) << error;
            EXPECT_TRUE(sameEvents(events, {{5, true, 'B'}, {6, false, 'B'}}));
        } else {
            EXPECT_FALSE(accepted);
            EXPECT_EQ(error, std::string(sizeCase.message) + tooLong);
        }
    }
}

// A directory of its own for the test's files, removed with them.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern = testing::TempDir() + "keys.XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchDirectory() {
        for (const std::string& file : files_) unlink(file.c_str());
        if (!path_.empty()) rmdir(path_.c_str());
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    bool made() const { return !path_.empty(); }
    std::string file(const std::string& name) {
        files_.push_back(path_ + "/" + name);
        return files_.back();
    }

private:
    std::string path_;
    std::vector<std::string> files_;
};

TEST(KeyScript, AFileIsReadUpToAMegabyte) {
    ScratchDirectory directory;
    ASSERT_TRUE(directory.made());
    const struct {
        const char* name;
        std::string text;
        const char* line;  // nullptr: accepted
    } cases[] = {
        {"whole.keys", scriptOfLines(16384), nullptr},
        {"one-more.keys", scriptOfLines(16384) + "\n", "16385"},
        {"far-more.keys", scriptOfLines(40000), "16385"},
    };
    for (const auto& fileCase : cases) {
        SCOPED_TRACE(fileCase.name);
        const std::string path = directory.file(fileCase.name);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(std::fwrite(fileCase.text.data(), 1, fileCase.text.size(), file),
                  fileCase.text.size());
        ASSERT_EQ(std::fclose(file), 0);
        std::vector<KeyEvent> events;
        std::string error;
        const bool accepted = readKeyScript(path, events, error);
        if (fileCase.line == nullptr) {
            EXPECT_TRUE(accepted) << error;
            EXPECT_TRUE(sameEvents(events, {{5, true, 'B'}, {6, false, 'B'}}));
        } else {
            EXPECT_FALSE(accepted);
            EXPECT_EQ(error, path + ":" + fileCase.line + ": " + tooLong);
        }
    }
}

// A source that never ends (a device, a pipe) is read no further than the
// limit: here a pipe whose writer would go on for 16 MB of NUL bytes, as
// /dev/zero would for ever, and counts what it got through.
TEST(KeyScript, ASourceThatNeverEndsIsReadNoFurtherThanTheLimit) {
    ScratchDirectory directory;
    ASSERT_TRUE(directory.made());
    const std::string path = directory.file("endless.keys");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // The reader closes its end early: the writer's next write must fail,
    // not end the test.
    struct sigaction ignorePipe {};
    struct sigaction previous {};
    ignorePipe.sa_handler = SIG_IGN;
    sigemptyset(&ignorePipe.sa_mask);
    ASSERT_EQ(sigaction(SIGPIPE, &ignorePipe, &previous), 0);
    constexpr std::size_t endless = 16 * 1048576;
    std::size_t written = 0;
    std::thread writer([&] {
        const int descriptor = open(path.c_str(), O_WRONLY);
        if (descriptor < 0) return;
        const std::string zeros(65536, '\0');
        while (written < endless) {
            const ssize_t done = write(descriptor, zeros.data(), zeros.size());
            if (done <= 0) break;
            written += static_cast<std::size_t>(done);
        }
        close(descriptor);
    });
    std::vector<KeyEvent> events;
    std::string error;
    const bool accepted = readKeyScript(path, events, error);
    writer.join();
    sigaction(SIGPIPE, &previous, nullptr);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(error, path + ":1: " + tooLong);
    // What the pipe held when the reader stopped is the most that can have
    // gone past the limit.
    EXPECT_LT(written, 2 * 1048576u);
}

TEST(KeyScript, ATapHoldsTheKeyForExactlyOnePass) {
    const std::vector<KeyEvent> events = parsed("3 tap B\n5 down W\n7 up W\n");
    bool keys[256] = {};
    std::size_t next = 0;
    std::string heldB;
    std::string heldW;
    for (int frame = 1; frame <= 8; ++frame) {
        for (const KeyEvent& event : takeKeyEvents(events, next, frame))
            keys[event.virtualKey] = event.down;
        heldB += keys['B'] ? 'B' : '.';
        heldW += keys['W'] ? 'W' : '.';
    }
    EXPECT_EQ(heldB, "..B.....");
    EXPECT_EQ(heldW, "....WW..");
}

}  // namespace
