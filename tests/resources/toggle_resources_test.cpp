// A hundred fullscreen toggles through the real key path and the real SDL
// window, a frame drawn after each: what the process holds afterwards (heap
// in use, file descriptors, threads, GL display lists and cached shapes) is
// what it held after the first few. The first toggles are let off: the X
// and GL libraries set up caches of their own on first use.

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <dirent.h>
#include <malloc.h>

#include <cstddef>
#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count of the heap in use (its allocator stands
// in for malloc's, whose statistics then say nothing).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "platform/platform.h"
#include "render/render_frame.h"
#include "render/shapes.h"
#include "shell/control_state.h"
#include "shell/key_actions.h"
#include "shell/render_window.h"
#include "shell/window_proc.h"

namespace {

std::size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

int entriesIn(const char* directory) {
    DIR* dir = opendir(directory);
    if (dir == nullptr) return -1;
    int count = 0;
    while (readdir(dir) != nullptr) ++count;
    closedir(dir);
    return count;
}

int cachedShapes() {
    int count = 0;
    for (const ShapeCacheEntry* head : shapeCache) {
        for (const ShapeCacheEntry* entry = head; entry != nullptr; entry = entry->next) ++count;
    }
    return count;
}

// Display lists alive in the current context. Names are handed out from 1
// up in a new context, so a scan of the low names finds them all.
int liveDisplayLists() {
    int count = 0;
    for (GLuint name = 1; name <= 4096; ++name) count += glIsList(name) == GL_TRUE ? 1 : 0;
    return count;
}

struct Holdings {
    std::size_t heap;
    int fileDescriptors;
    int threads;
    int shapes;
    int lists;
};

Holdings holdingsNow() {
    return {heapInUse(), entriesIn("/proc/self/fd"), entriesIn("/proc/self/task"), cachedShapes(),
            liveDisplayLists()};
}

// F1 as the user presses it: the key-down message to the window procedure,
// then the key-action pass, then the new window's messages and one frame.
void toggleAndDraw() {
    windowProc(windowHandle, messageKeyDown, virtualKeyF1, 1);
    ASSERT_TRUE(applyKeyActions());
    PlatformMessage message{};
    while (platformPeekMessage(message))
        windowProc(message.window, message.id, message.wParam, message.lParam);
    ASSERT_TRUE(windowActive);
    renderFrame();
    platformSwapBuffers(deviceContext);
}

TEST(ToggleResourcesTest, AHundredFullscreenTogglesHoldNoMoreThanTheFirstFew) {
    fullscreenMode = false;
    ASSERT_TRUE(createRenderWindow(renderWindowTitle, renderWindowWidth, renderWindowHeight,
                                   renderWindowBits, fullscreenMode));
    for (int i = 0; i < 10; ++i) toggleAndDraw();
    const Holdings warm = holdingsNow();
    // The frame's shapes, each recorded once, and no list beside them.
    EXPECT_GT(warm.shapes, 0);
    EXPECT_EQ(warm.lists, warm.shapes);

    for (int i = 0; i < 100; ++i) toggleAndDraw();
    const Holdings after = holdingsNow();
    std::printf("heap in use %zu -> %zu bytes, %d -> %d descriptors, %d -> %d threads, %d shapes\n",
                warm.heap, after.heap, warm.fileDescriptors, after.fileDescriptors, warm.threads,
                after.threads, after.shapes);

    EXPECT_EQ(after.fileDescriptors, warm.fileDescriptors);
    EXPECT_EQ(after.threads, warm.threads);
    EXPECT_EQ(after.shapes, warm.shapes);
    EXPECT_EQ(after.lists, warm.lists);
    // Mesa's GLX keeps a few hundred bytes per X window it has drawn to for
    // as long as the display stays open (the display is kept for the run);
    // beyond that nothing may grow. A lost window buffer or GL context would
    // be hundreds of kilobytes per toggle.
    EXPECT_LT(static_cast<long>(after.heap) - static_cast<long>(warm.heap), 100 * 1024);

    destroyRenderWindow();
    EXPECT_EQ(cachedShapes(), 0);
}

}  // namespace
