// The text of a GL call trace, which the tests' recorder, the expected calls
// and the browser's GL layer all write, and the report of where two traces
// first differ.

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/gl_call_trace.h"
#include "tests/support/gl_call_script.h"

namespace {

// Calls written as the programs make them, one of each kind of argument.
TEST(GlCallTraceText, EachKindOfArgumentAsWritten) {
    const float lightPosition[4] = {0, 0, -18, 1};
    const double corner[3] = {-0.5 * 0.45, -0.5 * 0.45, 0.5 * 0.45};
    struct Case {
        std::string written;
        const char* expected;
    };
    const Case cases[] = {
        {formatGlCall("glTranslatef", {traceFloat(0), traceFloat(-22 * 0.2f), traceFloat(0)}),
         "glTranslatef(0, -4.4000001, 0)"},
        {formatGlCall("glVertex3dv", {traceDoubles(corner, 3)}),
         "glVertex3dv({-0.22500000000000001, -0.22500000000000001, 0.22500000000000001})"},
        {formatGlCall("glClear", {traceBits(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT)}),
         "glClear(0x4100)"},
        {formatGlCall("glPolygonMode", {traceEnum(GL_BACK), traceEnum(GL_FILL)}),
         "glPolygonMode(GL_BACK, GL_FILL)"},
        {formatGlCall("glLightfv", {traceEnum(GL_LIGHT0), traceEnum(GL_POSITION),
                                    traceFloats(lightPosition, 4)}),
         "glLightfv(GL_LIGHT0, GL_POSITION, {0, 0, -18, 1})"},
        {formatGlCall("gluSphere",
                      {traceHandle(), traceDouble(1.0), traceInteger(16), traceInteger(16)}),
         "gluSphere(quadric, 1, 16, 16)"},
        {formatGlCall("gluQuadricNormals", {traceHandle(), traceEnum(GLU_SMOOTH)}),
         "gluQuadricNormals(quadric, GLU_SMOOTH)"},
        {formatGlCall("glEnable", {traceEnum(GL_COLOR_MATERIAL)}), "glEnable(0xB57)"},
        {formatGlCall("glEndList", {}), "glEndList()"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.written, c.expected);
}

// A value and its neighbour one bit away are written differently, and each
// text reads back as the value itself.
TEST(GlCallTraceText, FloatsAndDoublesReadBackExactly) {
    const float floats[] = {0.1f, std::nextafter(0.1f, 1.0f), -4.4000001f, 1e-30f, 3.4e38f, -0.0f};
    for (float value : floats) {
        const std::string text = formatGlCall("f", {traceFloat(value)});
        const std::string number = text.substr(2, text.size() - 3);
        EXPECT_EQ(std::strtof(number.c_str(), nullptr), value) << text;
        EXPECT_EQ(std::signbit(std::strtof(number.c_str(), nullptr)), std::signbit(value)) << text;
        EXPECT_NE(text, formatGlCall("f", {traceFloat(std::nextafter(value, 1.0f))}));
    }
    const double doubles[] = {0.1, std::nextafter(0.1, 1.0), static_cast<double>(0.1f), 1e-300};
    for (double value : doubles) {
        const std::string text = formatGlCall("d", {traceDouble(value)});
        const std::string number = text.substr(2, text.size() - 3);
        EXPECT_EQ(std::strtod(number.c_str(), nullptr), value) << text;
        EXPECT_NE(text, formatGlCall("d", {traceDouble(std::nextafter(value, 1.0))}));
    }
}

// A trace collects the calls made while it is on, and only those.
TEST(GlCallTraceText, TraceHoldsTheCallsWhileOn) {
    traceGlCall("glEnd", {});
    std::string sink;
    startGlCallTrace(sink);
    EXPECT_TRUE(glCallTraceOn());
    traceGlCall("glBegin", {traceEnum(GL_QUADS)});
    traceGlCall("glEnd", {});
    stopGlCallTrace();
    EXPECT_FALSE(glCallTraceOn());
    traceGlCall("glEnd", {});
    EXPECT_EQ(sink, "glBegin(GL_QUADS)\nglEnd()\n");
}

// Where two traces differ: the line, the shared lines before it, then each
// side from there, with an end of trace shown as such.
TEST(GlCallTraceDifference, FirstDifferingLineWithItsContext) {
    struct Case {
        const char* name;
        const char* expected;
        const char* recorded;
        std::string report;
    };
    const Case cases[] = {
        {"equal", "a\nb\n", "a\nb\n", ""},
        {"one line differs", "a\nb\nc\nd\ne\nf\n", "a\nb\nX\nd\ne\nf\n",
         "first difference at line 3 (6 lines expected, 6 recorded)\n"
         "  1: a\n  2: b\n- 3: c\n- 4: d\n- 5: e\n+ 3: X\n+ 4: d\n+ 5: e\n(- expected, + recorded)\n"},
        {"recorded ends early", "a\nb\nc\n", "a\n",
         "first difference at line 2 (3 lines expected, 1 recorded)\n"
         "  1: a\n- 2: b\n- 3: c\n+ 2: (no more lines)\n(- expected, + recorded)\n"},
        {"recorded goes on", "a\n", "a\nb\n",
         "first difference at line 2 (1 lines expected, 2 recorded)\n"
         "  1: a\n- 2: (no more lines)\n+ 2: b\n(- expected, + recorded)\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(firstDifference(c.expected, c.recorded, 2), c.report) << c.name;
}

// Only the lines just before the difference are shown, however long the
// traces are.
TEST(GlCallTraceDifference, ContextIsFewLinesOfALongTrace) {
    std::string expected;
    for (int i = 0; i < 20000; ++i) expected += "glVertex3f(" + std::to_string(i) + ", 0, 0)\n";
    std::string recorded = expected;
    recorded.replace(recorded.find("glVertex3f(10000,"), 17, "glVertex3f(10001,");
    const std::string report = firstDifference(expected, recorded);
    EXPECT_NE(report.find("first difference at line 10001"), std::string::npos) << report;
    EXPECT_NE(report.find("  9997: glVertex3f(9996, 0, 0)"), std::string::npos) << report;
    EXPECT_EQ(report.find("9995"), std::string::npos) << report;
    EXPECT_LT(report.size(), 1000u);
}

}  // namespace
