#pragma once
// The command line of drape-capture after the program's name: what to draw,
// for how long, from where, and where the pictures go. Parsing checks every
// value, so that nothing is drawn for a command that cannot succeed.

#include "drape_programs.h"

#include <optional>
#include <string>
#include <vector>

// What the output path's ending asks for.
enum class OutputKind {
    pictures,   // .png: one PNG per written frame
    animation,  // .gif: one animated GIF of the written frames
};

struct CameraSetting {
    float pitch = 0;  // degrees, -90..90 as the keys keep it
    float yaw = 0;    // degrees
    float x = 0;      // offset
    float y = 0;
    float z = 0;
};

struct CaptureOptions {
    int frames = 300;
    // Write every `every`-th frame as well as the last; 0 means only the
    // last. Animations default to every frame.
    int every = 0;
    std::string keysPath;  // empty: no key script
    CameraSetting camera;
    std::optional<unsigned> seed;
    int width = 640;
    int height = 480;
    std::string outPath;
    OutputKind outKind = OutputKind::pictures;
    // --cloth-hash: print the cloth's vertex hash after the last frame; the
    // pictures are then optional.
    bool printClothHash = false;
    bool help = false;  // --help: print usage and do nothing else
};

// The most frames one capture draws: numbered pictures have six digits.
inline constexpr int maximumFrames = 999999;
// The picture size allowed on each side.
inline constexpr int minimumSide = 16;
inline constexpr int maximumSide = 4096;

// drape-capture's exit statuses besides 0, as its --help lists them: the
// capture failed, or the command is not one it can run.
inline constexpr int exitFailed = 1;
inline constexpr int exitBadCommand = 2;

// Parses the arguments that follow PROGRAM. On a bad argument returns false
// with `error` saying which and what was expected (without a program prefix).
// --help anywhere makes the rest of the line irrelevant.
bool parseCaptureOptions(const std::vector<std::string>& arguments, CaptureOptions& options,
                         std::string& error);

// The programs drape-capture can run, in order: every program.
inline constexpr auto& capturePrograms = drapeProgramNames;
bool isCaptureProgram(const std::string& name);

// The text of --help.
const char* captureUsage();
