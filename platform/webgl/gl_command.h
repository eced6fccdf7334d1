#pragma once
// One GL command as a display list keeps it, and as the layer executes it:
// every call that GL compiles into a list becomes one of these, whether it
// is compiled, executed, or both.

#include <cstdint>

enum class CommandKind : std::uint8_t {
    begin,  // a: mode
    end,
    vertex,      // f: x, y, z
    normal,      // f: x, y, z
    colour,      // f: r, g, b, a
    matrixMode,  // a: mode
    loadIdentity,
    pushMatrix,
    popMatrix,
    rotate,          // f: angle, x, y, z
    translate,       // f: x, y, z
    multiplyMatrix,  // a: index of the matrix in the list's own matrices
    viewport,        // i: x, y, width, height
    clear,           // a: mask
    clearColour,     // f: r, g, b, a
    clearDepth,      // f: depth
    enable,          // a: capability
    disable,         // a: capability
    depthFunction,   // a: function
    shadeModel,      // a: model
    hint,            // a: target, b: mode
    light,           // a: light, b: parameter name, f: its values
    polygonMode,     // a: face, b: mode
    callList,        // a: list name
};

struct GlCommand {
    explicit GlCommand(CommandKind commandKind) : kind(commandKind) {}

    CommandKind kind;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    union {
        float f[4] = {0, 0, 0, 0};
        std::int32_t i[4];
    };
};
