// How much of a client area the viewport covers, given what the GL context
// reports it can draw.

#include <gtest/gtest.h>

#include "shell/viewport.h"

namespace {

TEST(ViewportWithinTest, EachSideIsCutToTheLimitOnItsOwn) {
    struct Case {
        int clientWidth;
        int clientHeight;
        ViewportLimit limit;
        int width;
        int height;
    };
    const Case cases[] = {
        // Within the limit, or just at it: the whole client area.
        {640, 480, {16384, 16384}, 640, 480},
        {16384, 16384, {16384, 16384}, 16384, 16384},
        {1, 1, {16384, 16384}, 1, 1},
        // One side past it: that side alone is cut.
        {16385, 480, {16384, 16384}, 16384, 480},
        {640, 32766, {16384, 16384}, 640, 16384},
        // Both past it, the largest size X gives a window, and a limit
        // whose sides differ.
        {32766, 32766, {16384, 16384}, 16384, 16384},
        {65535, 65535, {8192, 4096}, 8192, 4096},
        {5000, 5000, {8192, 4096}, 5000, 4096},
        // No limit known: nothing is cut.
        {32766, 32766, {0, 0}, 32766, 32766},
        {65535, 480, {0, 0}, 65535, 480},
        // A limit known for one side only cuts that side.
        {32766, 32766, {0, 16384}, 32766, 16384},
    };
    for (const Case& c : cases) {
        const ViewportSize size = viewportWithin(c.clientWidth, c.clientHeight, c.limit);
        EXPECT_EQ(size.width, c.width) << c.clientWidth << "x" << c.clientHeight << " within "
                                       << c.limit.width << "x" << c.limit.height;
        EXPECT_EQ(size.height, c.height) << c.clientWidth << "x" << c.clientHeight << " within "
                                         << c.limit.width << "x" << c.limit.height;
    }
}

}  // namespace
