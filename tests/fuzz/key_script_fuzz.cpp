// libFuzzer target for the key script parser, which reads a file named on
// drape-capture's command line and, in the browser build, whatever text a
// web page hands the program.
//
// Not crashing is not enough: every script is also read here by a reader
// of the format as the README and capture/key_script.h describe it, written
// independently of the parser, and the two must agree on what is accepted,
// on the events and their order, and on the line a refusal names.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "capture/key_script.h"

namespace {

constexpr std::string_view scriptName = "fuzz.keys";

// Frames count from 1 up to the most frames a capture draws.
constexpr int firstFrame = 1;
constexpr int lastFrame = 999999;

// A script is at most 1 MB; a longer one is refused at the line the limit
// falls in, whatever its lines say. (Only a run with -max_len past it tries
// one.)
constexpr std::size_t longestScript = 1048576;

// The keys of the README's key table, with the virtual-key codes the
// programs' keyDown is indexed by (Windows' numbering: a letter is its
// capital). The first name of a key is the one a script is printed with.
// "pageup" and "pagedown" are the one-word spellings the parser takes too.
struct DocumentedKey {
    std::string_view name;  // lower case, words separated by one space
    int virtualKey;
};
constexpr DocumentedKey documentedKeys[] = {
    // clang-format off
    {"page up", 0x21}, {"page down", 0x22}, {"pageup", 0x21}, {"pagedown", 0x22},
    {"up", 0x26},      {"down", 0x28},      {"left", 0x25},   {"right", 0x27},
    {"w", 'W'}, {"s", 'S'}, {"a", 'A'}, {"d", 'D'}, {"i", 'I'}, {"k", 'K'}, {"l", 'L'}, {"j", 'J'},
    {"o", 'O'}, {"p", 'P'}, {"t", 'T'}, {"h", 'H'}, {"f", 'F'}, {"g", 'G'}, {"r", 'R'}, {"b", 'B'},
    // clang-format on
};

const DocumentedKey* keyNamed(std::string_view name) {
    for (const DocumentedKey& key : documentedKeys) {
        if (key.name == name) return &key;
    }
    return nullptr;
}

const DocumentedKey* keyWithCode(int virtualKey) {
    for (const DocumentedKey& key : documentedKeys) {
        if (key.virtualKey == virtualKey) return &key;
    }
    return nullptr;
}

std::string describe(const KeyEvent& event) {
    const DocumentedKey* key = keyWithCode(event.virtualKey);
    return std::to_string(event.frame) + (event.down ? " down " : " up ") +
           (key != nullptr ? std::string(key->name) : "code " + std::to_string(event.virtualKey));
}

std::string describe(const std::vector<KeyEvent>& events) {
    std::string out;
    for (const KeyEvent& event : events) out += "  " + describe(event) + "\n";
    return out.empty() ? "  (none)\n" : out;
}

// Text as it can be read on a terminal: line breaks kept, every other byte
// that prints nothing (a tab, a carriage return, a NUL) as \xNN.
std::string visible(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n' || std::isprint(static_cast<unsigned char>(c))) {
            out += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
            out += escaped;
        }
    }
    return out;
}

// A property does not hold: the script, what was wrong, and an abort, which
// libFuzzer reports as a crash and keeps the input of.
[[noreturn]] void fail(std::string_view script, const std::string& what) {
    std::fprintf(stderr, "\nkey script property broken: %s\n--- script (%zu bytes) ---\n%s\n---\n",
                 visible(what).c_str(), script.size(), visible(script.substr(0, 2000)).c_str());
    std::abort();
}

bool sameEvents(const std::vector<KeyEvent>& a, const std::vector<KeyEvent>& b) {
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](const KeyEvent& x, const KeyEvent& y) {
            return x.frame == y.frame && x.down == y.down && x.virtualKey == y.virtualKey;
        });
}

// ---- The format as documented --------------------------------------------------------

// Blanks separate the words of a line; a line of blanks is empty.
bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && isBlank(line[at])) ++at;
        const std::size_t start = at;
        while (at < line.size() && !isBlank(line[at])) ++at;
        if (at > start) words.push_back(line.substr(start, at - start));
    }
    return words;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A frame number: decimal digits only, from firstFrame to lastFrame.
bool frameNumber(std::string_view word, int& frame) {
    if (word.empty()) return false;
    long long value = 0;
    for (const char c : word) {
        if (c < '0' || c > '9') return false;
        value = std::min<long long>(value * 10 + (c - '0'), lastFrame + 1LL);
    }
    if (value < firstFrame || value > lastFrame) return false;
    frame = static_cast<int>(value);
    return true;
}

// An event as it applies, with what orders it: by frame, a tap's release
// before the frame's other events, then the script's own order.
struct Expected {
    int rank;  // 0: a tap's release; 1: anything else
    int line;
    KeyEvent event;
};

enum class LineKind { empty, event, bad };

// One line of the script: nothing after '#' counts; an event is
// FRAME down|up|tap KEY, the key one or two words.
LineKind readLine(std::string_view line, int number, std::vector<Expected>& expected) {
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
        line = line.substr(0, hash);
    const std::vector<std::string_view> words = wordsOf(line);
    if (words.empty()) return LineKind::empty;
    if (words.size() < 3 || words.size() > 4) return LineKind::bad;
    int frame = 0;
    if (!frameNumber(words[0], frame)) return LineKind::bad;
    const std::string action = lowered(words[1]);
    if (action != "down" && action != "up" && action != "tap") return LineKind::bad;
    std::string name = lowered(words[2]);
    if (words.size() == 4) name += " " + lowered(words[3]);
    const DocumentedKey* key = keyNamed(name);
    if (key == nullptr) return LineKind::bad;
    expected.push_back({1, number, {frame, action != "up", key->virtualKey}});
    if (action == "tap") expected.push_back({0, number, {frame + 1, false, key->virtualKey}});
    return LineKind::event;
}

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// ---- The properties ------------------------------------------------------------------

// What holds of any accepted script, whatever its text: documented keys, in
// frame order, presses within the documented frames and releases at most
// one frame past them (a tap's at the last frame).
void checkEventsAlone(std::string_view script, const std::vector<KeyEvent>& events) {
    for (std::size_t i = 0; i < events.size(); ++i) {
        const KeyEvent& event = events[i];
        if (keyWithCode(event.virtualKey) == nullptr) {
            fail(script, "event " + std::to_string(i) + " has virtual key " +
                             std::to_string(event.virtualKey) + ", no key of the README's table");
        }
        // A tap at the last frame is released before the frame after it.
        const int latest = event.down ? lastFrame : lastFrame + 1;
        if (event.frame < firstFrame || event.frame > latest) {
            fail(script, "event " + std::to_string(i) + " (" + describe(event) +
                             ") is at a frame outside " + std::to_string(firstFrame) + ".." +
                             std::to_string(latest));
        }
        if (i > 0 && events[i - 1].frame > event.frame) {
            fail(script, "events out of frame order:\n" + describe(events));
        }
    }
}

// The events printed back one a line, with each key's first name, read
// again: the same events in the same order. A release after the last frame
// can only be a tap's at the last frame, and is printed as that tap: the
// releases come in the order of their taps, so the taps are the first
// presses at the last frame, in order, whose keys are those of the releases.
void checkReprinted(std::string_view script, const std::vector<KeyEvent>& events) {
    std::vector<int> releasedAfterLast;
    for (const KeyEvent& event : events) {
        if (event.frame > lastFrame) releasedAfterLast.push_back(event.virtualKey);
    }
    std::size_t taps = 0;
    std::string printed;
    for (const KeyEvent& event : events) {
        if (event.frame > lastFrame) continue;
        if (event.frame == lastFrame && event.down && taps < releasedAfterLast.size() &&
            releasedAfterLast[taps] == event.virtualKey) {
            ++taps;
            printed += std::to_string(event.frame) + " tap " +
                       std::string(keyWithCode(event.virtualKey)->name) + "\n";
        } else {
            printed += describe(event) + "\n";
        }
    }
    std::vector<KeyEvent> again;
    std::string error;
    if (!parseKeyScript(printed, scriptName, again, error)) {
        fail(script,
             "the accepted events printed back are refused: " + error + "\nprinted:\n" + printed);
    }
    if (!sameEvents(events, again)) {
        fail(script, "the accepted events printed back read differently:\nfirst\n" +
                         describe(events) + "then\n" + describe(again));
    }
}

// A refusal names the script and a line of it: the first line that is not
// an event, and that line alone is refused for the same reason.
void checkRefusal(std::string_view script, const std::vector<std::string_view>& lines, int firstBad,
                  const std::string& error) {
    const std::string prefix = std::string(scriptName) + ":";
    if (error.rfind(prefix, 0) != 0)
        fail(script, "the error does not start with the script's name: " + error);
    std::size_t at = prefix.size();
    long long line = 0;
    while (at < error.size() && error[at] >= '0' && error[at] <= '9' && line <= 1LL << 40) {
        line = line * 10 + (error[at++] - '0');
    }
    if (at == prefix.size() || error.compare(at, 2, ": ") != 0 || error.size() <= at + 2) {
        fail(script, "the error is not 'NAME:LINE: problem': " + error);
    }
    if (line < 1 || line > static_cast<long long>(lines.size())) {
        fail(script, "the error names line " + std::to_string(line) + " of a script of " +
                         std::to_string(lines.size()) + " lines: " + error);
    }
    if (firstBad == 0)
        fail(script, "a script of events, comments and empty lines is refused: " + error);
    if (line != firstBad) {
        fail(script, "the error names line " + std::to_string(line) +
                         ", but the first line that is not an event is " +
                         std::to_string(firstBad) + ": " + error);
    }
    // The line on its own: the same problem, at line 1.
    std::vector<KeyEvent> events;
    std::string alone;
    if (parseKeyScript(lines[static_cast<std::size_t>(line - 1)], scriptName, events, alone)) {
        fail(script, "line " + std::to_string(line) +
                         " is refused in the script but accepted alone: " + error);
    }
    const std::string problem = error.substr(at + 2);
    if (alone != prefix + "1: " + problem) {
        fail(script, "line " + std::to_string(line) +
                         " is refused differently alone:\n  in the script: " + error +
                         "\n  alone: " + alone);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);

    // Whatever the parser makes of the output vector it is given, the
    // events must be the script's alone.
    std::vector<KeyEvent> events = {{5, true, 'B'}};
    std::string error;
    const bool accepted = parseKeyScript(script, scriptName, events, error);

    if (script.size() > longestScript) {
        const std::string_view allowed = script.substr(0, longestScript);
        const std::size_t line =
            1 + static_cast<std::size_t>(std::count(allowed.begin(), allowed.end(), '\n'));
        const std::string wanted = std::string(scriptName) + ":" + std::to_string(line) + ": ";
        if (accepted || error.rfind(wanted, 0) != 0) {
            fail(script.substr(0, 2000), "a script of " + std::to_string(script.size()) +
                                             " bytes is not refused at line " +
                                             std::to_string(line) + ": " + error);
        }
        return 0;
    }

    const std::vector<std::string_view> lines = linesOf(script);
    std::vector<Expected> expected;
    int firstBad = 0;
    for (std::size_t i = 0; i < lines.size() && firstBad == 0; ++i) {
        if (readLine(lines[i], static_cast<int>(i + 1), expected) == LineKind::bad)
            firstBad = static_cast<int>(i + 1);
    }

    if (!accepted) {
        checkRefusal(script, lines, firstBad, error);
        return 0;
    }
    checkEventsAlone(script, events);
    if (firstBad != 0) {
        fail(script, "line " + std::to_string(firstBad) +
                         " is not 'FRAME down|up|tap KEY' with a documented frame " +
                         "and key, yet the script is accepted:\n" + describe(events));
    }
    std::stable_sort(expected.begin(), expected.end(), [](const Expected& a, const Expected& b) {
        if (a.event.frame != b.event.frame) return a.event.frame < b.event.frame;
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.line < b.line;
    });
    std::vector<KeyEvent> wanted;
    for (const Expected& entry : expected) wanted.push_back(entry.event);
    if (!sameEvents(events, wanted)) {
        fail(script, "the events are not the script's:\nparsed\n" + describe(events) +
                         "expected\n" + describe(wanted));
    }
    checkReprinted(script, events);
    return 0;
}
