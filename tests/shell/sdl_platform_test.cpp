// What the SDL platform makes of keys and window-system events.

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl_key_codes.h"
#include "shell/control_state.h"
#include "shell/render_window.h"
#include "shell/window_proc.h"

namespace {

TEST(SdlKeyCodesTest, KeysGetTheirVirtualKeyCodes) {
    struct Case {
        SDL_Keycode key;
        int virtualKey;
    };
    const Case cases[] = {
        // clang-format off
        {SDLK_a, 'A'},          {SDLK_w, 'W'},           {SDLK_z, 'Z'},
        {SDLK_0, '0'},          {SDLK_9, '9'},           {SDLK_F1, 0x70},
        {SDLK_F12, 0x7B},       {SDLK_ESCAPE, 0x1B},     {SDLK_PAGEUP, 0x21},
        {SDLK_PAGEDOWN, 0x22},  {SDLK_END, 0x23},        {SDLK_HOME, 0x24},
        {SDLK_LEFT, 0x25},      {SDLK_UP, 0x26},         {SDLK_RIGHT, 0x27},
        {SDLK_DOWN, 0x28},      {SDLK_INSERT, 0x2D},     {SDLK_DELETE, 0x2E},
        {SDLK_SPACE, 0x20},     {SDLK_RETURN, 0x0D},     {SDLK_KP_ENTER, 0x0D},
        {SDLK_TAB, 0x09},       {SDLK_BACKSPACE, 0x08},  {SDLK_LSHIFT, 0x10},
        {SDLK_RCTRL, 0x11},     {SDLK_KP_0, 0x60},       {SDLK_KP_9, 0x69},
        {SDLK_MINUS, 0xBD},     {SDLK_SLASH, 0xBF},      {SDLK_QUOTE, 0xDE},
        // Keys with no code.
        {SDLK_F13, 0},          {SDLK_MUTE, 0},          {SDLK_UNKNOWN, 0},
        // clang-format on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(virtualKeyFromSdl(c.key), c.virtualKey) << SDL_GetKeyName(c.key);
    }
}

TEST(SdlKeyCodesTest, AltAndF10BelongToTheSystem) {
    EXPECT_TRUE(isSystemKey(SDLK_F10, KMOD_NONE));
    EXPECT_TRUE(isSystemKey(SDLK_LALT, KMOD_NONE));
    EXPECT_TRUE(isSystemKey(SDLK_w, KMOD_LALT));
    EXPECT_FALSE(isSystemKey(SDLK_w, KMOD_LSHIFT));
    EXPECT_FALSE(isSystemKey(SDLK_F1, KMOD_NONE));
}

class SdlMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(createRenderWindow(renderWindowTitle, 640, 480, 16, false));
        windowId = SDL_GetWindowID(reinterpret_cast<SDL_Window*>(windowHandle));
        // What the window system said about the window's birth.
        PlatformMessage message{};
        while (platformPeekMessage(message)) {}
    }
    void TearDown() override { destroyRenderWindow(); }

    void pushWindowEvent(Uint8 event, Uint32 window) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window;
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    void pushKey(Uint32 type, SDL_Keycode key, Uint16 modifiers) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = windowId;
        e.key.keysym.sym = key;
        e.key.keysym.mod = modifiers;
        SDL_PushEvent(&e);
    }
    std::vector<PlatformMessage> takeAll() {
        std::vector<PlatformMessage> messages;
        PlatformMessage message{};
        while (platformPeekMessage(message)) messages.push_back(message);
        return messages;
    }

    Uint32 windowId = 0;
};

TEST_F(SdlMessagesTest, MinimisingDeactivatesAndEmptiesTheClientAreaRestoringGivesThemBack) {
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED, windowId);
    std::vector<PlatformMessage> messages = takeAll();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].id, messageActivate);
    EXPECT_NE(messages[0].wParam >> 16, 0u);
    EXPECT_EQ(messages[1].id, messageSize);
    EXPECT_EQ(messages[1].lParam, 0);

    pushWindowEvent(SDL_WINDOWEVENT_RESTORED, windowId);
    messages = takeAll();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].id, messageActivate);
    EXPECT_EQ(messages[0].wParam >> 16, 0u);
    EXPECT_EQ(messages[1].id, messageSize);
    EXPECT_EQ(messages[1].lParam, (480 << 16) | 640);
}

TEST_F(SdlMessagesTest, KeysComeAsVirtualKeyCodesAndSystemKeysDoNotGoDown) {
    pushKey(SDL_KEYDOWN, SDLK_w, KMOD_NONE);
    pushKey(SDL_KEYDOWN, SDLK_F13, KMOD_NONE);  // no code: no message
    pushKey(SDL_KEYDOWN, SDLK_F4, KMOD_LALT);   // a system key
    pushKey(SDL_KEYUP, SDLK_w, KMOD_LALT);      // a release always gets through
    const std::vector<PlatformMessage> messages = takeAll();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].id, messageKeyDown);
    EXPECT_EQ(messages[0].wParam, std::uintptr_t{'W'});
    EXPECT_EQ(messages[1].id, messageKeyUp);
    EXPECT_EQ(messages[1].wParam, std::uintptr_t{'W'});
}

TEST_F(SdlMessagesTest, CloseComesForTheWindowAndQuitComesLast) {
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE, windowId);
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE, windowId + 100);  // not our window
    platformPostQuitMessage(0);
    pushKey(SDL_KEYDOWN, SDLK_q, KMOD_NONE);
    const std::vector<PlatformMessage> messages = takeAll();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].id, messageClose);
    EXPECT_EQ(messages[0].window, windowHandle);
    EXPECT_EQ(messages[1].id, messageKeyDown);
    EXPECT_EQ(messages[2].id, messageQuit);
    EXPECT_EQ(messages[2].wParam, 0u);
}

// Another program resizes the window directly, as any X client can when no
// window manager stands in between. The window grows no larger than its GL
// context draws (Mesa's software driver crashes at the next frame when it
// must draw a window of 32705 x 32705 or more), and a size within that is
// given as asked.
class SdlWindowLimitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(createRenderWindow(renderWindowTitle, 640, 480, 16, false));
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, limit);
        ASSERT_GT(limit[0], 0);
        ASSERT_GT(limit[1], 0);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(reinterpret_cast<SDL_Window*>(windowHandle), &info));
        ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
        window = info.info.x11.window;
        other = XOpenDisplay(nullptr);
        ASSERT_NE(other, nullptr);
        takeSizeMessages();
    }
    void TearDown() override {
        if (other != nullptr) XCloseDisplay(other);
        destroyRenderWindow();
    }

    // Hands every message to the window procedure, as the main loop does;
    // returns the size of the last size message, if any came.
    std::optional<std::pair<int, int>> takeSizeMessages() {
        std::optional<std::pair<int, int>> size;
        PlatformMessage message{};
        while (platformPeekMessage(message)) {
            windowProc(message.window, message.id, message.wParam, message.lParam);
            if (message.id == messageSize) {
                const auto packed = static_cast<std::uintptr_t>(message.lParam);
                size = std::make_pair(static_cast<int>(packed & 0xFFFF),
                                      static_cast<int>((packed >> 16) & 0xFFFF));
            }
        }
        return size;
    }

    // The other client asks for the size; returns the size the program then
    // says its window has, none when it says nothing within ten seconds.
    std::optional<std::pair<int, int>> resizeFromOutside(int width, int height) {
        XResizeWindow(other, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XSync(other, False);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (const auto size = takeSizeMessages()) return size;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }

    std::pair<int, int> sizeOnTheServer() {
        XWindowAttributes attributes{};
        XGetWindowAttributes(other, window, &attributes);
        return {attributes.width, attributes.height};
    }

    GLint limit[2] = {};
    Window window = 0;
    Display* other = nullptr;
};

TEST_F(SdlWindowLimitTest, AResizeByAnotherProgramIsKeptWithinWhatTheContextDraws) {
    struct Case {
        int width;
        int height;
    };
    const Case cases[] = {
        {800, 600},   {limit[0], limit[1]}, {limit[0] + 1, 480},
        {640, 65535}, {32766, 32766},       {65535, 65535},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::pair<int, int> expected = {std::min(c.width, limit[0]),
                                              std::min(c.height, limit[1])};

        EXPECT_EQ(resizeFromOutside(c.width, c.height), expected);
        EXPECT_EQ(sizeOnTheServer(), expected);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], expected.first);
        EXPECT_EQ(viewport[3], expected.second);

        // Back to where it started, for the next size to be a change.
        EXPECT_EQ(resizeFromOutside(640, 480), std::make_pair(640, 480));
    }
}

}  // namespace
