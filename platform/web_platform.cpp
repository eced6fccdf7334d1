// The platform operations in a web page, over emscripten's html5.h for keys
// and WebGL, and over the page's own script (web/drape-page.js, the global
// drapePage), which owns the page's elements: the screen the windows appear
// on, the windows, and the message box.
//
// A page cannot block, so the two operations that wait for the user or the
// browser, a message box and the switch to fullscreen, wait asynchronously:
// the program is built with emscripten's Asyncify, which unwinds the stack to
// the browser while they wait (pausing the animation frames) and rewinds it
// when the answer comes. To the shell they are ordinary calls.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/message_queue.h"
#include "platform/platform.h"
#include "platform/web_key_codes.h"
#include "platform/web_platform.h"
#include "platform/webgl/gl_layer.h"

// ---- The page's side -----------------------------------------------------------

// The JavaScript in EM_JS is not C++: clang-format would break its ===.
// clang-format off

// The answer as MessageBoxAnswer counts: 0 none, 1 yes, 2 no, 3 ok. The
// icon as MessageBoxIcon counts: question, exclamation, stop, information.
EM_ASYNC_JS(int, pageMessageBox, (const char* text, const char* caption, int yesNo, int icon), {
    return await drapePage.messageBox(UTF8ToString(text), UTF8ToString(caption), yesNo != 0, icon);
});

// 1 when the page's screen is fullscreen, 0 when the browser refused.
EM_ASYNC_JS(int, pageEnterFullscreen, (), { return (await drapePage.enterFullscreen()) ? 1 : 0; });
EM_JS(void, pageExitFullscreen, (), { drapePage.exitFullscreen(); });
EM_JS(void, pageShowCursor, (int show), { drapePage.showCursor(show != 0); });

// The number of the new window (its canvas is #drape-canvas-NUMBER), or 0.
EM_JS(int, pageCreateWindow, (const char* title, int fullscreen, int width, int height), {
    return drapePage.createWindow(UTF8ToString(title), fullscreen != 0, width, height);
});
EM_JS(void, pageShowWindow, (int window), { drapePage.showWindow(window); });
EM_JS(void, pageDestroyWindow, (int window), { drapePage.destroyWindow(window); });
EM_JS(void, pageProgramEnded, (int exitStatus), { drapePage.programEnded(exitStatus); });
// clang-format on

namespace {

struct WebPlatformState {
    // There is one module; its handle is this tag's address.
    char moduleTag = 0;
    bool classRegistered = false;
    bool eventsCaught = false;

    // The one window, its drawing surface and its context; the handles the
    // shell holds are these records' addresses.
    struct Window {
        int number = 0;  // the page's number for it; 0 when there is none
        bool fullscreen = false;
        char canvas[40] = {};  // the canvas's selector, "#drape-canvas-N"
    } window;
    char deviceTag = 0;
    struct Context {
        EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = 0;
        // The GL layer's state for it, made when it is first made current.
        GlLayerContext* layer = nullptr;
    } context;
    bool deviceTaken = false;
    int pixelFormatSet = 0;

    // Whether the page's screen is fullscreen because the program asked.
    bool fullscreenEntered = false;
    // Keys go to the message box while one is shown, not to the program.
    bool showingMessageBox = false;

    PlatformMessageQueue queue;

    long framesDrawn = 0;
};

WebPlatformState webPlatform;

PlatformWindow windowHandle() { return reinterpret_cast<PlatformWindow>(&webPlatform.window); }

void queueMessage(unsigned id, std::uintptr_t wParam, std::intptr_t lParam) {
    queueMessage(webPlatform.queue, {windowHandle(), id, wParam, lParam});
}

bool windowTakesKeys() { return webPlatform.window.number != 0 && !webPlatform.showingMessageBox; }

EM_BOOL onKey(int eventType, const EmscriptenKeyboardEvent* event, void*) {
    if (!windowTakesKeys()) return EM_FALSE;
    if (isBrowserShortcut(event->ctrlKey, event->altKey, event->metaKey)) return EM_FALSE;
    const int key = virtualKeyFromDom(event->key, event->code);
    if (key == 0) return EM_FALSE;
    // An auto-repeated key-down is another key-down, as on the desktop.
    queueMessage(eventType == EMSCRIPTEN_EVENT_KEYDOWN ? messageKeyDown : messageKeyUp,
                 static_cast<std::uintptr_t>(key), 0);
    return isKeptFromThePage(key) ? EM_TRUE : EM_FALSE;
}

// A hidden page is the browser's minimised window: no frames are drawn.
EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (webPlatform.window.number == 0) return EM_FALSE;
    const std::uintptr_t minimised = event->hidden ? 1 : 0;
    queueMessage(messageActivate, (minimised << 16) | 1, 0);
    return EM_FALSE;
}

// The browser leaves fullscreen on its own (Escape, which it keeps for
// itself there, or its own controls): the program follows into a window, as
// if F1 had been pressed, rather than go on drawing fullscreen in a page.
EM_BOOL onFullscreenChange(int, const EmscriptenFullscreenChangeEvent* event, void*) {
    if (event->isFullscreen || !webPlatform.fullscreenEntered) return EM_FALSE;
    webPlatform.fullscreenEntered = false;
    if (webPlatform.window.number != 0 && webPlatform.window.fullscreen) {
        queueMessage(messageKeyDown, virtualKeyF1, 0);
    }
    return EM_FALSE;
}

void catchEvents() {
    if (webPlatform.eventsCaught) return;
    webPlatform.eventsCaught = true;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibilityChange);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE,
                                             onFullscreenChange);
}

}  // namespace

// The page's close button on the window's title bar.
extern "C" EMSCRIPTEN_KEEPALIVE void drapeCloseButtonPressed() {
    if (webPlatform.window.number != 0) queueMessage(messageClose, 0, 0);
}

// ---- Message boxes -------------------------------------------------------------

MessageBoxAnswer platformMessageBox(const char* text, const char* caption,
                                    MessageBoxButtons buttons, MessageBoxIcon icon) {
    webPlatform.showingMessageBox = true;
    const int answer = pageMessageBox(text, caption, buttons == MessageBoxButtons::yesNo ? 1 : 0,
                                      static_cast<int>(icon));
    webPlatform.showingMessageBox = false;
    switch (answer) {
    case 1: return MessageBoxAnswer::yes;
    case 2: return MessageBoxAnswer::no;
    case 3: return MessageBoxAnswer::ok;
    default: return MessageBoxAnswer::none;
    }
}

// The page names the program (its title and icon); a window has nothing to add.
void platformSetProgramIdentity(const char*, const PlatformIcon&) {}

// ---- Window class, display mode, cursor -------------------------------------------

PlatformModule platformModuleHandle() {
    return reinterpret_cast<PlatformModule>(&webPlatform.moduleTag);
}

bool platformRegisterWindowClass(const char*, PlatformModule module) {
    if (module == nullptr || webPlatform.classRegistered) return false;
    catchEvents();
    webPlatform.classRegistered = true;
    return true;
}

bool platformUnregisterWindowClass(const char*, PlatformModule module) {
    if (module == nullptr || !webPlatform.classRegistered) return false;
    webPlatform.classRegistered = false;
    return true;
}

// A page cannot change the display's mode. Fullscreen is the page's screen
// filling the display, the window's 640 x 480 picture scaled up to it; the
// browser refuses it unless the user has just pressed a key or a button.
bool platformEnterFullscreenMode(int, int, int) {
    if (!webPlatform.classRegistered) return false;
    webPlatform.fullscreenEntered = pageEnterFullscreen() != 0;
    return webPlatform.fullscreenEntered;
}

void platformRestoreDesktopMode() {
    if (!webPlatform.fullscreenEntered) return;
    webPlatform.fullscreenEntered = false;
    pageExitFullscreen();
}

void platformShowCursor(bool show) { pageShowCursor(show ? 1 : 0); }

// ---- Window, pixel format, GL context ------------------------------------------------

PlatformWindow platformCreateWindow(const char*, const char* title, PlatformWindowStyle style,
                                    int clientWidth, int clientHeight, PlatformModule module) {
    if (module == nullptr || !webPlatform.classRegistered || webPlatform.window.number != 0)
        return nullptr;
    const bool fullscreen = style == PlatformWindowStyle::fullscreen;
    const int number = pageCreateWindow(title, fullscreen ? 1 : 0, clientWidth, clientHeight);
    if (number == 0) return nullptr;
    webPlatform.window.number = number;
    webPlatform.window.fullscreen = fullscreen;
    snprintf(webPlatform.window.canvas, sizeof webPlatform.window.canvas, "#drape-canvas-%d",
             number);
    return windowHandle();
}

bool platformDestroyWindow(PlatformWindow window) {
    if (window != windowHandle() || webPlatform.window.number == 0) return false;
    pageDestroyWindow(webPlatform.window.number);
    webPlatform.window = {};
    webPlatform.pixelFormatSet = 0;
    // What the window had queued goes with it.
    dropMessagesOf(webPlatform.queue, window);
    return true;
}

void platformShowWindow(PlatformWindow window) {
    if (window == windowHandle() && webPlatform.window.number != 0)
        pageShowWindow(webPlatform.window.number);
}

PlatformDevice platformGetDevice(PlatformWindow window) {
    if (window != windowHandle() || webPlatform.window.number == 0 || webPlatform.deviceTaken)
        return nullptr;
    webPlatform.deviceTaken = true;
    return reinterpret_cast<PlatformDevice>(&webPlatform.deviceTag);
}

bool platformReleaseDevice(PlatformWindow, PlatformDevice device) {
    if (device == nullptr || !webPlatform.deviceTaken) return false;
    webPlatform.deviceTaken = false;
    return true;
}

// WebGL has one kind of drawing buffer: RGBA with a depth buffer of at least
// 16 bits, double-buffered in effect (the page shows a frame when the frame's
// callback returns). A request it cannot meet gets no format.
int platformChoosePixelFormat(PlatformDevice device, const PixelFormatRequest& request) {
    if (device == nullptr) return 0;
    const bool met = request.drawToWindow && request.supportOpenGl && request.rgba &&
                     request.depthBits <= 24 && request.stencilBits == 0 &&
                     request.accumBits == 0 && request.auxBuffers == 0;
    return met ? 1 : 0;
}

bool platformSetPixelFormat(PlatformDevice device, int formatIndex, const PixelFormatRequest&) {
    if (device == nullptr || formatIndex != 1 || webPlatform.pixelFormatSet != 0) return false;
    webPlatform.pixelFormatSet = formatIndex;
    return true;
}

PlatformContext platformCreateContext(PlatformDevice device) {
    if (device == nullptr || webPlatform.pixelFormatSet == 0 || webPlatform.context.handle != 0)
        return nullptr;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle =
        emscripten_webgl_create_context(webPlatform.window.canvas, &attributes);
    if (handle <= 0) return nullptr;
    webPlatform.context.handle = handle;
    return reinterpret_cast<PlatformContext>(&webPlatform.context);
}

// The programs draw with GL 1.1, which WebGL is not: the project's GL layer
// (platform/webgl/) keeps GL 1.1's state for each context and draws through
// WebGL. Its state is made when the context is first made current.
bool platformMakeCurrent(PlatformDevice device, PlatformContext context) {
    if (context == nullptr) {
        makeGlLayerContextCurrent(nullptr);
        return emscripten_webgl_make_context_current(0) == EMSCRIPTEN_RESULT_SUCCESS;
    }
    if (device == nullptr || context != reinterpret_cast<PlatformContext>(&webPlatform.context))
        return false;
    if (emscripten_webgl_make_context_current(webPlatform.context.handle) !=
        EMSCRIPTEN_RESULT_SUCCESS) {
        return false;
    }
    if (webPlatform.context.layer != nullptr) {
        makeGlLayerContextCurrent(webPlatform.context.layer);
        return true;
    }
    std::string error;
    webPlatform.context.layer = createGlLayerContext(webglProcAddress, error);
    if (webPlatform.context.layer == nullptr) {
        std::fprintf(stderr, "the GL layer could not start on WebGL: %s\n", error.c_str());
        emscripten_webgl_make_context_current(0);
        return false;
    }
    return true;
}

bool platformDeleteContext(PlatformContext context) {
    if (context != reinterpret_cast<PlatformContext>(&webPlatform.context) ||
        webPlatform.context.handle == 0) {
        return false;
    }
    // The layer releases its WebGL objects in its own context.
    if (webPlatform.context.layer != nullptr &&
        emscripten_webgl_make_context_current(webPlatform.context.handle) ==
            EMSCRIPTEN_RESULT_SUCCESS) {
        destroyGlLayerContext(webPlatform.context.layer);
        emscripten_webgl_make_context_current(0);
    }
    const bool deleted =
        emscripten_webgl_destroy_context(webPlatform.context.handle) == EMSCRIPTEN_RESULT_SUCCESS;
    webPlatform.context = {};
    return deleted;
}

// The page gives the canvas its size, and the browser keeps its drawing
// buffer within what WebGL can draw.
bool platformDrawableLimit(PlatformDevice, int&, int&) { return false; }
void platformLimitClientSize(PlatformWindow, int, int) {}

// The page shows the drawing buffer when the frame's callback returns; what
// the layer still holds of the frame goes to WebGL first.
void platformSwapBuffers(PlatformDevice) {
    flushGlLayer();
    ++webPlatform.framesDrawn;
}

// ---- Messages --------------------------------------------------------------------------

bool platformPeekMessage(PlatformMessage& message) {
    return takeMessage(webPlatform.queue, message);
}

void platformPostQuitMessage(int exitCode) { postQuit(webPlatform.queue, exitCode); }

bool platformQuitPending() { return webPlatform.queue.quitPosted; }

std::intptr_t platformDefaultWindowProc(PlatformWindow, unsigned, std::uintptr_t, std::intptr_t) {
    return 0;
}

// ---- The browser's own --------------------------------------------------------------------

void webRunEveryFrame(void (*frame)()) { emscripten_set_main_loop(frame, 0, EM_FALSE); }

void webStopFrames() { emscripten_cancel_main_loop(); }

void webProgramEnded(int exitStatus) { pageProgramEnded(exitStatus); }

void webQueueKeyMessage(int virtualKey, bool down) {
    if (webPlatform.window.number != 0) {
        queueMessage(down ? messageKeyDown : messageKeyUp, static_cast<std::uintptr_t>(virtualKey),
                     0);
    }
}

long webFramesDrawn() { return webPlatform.framesDrawn; }

extern "C" EMSCRIPTEN_KEEPALIVE long drapeFramesDrawn() { return webPlatform.framesDrawn; }
