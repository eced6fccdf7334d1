#pragma once
// A text record of GL and GLU calls, one line a call: the function's name and
// its arguments as the caller passed them, e.g.
//
//     glPolygonMode(GL_FRONT_AND_BACK, GL_LINE)
//     glTranslatef(0, -4.4000001, 0)
//     glVertex3dv({-0.22500000000000001, -0.22500000000000001, -0.22500000000000001})
//
// The same calls give the same text wherever they are recorded: by the tests'
// recorder on the desktop, which stands between the programs and the system's
// GL, and by the browser's GL layer, which records the calls it is given
// while a trace is on. Floats are written with 9 significant digits and
// doubles with 17, so that the text tells every value apart; enumerations by
// their GL names, bit masks in hexadecimal.

#include <initializer_list>
#include <string>

// One argument of a traced call.
struct GlTraceArgument {
    enum class Kind {
        integer,
        enumeration,
        bitMask,
        floatValue,
        doubleValue,
        floatArray,
        doubleArray,
        handle
    };
    Kind kind;
    long long integer;
    double real;
    const float* floats;
    const double* doubles;
    int count;
};

GlTraceArgument traceInteger(long long value);
GlTraceArgument traceEnum(unsigned value);
GlTraceArgument traceBits(unsigned value);
GlTraceArgument traceFloat(float value);
GlTraceArgument traceDouble(double value);
GlTraceArgument traceFloats(const float* values, int count);
GlTraceArgument traceDoubles(const double* values, int count);
// A pointer the callee hands out (a GLU quadric): written as its kind's name,
// never its address, which changes from run to run.
GlTraceArgument traceHandle();

// From now on every traced call appends its line, with a newline, to `sink`,
// until stopGlCallTrace. `sink` must outlive the trace.
void startGlCallTrace(std::string& sink);
void stopGlCallTrace();
bool glCallTraceOn();

// Appends one line for the call, if a trace is on.
void traceGlCall(const char* name, std::initializer_list<GlTraceArgument> arguments);

// The line for one call, as traceGlCall writes it (without the newline).
std::string formatGlCall(const char* name, std::initializer_list<GlTraceArgument> arguments);

// The GL name of an enumeration value the programs pass ("GL_QUADS"), or its
// value in hexadecimal when it is not one of theirs.
std::string glEnumName(unsigned value);
