// The calls of the shape cache where GLU cannot make a quadric, recorded on
// real GL by the tests' recorder (tests/support/gl_call_recorder.h), which
// can make gluNewQuadric fail as GLU does when memory is short.

#include <gtest/gtest.h>

#include <string>

#include "platform/gl_call_trace.h"
#include "render/shapes.h"
#include "tests/render/gl_fixture.h"
#include "tests/support/gl_call_recorder.h"
#include "tests/support/gl_call_script.h"

namespace {

using ShapeCalls = GlTest;

// The list opened for the sphere is left empty, so it is deleted and its
// entry dropped: the next call records the sphere afresh, under whatever new
// name GL gives, and the call after that replays it.
TEST_F(ShapeCalls, SphereWithoutAQuadricIsRecordedByTheNextCall) {
    std::string trace;
    startGlCallTrace(trace);
    failNextGluNewQuadric();
    solidSphere(1.0);
    const ShapeCacheEntry* afterFailure = shapeCache[static_cast<int>(ShapeKind::solidSphere)];
    solidSphere(1.0);
    solidSphere(1.0);
    stopGlCallTrace();

    EXPECT_EQ(afterFailure, nullptr);
    const ShapeCacheEntry* entry = shapeCache[static_cast<int>(ShapeKind::solidSphere)];
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->next, nullptr);

    GlCallScript expected;
    expected.glGenLists(1);
    expected.glNewList(1, GL_COMPILE_AND_EXECUTE);
    expected.gluNewQuadric();
    expected.glEndList();
    expected.glDeleteLists(1, 1);
    const GLuint list = entry->listName;
    EXPECT_NE(list, 0u);
    expected.glGenLists(1);
    expected.glNewList(list, GL_COMPILE_AND_EXECUTE);
    expected.gluNewQuadric();
    expected.gluQuadricDrawStyle(GLU_FILL);
    expected.gluQuadricNormals(GLU_SMOOTH);
    expected.gluSphere(1.0, 16, 16);
    expected.glEndList();
    expected.gluDeleteQuadric();
    expected.glCallList(list);
    const std::string difference = firstDifference(expected.text(), trace);
    EXPECT_TRUE(difference.empty()) << difference;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
