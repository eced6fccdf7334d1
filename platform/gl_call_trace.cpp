/*
 * Builds the text lines of a GL call trace. The trace* makers tag each argument with its kind,
 * formatGlCall turns a name and its arguments into "name(a, b)", and traceGlCall appends that line
 * to the string given to startGlCallTrace. The only state is traceSink: while it is null,
 * traceGlCall returns at once.
 */
#include "platform/gl_call_trace.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>

namespace {

// Borrowed from the caller between startGlCallTrace and stopGlCallTrace, and never owned here.
std::string* traceSink = nullptr;

// Forty bytes hold the longest %.17g text of a double, such as -2.2250738585072014e-308 at 24
// characters.
std::string printed(const char* format, double value) {
    char text[40];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// With 9 and 17 significant digits, no two floats or doubles print alike; float 4.4, for example,
// prints as 4.4000001.
std::string floatText(float value) { return printed("%.9g", value); }
std::string doubleText(double value) { return printed("%.17g", value); }

// Prints {1, 2} for two values, and {} when count is 0 or less.
template <typename Value, typename Format>
std::string arrayText(const Value* values, int count, Format format) {
    std::string text = "{";
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += ", ";
        text += format(values[i]);
    }
    return text + "}";
}

// Reads only the field its kind fills and ignores the others.
std::string argumentText(const GlTraceArgument& argument) {
    switch (argument.kind) {
    case GlTraceArgument::Kind::integer: return std::to_string(argument.integer);
    case GlTraceArgument::Kind::enumeration:
        return glEnumName(static_cast<unsigned>(argument.integer));
    // Sixteen bytes hold "0x" and the 8 digits of any 32-bit mask; GL_COLOR_BUFFER_BIT |
    // GL_DEPTH_BUFFER_BIT prints as 0x4100.
    case GlTraceArgument::Kind::bitMask: {
        char text[16];
        std::snprintf(text, sizeof text, "0x%llX", argument.integer);
        return text;
    }
    // Narrows back to float so the value prints at float precision; traceFloat stored a float, so
    // this loses nothing.
    case GlTraceArgument::Kind::floatValue: return floatText(static_cast<float>(argument.real));
    case GlTraceArgument::Kind::doubleValue: return doubleText(argument.real);
    case GlTraceArgument::Kind::floatArray:
        return arrayText(argument.floats, argument.count, floatText);
    case GlTraceArgument::Kind::doubleArray:
        return arrayText(argument.doubles, argument.count, doubleText);
    case GlTraceArgument::Kind::handle: return "quadric";
    }
    // Reached only for a kind value outside the enumeration.
    return "?";
}

}  // namespace

using Kind = GlTraceArgument::Kind;

// Each maker fills its kind's field and zeroes the rest, in the struct's order: kind, integer,
// real, floats, doubles, count.
GlTraceArgument traceInteger(long long value) {
    return {Kind::integer, value, 0, nullptr, nullptr, 0};
}
GlTraceArgument traceEnum(unsigned value) {
    return {Kind::enumeration, value, 0, nullptr, nullptr, 0};
}
GlTraceArgument traceBits(unsigned value) { return {Kind::bitMask, value, 0, nullptr, nullptr, 0}; }
GlTraceArgument traceFloat(float value) {
    return {Kind::floatValue, 0, value, nullptr, nullptr, 0};
}
GlTraceArgument traceDouble(double value) {
    return {Kind::doubleValue, 0, value, nullptr, nullptr, 0};
}
// Keeps the pointer, not a copy, so the array must live until the line is formatted.
GlTraceArgument traceFloats(const float* values, int count) {
    return {Kind::floatArray, 0, 0, values, nullptr, count};
}
GlTraceArgument traceDoubles(const double* values, int count) {
    return {Kind::doubleArray, 0, 0, nullptr, values, count};
}
GlTraceArgument traceHandle() { return {Kind::handle, 0, 0, nullptr, nullptr, 0}; }

void startGlCallTrace(std::string& sink) { traceSink = &sink; }

void stopGlCallTrace() { traceSink = nullptr; }

bool glCallTraceOn() { return traceSink != nullptr; }

// For glPolygonMode with traceEnum(GL_FRONT_AND_BACK) and traceEnum(GL_LINE) this gives
// "glPolygonMode(GL_FRONT_AND_BACK, GL_LINE)", and with no arguments "glPolygonMode()".
std::string formatGlCall(const char* name, std::initializer_list<GlTraceArgument> arguments) {
    std::string line = name;
    line += '(';
    bool first = true;
    for (const GlTraceArgument& argument : arguments) {
        if (!first) line += ", ";
        line += argumentText(argument);
        first = false;
    }
    return line + ')';
}

void traceGlCall(const char* name, std::initializer_list<GlTraceArgument> arguments) {
    // Checks before formatting, so an untraced call builds no text.
    if (traceSink == nullptr) return;
    *traceSink += formatGlCall(name, arguments);
    *traceSink += '\n';
}

// Any value not listed falls to the default and prints in hexadecimal.
std::string glEnumName(unsigned value) {
    switch (value) {
    case GL_QUADS: return "GL_QUADS";
    case GL_QUAD_STRIP: return "GL_QUAD_STRIP";
    case GL_TRIANGLES: return "GL_TRIANGLES";
    case GL_LINES: return "GL_LINES";
    case GL_FRONT: return "GL_FRONT";
    case GL_BACK: return "GL_BACK";
    case GL_FRONT_AND_BACK: return "GL_FRONT_AND_BACK";
    case GL_LINE: return "GL_LINE";
    case GL_FILL: return "GL_FILL";
    case GL_LIGHT0: return "GL_LIGHT0";
    case GL_LIGHTING: return "GL_LIGHTING";
    case GL_POSITION: return "GL_POSITION";
    case GL_AMBIENT: return "GL_AMBIENT";
    case GL_DIFFUSE: return "GL_DIFFUSE";
    case GL_SPECULAR: return "GL_SPECULAR";
    case GL_COMPILE: return "GL_COMPILE";
    case GL_COMPILE_AND_EXECUTE: return "GL_COMPILE_AND_EXECUTE";
    case GL_MODELVIEW: return "GL_MODELVIEW";
    case GL_PROJECTION: return "GL_PROJECTION";
    case GL_SMOOTH: return "GL_SMOOTH";
    case GL_DEPTH_TEST: return "GL_DEPTH_TEST";
    case GL_LEQUAL: return "GL_LEQUAL";
    case GL_PERSPECTIVE_CORRECTION_HINT: return "GL_PERSPECTIVE_CORRECTION_HINT";
    case GL_NICEST: return "GL_NICEST";
    case GLU_FILL: return "GLU_FILL";
    case GLU_SMOOTH: return "GLU_SMOOTH";
    default: {
        char text[16];
        std::snprintf(text, sizeof text, "0x%X", value);
        return text;
    }
    }
}
