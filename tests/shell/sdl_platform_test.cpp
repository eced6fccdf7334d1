// What the SDL platform makes of keys and window-system events.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

#include "platform/platform.h"
#include "platform/sdl_key_codes.h"
#include "shell/control_state.h"
#include "shell/render_window.h"

namespace {

TEST(SdlKeyCodesTest, KeysGetTheirVirtualKeyCodes) {
    struct Case {
        SDL_Keycode key;
        int virtualKey;
    };
    const Case cases[] = {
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
        while (platformPeekMessage(message)) {
        }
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

}  // namespace
