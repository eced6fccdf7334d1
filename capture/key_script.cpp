/*
 * Turns a key script, one 'FRAME down|up|tap KEY' event a line with # comments, into KeyEvents
 * sorted by frame for the capture to replay. readKeyScript reads at most one byte past the size
 * limit and passes the text to parseKeyScript. That function splits the lines, strips comments,
 * checks each line with parseLine against keyNames, and turns a tap into a press on its frame and
 * a release on the next. takeKeyEvents then walks the sorted list with a cursor the caller keeps,
 * returning one frame's events per call.
 */
#include "capture/key_script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <system_error>

#include "capture/quoted_input.h"
#include "platform/platform.h"

namespace {

struct KeyName {
    std::string_view name;  // lower case, single spaces
    int virtualKey;
};

// The README's key table, and the two spellings without a space.
constexpr KeyName keyNames[] = {
    // clang-format off
    {"page up", virtualKeyPageUp},    {"pageup", virtualKeyPageUp},
    {"page down", virtualKeyPageDown}, {"pagedown", virtualKeyPageDown},
    {"w", 'W'}, {"s", 'S'},
    {"up", virtualKeyArrowUp},     {"down", virtualKeyArrowDown},
    {"left", virtualKeyArrowLeft}, {"right", virtualKeyArrowRight},
    {"a", 'A'}, {"d", 'D'}, {"i", 'I'}, {"k", 'K'}, {"l", 'L'}, {"j", 'J'},
    {"o", 'O'}, {"p", 'P'}, {"t", 'T'}, {"h", 'H'}, {"f", 'F'}, {"g", 'G'},
    {"r", 'R'}, {"b", 'B'},
    // clang-format on
};

// Quoted in the unknown-key message. It is written out separately and does not follow keyNames by
// itself.
constexpr std::string_view keyList =
    "Page Up, Page Down, W, S, Up, Down, Left, Right, A, D, I, K, L, J, O, P, T, H, F, G, R, B";

// Lower case, words separated by single spaces, no space at either end.
std::string normalised(std::string_view text) {
    // Any run of blanks becomes one space and leading blanks are dropped, so ' Page\tUP ' gives
    // 'page up'.
    std::string out;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Blanks are whatever separates words (a space, a tab, the CR of a CRLF, a
// form feed...): a line of them is empty, and none counts after the key.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The next word of `text` from `at`, skipping blanks before it.
std::string_view nextWord(std::string_view text, std::size_t& at) {
    while (at < text.size() && isBlank(text[at])) ++at;
    const std::size_t start = at;
    while (at < text.size() && !isBlank(text[at])) ++at;
    return text.substr(start, at - start);
}

enum class Action { down, up, tap };

struct ScriptLine {
    int frame;
    Action action;
    int virtualKey;
    int order;  // where it came in the file
};

bool isKeyName(const std::string& name) {
    return std::any_of(std::begin(keyNames), std::end(keyNames),
                       [&](const KeyName& known) { return known.name == name; });
}

// One line without its comment; false with `problem` naming the part of the
// line that is wrong.
bool parseLine(std::string_view line, int order, ScriptLine& parsed, std::string& problem) {
    std::size_t at = 0;
    const std::string_view frameText = nextWord(line, at);
    const std::string_view actionText = nextWord(line, at);
    // The key is one word, or two for Page Up and Page Down; whatever
    // follows it belongs to no event.
    const std::size_t keyStart = at;
    std::string_view keyText = nextWord(line, at);
    std::size_t keyEnd = at;
    // The second word joins the key only when both words together name a key. '100 down page up'
    // takes 'page up', while '100 down B extra' stops after B and leaves 'extra' as the rest,
    // refused below.
    if (const std::string_view second = nextWord(line, at);
        !second.empty() && isKeyName(normalised(line.substr(keyStart, at - keyStart)))) {
        keyEnd = at;
    }
    keyText = trimmed(line.substr(keyStart, keyEnd - keyStart));
    const std::string_view rest = trimmed(line.substr(keyEnd));
    if (actionText.empty() || keyText.empty()) {
        problem = "expected 'FRAME down|up|tap KEY', e.g. '100 down B'";
        return false;
    }
    int frame = 0;
    const auto [stop, failure] =
        std::from_chars(frameText.data(), frameText.data() + frameText.size(), frame);
    // The whole word must be digits, with from_chars allowing only a leading minus. So '12x' and
    // '+5' are refused as text, and '0' or '-5' as out of range.
    if (failure != std::errc() || stop != frameText.data() + frameText.size() || frame < 1 ||
        frame > lastScriptFrame) {
        problem = "expected a frame number from 1 to " + std::to_string(lastScriptFrame) +
                  " at the start of the line, not " + quotedInput(frameText);
        return false;
    }
    const std::string action = normalised(actionText);
    if (action == "down") {
        parsed.action = Action::down;
    } else if (action == "up") {
        parsed.action = Action::up;
    } else if (action == "tap") {
        parsed.action = Action::tap;
    } else {
        problem = "expected down, up or tap after the frame number, not " + quotedInput(actionText);
        return false;
    }
    const std::string key = normalised(keyText);
    // F1 and Escape are not in the table; each gets its own reason instead of the generic
    // unknown-key message.
    if (key == "f1") {
        problem =
            "F1 switches the window to fullscreen; a capture has no window, so it cannot be scripted";
        return false;
    }
    if (key == "escape" || key == "esc") {
        problem =
            "Escape quits the program; a capture ends after --frames instead, so it cannot be scripted";
        return false;
    }
    const auto known = std::find_if(std::begin(keyNames), std::end(keyNames),
                                    [&](const KeyName& name) { return name.name == key; });
    if (known == std::end(keyNames)) {
        problem =
            "unknown key " + quotedInput(keyText) + ": expected one of " + std::string(keyList);
        return false;
    }
    if (!rest.empty()) {
        problem = "unexpected " + quotedInput(rest) + " after the key " + quotedInput(keyText) +
                  ": one event a line, 'FRAME down|up|tap KEY'";
        return false;
    }
    parsed.frame = frame;
    parsed.virtualKey = known->virtualKey;
    parsed.order = order;
    return true;
}

}  // namespace

bool parseKeyScript(std::string_view text, std::string_view fileName, std::vector<KeyEvent>& events,
                    std::string& error) {
    // Each event with its sort key: frame, then releases of taps, then file order.
    struct Ordered {
        int frame;
        int rank;
        int order;
        KeyEvent event;
    };
    if (text.size() > maximumKeyScriptBytes) {
        // Named at the line the limit falls in, where an editor finds it.
        const std::string_view allowed = text.substr(0, maximumKeyScriptBytes);
        const long line = 1 + std::count(allowed.begin(), allowed.end(), '\n');
        error = shownPath(fileName) + ":" + std::to_string(line) +
                ": the key script goes on past " + std::to_string(maximumKeyScriptBytes) +
                " bytes (1 MB), the most a key script may have";
        return false;
    }
    std::vector<Ordered> ordered;
    int lineNumber = 0;
    std::size_t start = 0;
    // A last line without a newline is still read, and the loop ends when start passes
    // text.size(). Blank and comment lines still count, so line numbers match the file.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Everything from the first '#' on is dropped, so a '#' can never be part of a key.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        if (trimmed(line).empty()) continue;

        ScriptLine parsed{};
        std::string problem;
        if (!parseLine(line, lineNumber, parsed, problem)) {
            error = shownPath(fileName) + ":" + std::to_string(lineNumber) + ": " + problem;
            return false;
        }
        // A tap presses on its frame with rank 1 and releases on the next frame with rank 0,
        // before that frame's own events. '10 tap B' then '11 down B' give down B at 10, then up B
        // and down B at 11, leaving B held.
        const bool down = parsed.action != Action::up;
        ordered.push_back({parsed.frame, 1, parsed.order, {parsed.frame, down, parsed.virtualKey}});
        if (parsed.action == Action::tap) {
            ordered.push_back(
                {parsed.frame + 1, 0, parsed.order, {parsed.frame + 1, false, parsed.virtualKey}});
        }
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const Ordered& a, const Ordered& b) {
        if (a.frame != b.frame) return a.frame < b.frame;
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.order < b.order;
    });
    // Only reached once every line has parsed, so after an error events keeps what it held.
    events.clear();
    for (const Ordered& entry : ordered) events.push_back(entry.event);
    return true;
}

bool readKeyScript(const std::string& path, std::vector<KeyEvent>& events, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot read the key script " + shownPath(path) + ": " + std::strerror(errno);
        return false;
    }
    // One byte past the limit is enough to refuse the script; whatever
    // follows is never read, however much there is.
    std::string text;
    char buffer[65536];
    // Reads at most maximumKeyScriptBytes + 1 bytes. The last read asks only for what is left to
    // that count, and a short read means end of file or an error.
    while (text.size() <= maximumKeyScriptBytes) {
        const std::size_t wanted = std::min(sizeof buffer, maximumKeyScriptBytes + 1 - text.size());
        const std::size_t got = std::fread(buffer, 1, wanted, file);
        text.append(buffer, got);
        if (got < wanted) break;
    }
    const bool failed = std::ferror(file) != 0;
    // Taken before fclose, which may change errno.
    const int readError = errno;
    std::fclose(file);
    if (failed) {
        error = "cannot read the key script " + shownPath(path) + ": " + std::strerror(readError);
        return false;
    }
    return parseKeyScript(text, path, events, error);
}

// events must be sorted by frame, as parseKeyScript leaves them. Events of earlier frames not yet
// taken are skipped: with frames 1, 1, 3 and next at 0, frame 2 moves next to 2 and returns
// nothing, and frame 3 returns the last event.
std::span<const KeyEvent> takeKeyEvents(const std::vector<KeyEvent>& events, std::size_t& next,
                                        int frame) {
    while (next < events.size() && events[next].frame < frame) ++next;
    const std::size_t first = next;
    while (next < events.size() && events[next].frame == frame) ++next;
    return std::span<const KeyEvent>(events).subspan(first, next - first);
}
