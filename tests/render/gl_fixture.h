#pragma once
// A fresh GL window and context for every test, as a program gets one at
// start and at every fullscreen toggle; the shape cache is forgotten while
// the context is still current, as the shell does before deleting it.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "render/shapes.h"
#include "tests/support/gl_window.h"

class GlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(openGlWindow(window)) << SDL_GetError();
        ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    }

    void TearDown() override {
        if (window.context != nullptr) forgetShapeCache();
        closeGlWindow(window);
    }

    GlWindow window{};
};

inline bool isBlack(const Rgb& c) { return c.r == 0 && c.g == 0 && c.b == 0; }

inline ::testing::AssertionResult colourIs(const Rgb& actual, int r, int g, int b) {
    if (actual.r == r && actual.g == g && actual.b == b) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected (" << r
           << ", " << g << ", " << b << ")";
}
