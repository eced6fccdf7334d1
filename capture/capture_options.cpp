/*
 * Turns drape-capture's arguments into a CaptureOptions, and gives the help text and the check of
 * a program's name. parseCaptureOptions resets the options and answers --help or -h wherever it
 * stands. Otherwise it walks the arguments: --cloth-hash is a bare flag, and every other argument
 * must name one of the value options, at most once, with its value after "=" or as the next
 * argument. applyValue parses each value by that option's own rules. After the walk, the command
 * needs an output path or the hash, and an animation with no --every writes every frame.
 */
#include "capture/capture_options.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "capture/quoted_input.h"

namespace {

// Only the given text is lowered, so the ending must already be lowercase: "a.PNG" ends with
// ".png", but nothing ends with ".PNG".
bool endsWithIgnoringCase(std::string_view text, std::string_view ending) {
    if (text.size() < ending.size()) return false;
    return std::equal(ending.begin(), ending.end(),
                      text.end() - static_cast<std::ptrdiff_t>(ending.size()),
                      [](char wanted, char given) {
                          return std::tolower(static_cast<unsigned char>(given)) == wanted;
                      });
}

// The whole text must be the number: "12x" and "" are refused.
template <typename Number>
bool parseWhole(std::string_view text, Number& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    // from_chars reports result_out_of_range for a number too large for Number, such as
    // "4294967296" for a 32-bit unsigned, and refuses a leading '+' or space. The stop check
    // refuses anything trailing.
    const auto [stop, failure] = std::from_chars(text.data(), end, value);
    return failure == std::errc() && stop == end;
}

bool parseCount(std::string_view text, int lowest, int highest, int& value) {
    return parseWhole(text, value) && value >= lowest && value <= highest;
}

bool parseFinite(std::string_view text, float& value) {
    // from_chars for floats takes "inf" and "nan", so they are refused here.
    return parseWhole(text, value) && std::isfinite(value);
}

// Exactly five comma-separated numbers, with the pitch in range. The camera is written only when
// all five parse; the yaw and the offset have no bounds.
bool parseCamera(std::string_view text, CameraSetting& camera) {
    std::array<float, 5> values{};
    std::size_t start = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::size_t comma = text.find(',', start);
        const bool last = i + 1 == values.size();
        // The first four fields must each end at a comma and the fifth must not. "1,2,3,4" fails
        // on its fourth field, and "1,2,3,4,5,6" fails on its fifth.
        if (last != (comma == std::string_view::npos)) return false;
        const std::string_view field =
            text.substr(start, last ? std::string_view::npos : comma - start);
        if (!parseFinite(field, values[i])) return false;
        // On the last field comma is npos and start wraps, but the loop ends before start is read
        // again.
        start = comma + 1;
    }
    if (values[0] < -90 || values[0] > 90) return false;
    camera = {values[0], values[1], values[2], values[3], values[4]};
    return true;
}

bool parseSize(std::string_view text, int& width, int& height) {
    // The split is at the first lowercase 'x' only. "640X480" is refused, and so is "640x480x2",
    // whose height "480x2" is not a whole number.
    const std::size_t cross = text.find('x');
    if (cross == std::string_view::npos) return false;
    return parseCount(text.substr(0, cross), minimumSide, maximumSide, width) &&
           parseCount(text.substr(cross + 1), minimumSide, maximumSide, height);
}

// The options that take a value, and what each expects.
struct ValueOption {
    std::string_view name;
    std::string_view expected;
};
// Names are compared whole against the part of an argument before any '='. The expected text goes
// into the error messages.
constexpr ValueOption valueOptions[] = {
    {"--frames", "a whole number of frames from 1 to 999999"},
    {"--every", "a whole number from 1 to 999999"},
    {"--keys", "the path of a key script"},
    {"--camera", "PITCH,YAW,X,Y,Z: five numbers, the pitch from -90 to 90"},
    {"--seed", "a whole number from 0 to 4294967295"},
    {"--size", "WIDTHxHEIGHT, each from 16 to 4096, e.g. 640x480"},
    {"--out", "a path ending in .png or .gif"},
};

// name is always one of the table's names, so whatever falls through to the end is --out.
bool applyValue(std::string_view name, std::string_view value, CaptureOptions& options) {
    if (name == "--frames") return parseCount(value, 1, maximumFrames, options.frames);
    if (name == "--every") return parseCount(value, 1, maximumFrames, options.every);
    if (name == "--keys") {
        options.keysPath = value;
        // An empty path is stored, but the parse still fails.
        return !value.empty();
    }
    if (name == "--camera") return parseCamera(value, options.camera);
    if (name == "--seed") {
        unsigned seed = 0;
        if (!parseWhole(value, seed)) return false;
        options.seed = seed;
        return true;
    }
    if (name == "--size") return parseSize(value, options.width, options.height);
    // --out
    if (endsWithIgnoringCase(value, ".png")) {
        options.outKind = OutputKind::pictures;
    } else if (endsWithIgnoringCase(value, ".gif")) {
        options.outKind = OutputKind::animation;
    } else {
        return false;
    }
    // A bare ".png" names no file, in a directory or not, in whatever case
    // the ending is written.
    const std::size_t slash = value.rfind('/');
    // The file name is what follows the last slash. "dir/.PNG" leaves ".PNG", 4 characters, and is
    // refused; "a.png" leaves 5 and is kept.
    if (value.substr(slash == std::string_view::npos ? 0 : slash + 1).size() == 4) return false;
    options.outPath = value;
    return true;
}

}  // namespace

bool parseCaptureOptions(const std::vector<std::string>& arguments, CaptureOptions& options,
                         std::string& error) {
    // Resets the options, so that an option the command does not give keeps its default.
    options = CaptureOptions{};
    // The help wins even over arguments that would be refused: "--bogus -h" shows the help.
    if (std::find_if(arguments.begin(), arguments.end(), [](const std::string& argument) {
            return argument == "--help" || argument == "-h";
        }) != arguments.end()) {
        options.help = true;
        return true;
    }

    std::vector<std::string_view> seen;
    bool everyGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // The flag is matched whole and may repeat. "--cloth-hash=1" reaches the table and is an
        // unknown option.
        if (arguments[i] == "--cloth-hash") {
            options.printClothHash = true;
            continue;
        }
        std::string_view argument = arguments[i];
        std::string_view value;
        bool valueInline = false;
        // Only arguments starting with "--" are split, at their first '=': "--out=a=b.png" gives
        // the value "a=b.png". "--frames=" gives an empty value, which its parser then refuses.
        if (const std::size_t equals = argument.find('=');
            argument.starts_with("--") && equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
            argument = argument.substr(0, equals);
            valueInline = true;
        }
        const auto option =
            std::find_if(std::begin(valueOptions), std::end(valueOptions),
                         [&](const ValueOption& known) { return known.name == argument; });
        if (option == std::end(valueOptions)) {
            error = "unknown option " + quotedInput(arguments[i]);
            return false;
        }
        // seen holds views of the table's names, which are static, so they outlive this loop.
        if (std::find(seen.begin(), seen.end(), option->name) != seen.end()) {
            error = std::string(option->name) + " is given twice";
            return false;
        }
        seen.push_back(option->name);
        if (!valueInline) {
            if (i + 1 == arguments.size()) {
                error = std::string(option->name) + " needs " + std::string(option->expected);
                return false;
            }
            // The next argument is taken as the value whatever it looks like: "--keys --out" sets
            // the key script path to "--out".
            value = arguments[++i];
        }
        if (!applyValue(option->name, value, options)) {
            error = std::string(option->name) + " needs " + std::string(option->expected) +
                    ", not " + quotedInput(value);
            return false;
        }
        // The flag records whether --every was given, since options.every alone cannot tell a
        // given value from the default.
        if (option->name == "--every") everyGiven = true;
    }
    // --out may be missing only when the hash alone is asked for.
    if (options.outPath.empty() && !options.printClothHash) {
        error = "--out PATH is needed: where to write the pictures (.png) or the animation (.gif)";
        return false;
    }
    // A given --every is kept even for an animation.
    if (!everyGiven && options.outKind == OutputKind::animation) options.every = 1;
    return true;
}

bool isCaptureProgram(const std::string& name) {
    // The match is exact and case-sensitive.
    return std::find(std::begin(capturePrograms), std::end(capturePrograms), name) !=
           std::end(capturePrograms);
}

const char* captureUsage() {
    // DRAPE_PROGRAM_NAMES_IN_WORDS sits between two raw literals, which the compiler joins with it
    // into one string.
    return R"(Usage: drape-capture PROGRAM [OPTIONS] --out PATH
       drape-capture PROGRAM [OPTIONS] --cloth-hash

Runs PROGRAM ()" DRAPE_PROGRAM_NAMES_IN_WORDS R"() from rest with no window and
no display, drawing on Mesa's software renderer, and writes pictures or an
animation of its frames. One frame is one step of the cloth.

  --out PATH           PATH.png: a PNG of the last frame, or numbered
                       pictures PATH-000100.png, ... when several frames are
                       written; PATH.gif: an animated GIF of the written
                       frames, playing 50 frames a second and resting 1.5 s
                       on the last before it loops
  --frames N           draw N frames from rest, 1 to 999999 (default 300);
                       one frame is one step of the cloth
  --every K            also write every K-th frame, 1 to 999999; pictures
                       default to the last frame only, animations to every
                       frame
  --keys FILE          press and release keys by frame number (below)
  --camera P,Y,X,Y,Z   camera pitch (-90 to 90) and yaw in degrees and its
                       offset, as the keys would leave them (default
                       0,0,0,0,0, the program's start)
  --seed S             seed the random generator with S (0 to 4294967295)
                       instead of the clock, on every reset too, so that
                       the random pushes of a program that has them, and
                       with them the capture, come out the same every time
  --size WxH           picture size, 16 to 4096 each way (default 640x480);
                       the projection is the program's for that size
  --cloth-hash         print a hash of the cloth's vertices after the last
                       frame, 16 hexadecimal digits: the same wherever the
                       same simulation runs to the bit (the browser's page
                       gives it too); --out is then optional
  -h, --help           show this help

A key script has one event a line, FRAME down|up|tap KEY:
  100 down B
  140 up B
  200 tap R
Before frame FRAME (1 to 999999) is drawn the key goes down or up; tap holds
it for that frame only. After each frame the held keys act as in the
program. Keys: Page Up, Page Down, W, S, Up, Down, Left, Right, A, D, I, K,
L, J, O, P, T, H, F, G, R, B. Lines starting with # are comments. A key
script is at most 1 MB (1048576 bytes).

At --every K each picture of an animation stands for K frames of the program.
Output is written under a temporary name and renamed when complete, so a
failed or interrupted capture leaves nothing behind. SIGINT, SIGTERM or
SIGHUP stops a capture after the frame under way; at once while it reads
its key script, and at a second signal. A signal ignored when drape-capture
starts (as nohup ignores SIGHUP) stays ignored.

Exit status: 0 on success, 1 when the capture failed (no GL context, a path
that cannot be written, a write error), 2 for a bad command line or key
script. An interrupted capture removes what it had written and ends by the
signal.
)";
}
