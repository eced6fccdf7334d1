// libFuzzer target for drape-capture's command line parser. The input is
// the arguments after the program's name, separated by NUL bytes, as no
// argument can hold one.
//
// Every command line is also read here as the README and --help describe
// it, independently of the parser: the two must agree on whether it is
// accepted, and an accepted line must give exactly the values it names,
// each within its documented range; a refusal must say why.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/capture_options.h"

namespace {

using Arguments = std::vector<std::string>;

// The documented ranges and defaults.
constexpr long long mostFrames = 999999;
constexpr long long smallestSide = 16;
constexpr long long largestSide = 4096;
constexpr long long largestSeed = 4294967295;
constexpr int defaultFrames = 300;
constexpr int defaultWidth = 640;
constexpr int defaultHeight = 480;

constexpr std::string_view valueOptions[] = {"--frames", "--every", "--keys", "--camera",
                                             "--seed",   "--size",  "--out"};

std::string shown(const Arguments& arguments) {
    std::string out;
    for (const std::string& argument : arguments) {
        out += " '";
        for (const char c : argument) {
            if (std::isprint(static_cast<unsigned char>(c))) {
                out += c;
            } else {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
                out += escaped;
            }
        }
        out += "'";
    }
    return out.empty() ? " (no arguments)" : out;
}

[[noreturn]] void fail(const Arguments& arguments, const std::string& what) {
    std::fprintf(stderr, "\ncommand line property broken: %s\n--- arguments ---\n%s\n---\n",
                 what.c_str(), shown(arguments).c_str());
    std::abort();
}

// ---- Values as documented ------------------------------------------------------------

// What a value is, by the documentation: plainly valid, plainly not, or
// beyond what the documentation settles (a number too small for a float).
enum class Verdict { valid, invalid, unsettled };

// A whole number written in decimal digits, from `lowest` to `highest`.
Verdict wholeNumber(std::string_view text, long long lowest, long long highest, long long& value) {
    if (text.empty()) return Verdict::invalid;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return Verdict::invalid;
        value = std::min(value * 10 + (c - '0'), highest + 1);
    }
    return value >= lowest && value <= highest ? Verdict::valid : Verdict::invalid;
}

// A decimal number: an optional minus, digits with an optional point (at
// least one digit), an optional exponent. Valid when a float holds it as a
// finite normal number or zero; one so small that it would lose precision is
// not settled by the documentation.
Verdict decimalNumber(std::string_view text, float& value) {
    std::size_t at = 0;
    auto digits = [&] {
        const std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        return at - start;
    };
    if (at < text.size() && text[at] == '-') ++at;
    std::size_t mantissa = digits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        mantissa += digits();
    }
    if (mantissa == 0) return Verdict::invalid;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        if (digits() == 0) return Verdict::invalid;
    }
    if (at != text.size()) return Verdict::invalid;
    const std::string copy(text);
    errno = 0;
    value = std::strtof(copy.c_str(), nullptr);
    if (std::isinf(value)) return Verdict::invalid;
    if (errno == ERANGE || (value != 0 && std::fabs(value) < FLT_MIN)) return Verdict::unsettled;
    return Verdict::valid;
}

Verdict worst(Verdict a, Verdict b) {
    if (a == Verdict::invalid || b == Verdict::invalid) return Verdict::invalid;
    if (a == Verdict::unsettled || b == Verdict::unsettled) return Verdict::unsettled;
    return Verdict::valid;
}

bool endsWithIgnoringCase(std::string_view text, std::string_view ending) {
    if (text.size() < ending.size()) return false;
    for (std::size_t i = 0; i < ending.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[text.size() - ending.size() + i])) !=
            ending[i])
            return false;
    }
    return true;
}

// What the line asks for, read as documented.
struct Reading {
    bool help = false;
    std::string structure;  // why the line is wrong whatever its values; empty when it is not
    std::map<std::string_view, std::string> given;  // each option given, with its value
    bool clothHash = false;
};

Reading readLine(const Arguments& arguments) {
    Reading reading;
    // --help (or -h) anywhere, even where a value belongs, asks for help alone.
    reading.help = std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
        return argument == "--help" || argument == "-h";
    });
    for (std::size_t i = 0; i < arguments.size() && reading.structure.empty(); ++i) {
        std::string_view argument = arguments[i];
        if (argument == "--cloth-hash") {
            reading.clothHash = true;
            continue;
        }
        std::optional<std::string_view> value;
        if (const std::size_t equals = argument.find('=');
            argument.starts_with("--") && equals != argument.npos) {
            value = argument.substr(equals + 1);
            argument = argument.substr(0, equals);
        }
        const auto option = std::find(std::begin(valueOptions), std::end(valueOptions), argument);
        if (option == std::end(valueOptions)) {
            reading.structure = "unknown option " + arguments[i];
        } else if (reading.given.contains(*option)) {
            reading.structure = std::string(*option) + " twice";
        } else if (!value && i + 1 == arguments.size()) {
            reading.structure = std::string(*option) + " without its value";
        } else {
            reading.given[*option] = std::string(value ? *value : std::string_view(arguments[++i]));
        }
    }
    return reading;
}

// The options the values give, with the verdict on all of them together.
Verdict expectedOptions(const Reading& reading, CaptureOptions& wanted) {
    // The documented defaults, written out rather than taken from the
    // header's initialisers.
    wanted.frames = defaultFrames;
    wanted.every = 0;
    wanted.keysPath.clear();
    wanted.camera = {0, 0, 0, 0, 0};
    wanted.seed.reset();
    wanted.width = defaultWidth;
    wanted.height = defaultHeight;
    wanted.outPath.clear();
    wanted.outKind = OutputKind::pictures;
    wanted.help = false;
    wanted.printClothHash = reading.clothHash;
    Verdict verdict = Verdict::valid;
    long long number = 0;
    for (const auto& [name, value] : reading.given) {
        if (name == "--frames") {
            verdict = worst(verdict, wholeNumber(value, 1, mostFrames, number));
            wanted.frames = static_cast<int>(number);
        } else if (name == "--every") {
            verdict = worst(verdict, wholeNumber(value, 1, mostFrames, number));
            wanted.every = static_cast<int>(number);
        } else if (name == "--keys") {
            if (value.empty()) verdict = Verdict::invalid;
            wanted.keysPath = value;
        } else if (name == "--seed") {
            verdict = worst(verdict, wholeNumber(value, 0, largestSeed, number));
            wanted.seed = static_cast<unsigned>(number);
        } else if (name == "--size") {
            const std::size_t cross = value.find('x');
            long long height = 0;
            if (cross == std::string::npos) {
                verdict = Verdict::invalid;
            } else {
                verdict = worst(verdict, wholeNumber(std::string_view(value).substr(0, cross),
                                                     smallestSide, largestSide, number));
                verdict = worst(verdict, wholeNumber(std::string_view(value).substr(cross + 1),
                                                     smallestSide, largestSide, height));
            }
            wanted.width = static_cast<int>(number);
            wanted.height = static_cast<int>(height);
        } else if (name == "--camera") {
            // Five numbers separated by commas, the pitch from -90 to 90.
            float parts[5] = {};
            std::size_t count = 0;
            std::size_t start = 0;
            while (true) {
                const std::size_t comma = value.find(',', start);
                const std::string_view field = std::string_view(value).substr(
                    start, comma == std::string::npos ? std::string::npos : comma - start);
                float part = 0;
                verdict = worst(verdict, decimalNumber(field, part));
                if (count < 5) parts[count] = part;
                ++count;
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
            if (count != 5 || parts[0] < -90 || parts[0] > 90) verdict = Verdict::invalid;
            wanted.camera = {parts[0], parts[1], parts[2], parts[3], parts[4]};
        } else {  // --out: a name before the ending .png or .gif
            const std::size_t slash = value.rfind('/');
            const std::string_view file =
                std::string_view(value).substr(slash == std::string::npos ? 0 : slash + 1);
            if (endsWithIgnoringCase(value, ".png")) {
                wanted.outKind = OutputKind::pictures;
            } else if (endsWithIgnoringCase(value, ".gif")) {
                wanted.outKind = OutputKind::animation;
            } else {
                verdict = Verdict::invalid;
            }
            if (file.size() <= 4) verdict = Verdict::invalid;
            wanted.outPath = value;
        }
    }
    if (!reading.given.contains("--out") && !reading.clothHash) verdict = Verdict::invalid;
    // An animation shows every frame unless --every says otherwise.
    if (!reading.given.contains("--every") && wanted.outKind == OutputKind::animation)
        wanted.every = 1;
    return verdict;
}

std::string differences(const CaptureOptions& got, const CaptureOptions& wanted,
                        bool settledNumbers) {
    std::string out;
    auto differ = [&](const char* what, const std::string& a, const std::string& b) {
        if (a != b) out += std::string("  ") + what + ": " + a + ", expected " + b + "\n";
    };
    auto text = [](float value) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
        return std::string(buffer);
    };
    differ("frames", std::to_string(got.frames), std::to_string(wanted.frames));
    differ("every", std::to_string(got.every), std::to_string(wanted.every));
    differ("keys", got.keysPath, wanted.keysPath);
    if (settledNumbers) {
        differ("camera",
               text(got.camera.pitch) + "," + text(got.camera.yaw) + "," + text(got.camera.x) +
                   "," + text(got.camera.y) + "," + text(got.camera.z),
               text(wanted.camera.pitch) + "," + text(wanted.camera.yaw) + "," +
                   text(wanted.camera.x) + "," + text(wanted.camera.y) + "," +
                   text(wanted.camera.z));
    }
    differ("seed", got.seed ? std::to_string(*got.seed) : "none",
           wanted.seed ? std::to_string(*wanted.seed) : "none");
    differ("size", std::to_string(got.width) + "x" + std::to_string(got.height),
           std::to_string(wanted.width) + "x" + std::to_string(wanted.height));
    differ("out", got.outPath, wanted.outPath);
    differ("out kind", got.outKind == OutputKind::pictures ? "pictures" : "animation",
           wanted.outKind == OutputKind::pictures ? "pictures" : "animation");
    differ("cloth hash", got.printClothHash ? "yes" : "no", wanted.printClothHash ? "yes" : "no");
    differ("help", got.help ? "yes" : "no", wanted.help ? "yes" : "no");
    return out;
}

// What holds of any accepted line, whatever it said: every value within its
// documented range, and somewhere for the capture to go.
void checkRanges(const Arguments& arguments, const CaptureOptions& options) {
    if (options.help) return;
    std::string out;
    if (options.frames < 1 || options.frames > mostFrames)
        out += " frames " + std::to_string(options.frames);
    if (options.every < 0 || options.every > mostFrames)
        out += " every " + std::to_string(options.every);
    if (options.outKind == OutputKind::animation && options.every == 0)
        out += " an animation with every 0";
    if (options.width < smallestSide || options.width > largestSide ||
        options.height < smallestSide || options.height > largestSide) {
        out += " size " + std::to_string(options.width) + "x" + std::to_string(options.height);
    }
    const CameraSetting& camera = options.camera;
    if (!(camera.pitch >= -90 && camera.pitch <= 90) || !std::isfinite(camera.yaw) ||
        !std::isfinite(camera.x) || !std::isfinite(camera.y) || !std::isfinite(camera.z)) {
        out += " a camera out of range";
    }
    if (options.outPath.empty() && !options.printClothHash) out += " no --out and no --cloth-hash";
    if (!options.outPath.empty() &&
        !endsWithIgnoringCase(options.outPath,
                              options.outKind == OutputKind::pictures ? ".png" : ".gif")) {
        out += " out path " + options.outPath + " not ending as its kind";
    }
    if (!out.empty()) fail(arguments, "accepted with" + out);
}

// An accepted line printed back with every value in the --name=value form,
// in the opposite order of the options' list, reads the same.
void checkReprinted(const Arguments& arguments, const CaptureOptions& options) {
    if (options.help) return;
    Arguments printed;
    char camera[200];
    std::snprintf(camera, sizeof camera, "--camera=%.9g,%.9g,%.9g,%.9g,%.9g",
                  static_cast<double>(options.camera.pitch),
                  static_cast<double>(options.camera.yaw), static_cast<double>(options.camera.x),
                  static_cast<double>(options.camera.y), static_cast<double>(options.camera.z));
    if (!options.outPath.empty()) printed.push_back("--out=" + options.outPath);
    printed.push_back("--size=" + std::to_string(options.width) + "x" +
                      std::to_string(options.height));
    if (options.seed) printed.push_back("--seed=" + std::to_string(*options.seed));
    printed.push_back(camera);
    if (!options.keysPath.empty()) printed.push_back("--keys=" + options.keysPath);
    if (options.every != 0) printed.push_back("--every=" + std::to_string(options.every));
    printed.push_back("--frames=" + std::to_string(options.frames));
    if (options.printClothHash) printed.push_back("--cloth-hash");
    CaptureOptions again;
    std::string error;
    if (!parseCaptureOptions(printed, again, error)) {
        fail(arguments, "printed back as" + shown(printed) + ", it is refused: " + error);
    }
    if (const std::string changed = differences(again, options, true); !changed.empty()) {
        fail(arguments, "printed back as" + shown(printed) + ", it reads differently:\n" + changed);
    }
}

Arguments argumentsOf(const std::uint8_t* data, std::size_t size) {
    Arguments arguments;
    if (size == 0) return arguments;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\0', start);
        arguments.emplace_back(text.substr(start, end == text.npos ? text.npos : end - start));
        if (end == text.npos) return arguments;
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Arguments arguments = argumentsOf(data, size);

    // Start from options that are not the defaults, so that anything the
    // parser leaves as it found it shows.
    CaptureOptions options;
    options.frames = 7;
    options.every = 3;
    options.keysPath = "stale.keys";
    options.camera = {1, 2, 3, 4, 5};
    options.seed = 9;
    options.width = options.height = 99;
    options.outPath = "stale.gif";
    options.outKind = OutputKind::animation;
    options.printClothHash = true;
    std::string error;
    const bool accepted = parseCaptureOptions(arguments, options, error);

    const Reading reading = readLine(arguments);
    if (reading.help) {
        if (!accepted || !options.help)
            fail(arguments, "--help or -h is given, but no help is asked for: " + error);
        return 0;
    }
    if (accepted && options.help) fail(arguments, "help is asked for without --help or -h");

    if (!accepted) {
        // Every refusal says which option or argument is wrong.
        if (error.empty()) fail(arguments, "refused with no message");
        const bool namesOption =
            std::any_of(std::begin(valueOptions), std::end(valueOptions),
                        [&](std::string_view name) { return error.starts_with(name); });
        if (!namesOption && !error.starts_with("unknown option '")) {
            fail(arguments, "the refusal names no option: " + error);
        }
    }
    if (!reading.structure.empty()) {
        if (accepted) fail(arguments, "accepted, though it has " + reading.structure);
        return 0;
    }

    CaptureOptions wanted;
    const Verdict verdict = expectedOptions(reading, wanted);
    if (!accepted) {
        if (verdict == Verdict::valid)
            fail(arguments, "a line of documented options and values is refused: " + error);
        return 0;
    }
    checkRanges(arguments, options);
    if (verdict == Verdict::invalid)
        fail(arguments, "accepted, though a value is not as documented");
    if (const std::string changed = differences(options, wanted, verdict == Verdict::valid);
        !changed.empty()) {
        fail(arguments, "the options are not the line's:\n" + changed);
    }
    checkReprinted(arguments, options);
    return 0;
}
