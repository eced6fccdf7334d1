// The platform operations over SDL2, on X11 and on Wayland.
//
// SDL fixes a window's GL visual when it creates the window, and changes the
// display mode when a fullscreen window is shown; the operations here keep
// the shell's order of steps by remembering what was asked and applying it at
// the point SDL allows.

#include "platform/platform.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "platform/end_signals.h"
#include "platform/message_queue.h"
#include "platform/sdl_key_codes.h"
#include "platform/sdl_video_drivers.h"
#include "platform/x11_error_trap.h"
#include "platform/x11_resize_redirect.h"

namespace {

// Everything the layer keeps between calls. One instance, sdlPlatform.
struct SdlPlatformState {
    // There is one module; its handle is this tag's address, which only has
    // to be non-null.
    char moduleTag = 0;

    bool classRegistered = false;
    // Whether the extra reference on SDL's video that keeps the first display
    // open for the run has been taken (see openDisplay).
    bool displayKeptForTheRun = false;
    // Whether the video drivers SDL may try have been chosen (openDisplay).
    bool driversChosen = false;
    // Whether the user has been told why no display could be opened.
    bool missingDisplayExplained = false;
    // Why the program cannot run on the Wayland compositor SDL would use;
    // empty when it can (see chooseVideoDrivers).
    std::string waylandRefusal;

    // The fullscreen mode asked for; applied when the fullscreen window is shown.
    bool fullscreenModeWanted = false;
    SDL_DisplayMode fullscreenDisplayMode{};

    // The icon every window carries; none until the program names one.
    PlatformIcon icon{};

    // The one window the program has, and whether the user has minimised it.
    SDL_Window* programWindow = nullptr;
    // On Wayland, the program's last window, hidden, until the next one is
    // made from it (see keepsWindowsForReuse); null otherwise.
    SDL_Window* keptWindow = nullptr;
    bool programWindowMinimised = false;
    // Other X clients' resizes of the program window, where they come here
    // (see platformLimitClientSize).
    X11ResizeRedirect resizeRedirect;
    // The pixel format set on the window's surface; 0 until one is set.
    int pixelFormatSet = 0;

    // Messages made from one event that have not been handed out yet, and the
    // quit message, which comes only once the queue is otherwise empty.
    PlatformMessageQueue queue;

    // Whether the quit message that an end signal means has been handed out.
    bool endQuitHandedOut = false;
};

SdlPlatformState sdlPlatform;

// The end signals are this layer's own (platform/end_signals.h): SDL's
// handlers would only queue a quit event, which nobody reads while a
// message box is up.
void takeEndSignalsFromSdl() {
    catchEndSignals();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

PlatformModule programModule() { return reinterpret_cast<PlatformModule>(&sdlPlatform.moduleTag); }

// ---- Windows and messages ------------------------------------------------------

PlatformWindow asPlatformWindow(SDL_Window* window) {
    return reinterpret_cast<PlatformWindow>(window);
}
SDL_Window* sdlWindowOf(PlatformWindow window) { return reinterpret_cast<SDL_Window*>(window); }
// A window's drawing surface is the window itself: SDL draws GL into it.
SDL_Window* sdlWindowOf(PlatformDevice device) { return reinterpret_cast<SDL_Window*>(device); }

// The X connection and window that SDL shows a window with; a null display
// when SDL does not use X for it.
struct X11WindowHandles {
    Display* display = nullptr;
    Window window = 0;
};

X11WindowHandles x11HandlesOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
        return {};
    }
    return {info.info.x11.display, info.info.x11.window};
}

// Tells the user which X error a failed step met: the shell's message names
// only the step. Returns false, for the step to return.
bool tellX11Refusal(const char* what, Display* display, const X11ErrorTrap& trap) {
    std::fprintf(stderr, "%s: the X server refused %s: %s\n", program_invocation_short_name, what,
                 describeX11Error(display, trap.firstError()).c_str());
    std::fflush(stderr);
    return false;
}

// Takes one reference on SDL's video subsystem, on a real display only.
// The first display opened stays open until the process ends: ending SDL's
// video unloads the X libraries it loaded, and every fullscreen toggle would
// load them again, leaving behind what they allocated.
bool openDisplay() {
    if (!sdlPlatform.driversChosen) {
        sdlPlatform.driversChosen = true;
        sdlPlatform.waylandRefusal = chooseVideoDrivers();
    }
    if (!sdlPlatform.waylandRefusal.empty()) {
        SDL_SetError("%s", sdlPlatform.waylandRefusal.c_str());
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    if (videoDriverHasScreen()) {
        if (!sdlPlatform.displayKeptForTheRun) {
            sdlPlatform.displayKeptForTheRun = true;
            SDL_InitSubSystem(SDL_INIT_VIDEO);
        }
        return true;
    }
    SDL_SetError("only the headless video driver \"%s\" is available", SDL_GetCurrentVideoDriver());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
}

// The one thing a user is told when there is no display: what is wrong and
// what to do. Every message box the program then shows follows from it (or
// asks a question nobody can answer), so none is repeated on standard error.
void explainMissingDisplayOnce(const char* reason) {
    if (sdlPlatform.missingDisplayExplained) return;
    sdlPlatform.missingDisplayExplained = true;
    std::fprintf(stderr,
                 "%s: no display could be opened (%s); start it from a desktop session, or set "
                 "DISPLAY to a running X server (for instance DISPLAY=:0)\n",
                 program_invocation_short_name, reason);
    std::fflush(stderr);
}

// The closest thing to a message box when there is no display.
MessageBoxAnswer writeMessageToStandardError(const char* text, const char* caption) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
    return MessageBoxAnswer::none;
}

Uint32 messageBoxFlags(MessageBoxIcon icon) {
    switch (icon) {
    case MessageBoxIcon::stop: return SDL_MESSAGEBOX_ERROR;
    case MessageBoxIcon::exclamation: return SDL_MESSAGEBOX_WARNING;
    case MessageBoxIcon::question:
    case MessageBoxIcon::information: break;
    }
    return SDL_MESSAGEBOX_INFORMATION;
}

std::intptr_t packSize(int width, int height) {
    return static_cast<std::intptr_t>((width & 0xFFFF) | ((height & 0xFFFF) << 16));
}

void queueMessage(unsigned id, std::uintptr_t wParam, std::intptr_t lParam) {
    queueMessage(sdlPlatform.queue,
                 {asPlatformWindow(sdlPlatform.programWindow), id, wParam, lParam});
}

// A minimised window is inactive and has an empty client area, as far as the
// program is concerned; restoring it gives both back.
void queueMinimised() {
    if (sdlPlatform.programWindowMinimised) return;
    sdlPlatform.programWindowMinimised = true;
    queueMessage(messageActivate, std::uintptr_t{1} << 16, 0);
    queueMessage(messageSize, 0, packSize(0, 0));
}

void queueRestored() {
    if (!sdlPlatform.programWindowMinimised) return;
    sdlPlatform.programWindowMinimised = false;
    queueMessage(messageActivate, 1, 0);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(sdlPlatform.programWindow, &width, &height);
    queueMessage(messageSize, 0, packSize(width, height));
}

bool isForProgramWindow(Uint32 windowId) {
    return sdlPlatform.programWindow != nullptr &&
           SDL_GetWindowID(sdlPlatform.programWindow) == windowId;
}

void translateWindowEvent(const SDL_WindowEvent& event) {
    if (!isForProgramWindow(event.windowID)) return;
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (!sdlPlatform.programWindowMinimised) {
            queueMessage(messageSize, 0, packSize(event.data1, event.data2));
        }
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: queueMinimised(); break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN: queueRestored(); break;
    case SDL_WINDOWEVENT_CLOSE: queueMessage(messageClose, 0, 0); break;
    default: break;
    }
}

void translateKeyEvent(const SDL_KeyboardEvent& event) {
    // A key that reaches the window before SDL has seen it take the focus
    // comes with no window; it is still the program's.
    if (sdlPlatform.programWindow == nullptr ||
        (event.windowID != 0 && !isForProgramWindow(event.windowID))) {
        return;
    }
    const int virtualKey = virtualKeyFromSdl(event.keysym.sym);
    if (virtualKey == 0) return;
    if (event.type == SDL_KEYDOWN) {
        if (isSystemKey(event.keysym.sym, event.keysym.mod)) return;
        queueMessage(messageKeyDown, static_cast<std::uintptr_t>(virtualKey), 1);
    } else {
        // A release always gets through, so no key stays down in the
        // program because Alt was pressed while it was held.
        queueMessage(messageKeyUp, static_cast<std::uintptr_t>(virtualKey), 1);
    }
}

// Another client asked for the program window to be resized, and the server
// left that to this client (platformLimitClientSize): SDL makes it, cut to
// the window's maximum size.
void translateX11Event(const XEvent& event) {
    int width = 0;
    int height = 0;
    if (sdlPlatform.resizeRedirect.takeRequest(event, width, height)) {
        SDL_SetWindowSize(sdlPlatform.programWindow, width, height);
    }
}

void translateEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_SYSWMEVENT:
        if (event.syswm.msg != nullptr && event.syswm.msg->subsystem == SDL_SYSWM_X11) {
            translateX11Event(event.syswm.msg->msg.x11.event);
        }
        break;
    case SDL_WINDOWEVENT: translateWindowEvent(event.window); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: translateKeyEvent(event.key); break;
    case SDL_QUIT:
        // Neither the last window closing nor a signal quits SDL here (the
        // end signals are this layer's own); should anything else, the
        // program ends as if the user closed it.
        if (sdlPlatform.programWindow != nullptr) queueMessage(messageClose, 0, 0);
        break;
    default: break;
    }
}

void setGlAttributes() {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

// The one pixel format that windows are created with (setGlAttributes).
constexpr int windowPixelFormat = 1;

// SDL 2.26's Wayland driver, where it draws a window's frame through
// libdecor, destroys the window's surfaces but leaves its toplevel with the
// compositor; the compositor's next configure of that toplevel (when another
// window takes the focus, as the next one does) reaches SDL with the freed
// window, and the program dies in SDL_PollEvent. So on Wayland the program
// window is never destroyed: it is hidden and kept, and the next window is
// made from it. Everything else a new window brings (GL context, display
// lists, cloth) is still made anew by the shell.
bool keepsWindowsForReuse() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "wayland") == 0;
}

// The kept window, made over into what SDL_CreateWindow would have given:
// hidden, with the new title, style and size.
SDL_Window* reuseKeptWindow(const char* title, PlatformWindowStyle style, int clientWidth,
                            int clientHeight) {
    SDL_Window* const window = sdlPlatform.keptWindow;
    sdlPlatform.keptWindow = nullptr;
    const bool fullscreen = style == PlatformWindowStyle::fullscreen;
    SDL_SetWindowTitle(window, title);
    SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN : 0);
    SDL_SetWindowResizable(window, fullscreen ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowSize(window, clientWidth, clientHeight);
    return window;
}

}  // namespace

MessageBoxAnswer platformMessageBox(const char* text, const char* caption,
                                    MessageBoxButtons buttons, MessageBoxIcon icon) {
    takeEndSignalsFromSdl();
    // A program told to end asks nobody anything more.
    if (endRequested()) return writeMessageToStandardError(text, caption);
    if (!openDisplay()) {
        explainMissingDisplayOnce(SDL_GetError());
        return MessageBoxAnswer::none;
    }

    const SDL_MessageBoxButtonData yesNoButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, static_cast<int>(MessageBoxAnswer::yes), "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, static_cast<int>(MessageBoxAnswer::no), "No"},
    };
    const SDL_MessageBoxButtonData okButton[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
         static_cast<int>(MessageBoxAnswer::ok), "OK"},
    };
    const bool askYesNo = buttons == MessageBoxButtons::yesNo;
    const SDL_MessageBoxData box = {
        messageBoxFlags(icon),
        nullptr,
        caption,
        text,
        askYesNo ? 2 : 1,
        askYesNo ? yesNoButtons : okButton,
        nullptr,
    };
    int pressed = -1;
    beginMessageBoxProcess();
    const bool shown = SDL_ShowMessageBox(&box, &pressed) == 0;
    endMessageBoxProcess();
    if (endRequested()) {
        // Taken down by an end signal: no answer.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return MessageBoxAnswer::none;
    }
    if (!shown) {
        // The display is there, but the box is not (X core fonts missing,
        // for one): the message still reaches the user, unanswered.
        std::fprintf(stderr, "%s: a message box could not be shown (%s)\n",
                     program_invocation_short_name, SDL_GetError());
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!shown) return writeMessageToStandardError(text, caption);
    switch (pressed) {
    case static_cast<int>(MessageBoxAnswer::yes): return MessageBoxAnswer::yes;
    case static_cast<int>(MessageBoxAnswer::no): return MessageBoxAnswer::no;
    case static_cast<int>(MessageBoxAnswer::ok): return MessageBoxAnswer::ok;
    default: return MessageBoxAnswer::none;
    }
}

void platformSetProgramIdentity(const char* name, const PlatformIcon& icon) {
    // SDL takes the window class from these when its video starts, which is
    // after this. A class the user sets in them stays.
    setenv("SDL_VIDEO_X11_WMCLASS", name, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", name, 0);
    sdlPlatform.icon = icon;
}

PlatformModule platformModuleHandle() { return programModule(); }

bool platformRegisterWindowClass(const char*, PlatformModule module) {
    if (module == nullptr || sdlPlatform.classRegistered) return false;
    takeEndSignalsFromSdl();
    // Closing the window is the program's business, not a reason for SDL
    // to quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A window that merely loses the focus stays up and drawing, fullscreen
    // too; SDL would minimise a fullscreen one, which stops the frames.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (!openDisplay()) {
        explainMissingDisplayOnce(SDL_GetError());
        return false;
    }
    // Key presses are all the program reads; composed text is not wanted.
    SDL_StopTextInput();
    sdlPlatform.classRegistered = true;
    return true;
}

bool platformUnregisterWindowClass(const char*, PlatformModule module) {
    if (module == nullptr || !sdlPlatform.classRegistered) return false;
    sdlPlatform.classRegistered = false;
    sdlPlatform.fullscreenModeWanted = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

bool platformEnterFullscreenMode(int width, int height, int bits) {
    if (!sdlPlatform.classRegistered) return false;
    // A mode of the exact size; the colour depth is matched when the
    // display has it, since many displays offer one depth only.
    bool found = false;
    const int modeCount = SDL_GetNumDisplayModes(0);
    for (int index = 0; index < modeCount; ++index) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, index, &mode) != 0) continue;
        if (mode.w != width || mode.h != height) continue;
        if (!found || static_cast<int>(SDL_BITSPERPIXEL(mode.format)) == bits) {
            sdlPlatform.fullscreenDisplayMode = mode;
            found = true;
        }
    }
    sdlPlatform.fullscreenModeWanted = found;
    return found;
}

void platformRestoreDesktopMode() {
    sdlPlatform.fullscreenModeWanted = false;
    SDL_Window* const window = sdlPlatform.programWindow;
    if (window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) {
        SDL_SetWindowFullscreen(window, 0);
    }
}

void platformShowCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

PlatformWindow platformCreateWindow(const char*, const char* title, PlatformWindowStyle style,
                                    int clientWidth, int clientHeight, PlatformModule module) {
    if (!sdlPlatform.classRegistered || module == nullptr || sdlPlatform.programWindow != nullptr) {
        return nullptr;
    }
    setGlAttributes();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (style == PlatformWindowStyle::fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN;
    } else {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    // SDL loads the GL library with the first GL window and makes a context
    // of its own there to learn the driver's extensions: the server's refusal
    // of that context would otherwise end the program in Xlib.
    X11ErrorTrap trap;
    SDL_Window* window = sdlPlatform.keptWindow != nullptr
                             ? reuseKeptWindow(title, style, clientWidth, clientHeight)
                             : SDL_CreateWindow(title, 0, 0, clientWidth, clientHeight, flags);
    if (window == nullptr) {
        if (trap.caughtError(nullptr)) tellX11Refusal("the GL window", nullptr, trap);
        return nullptr;
    }
    const X11WindowHandles x11 = x11HandlesOf(window);
    if (trap.caughtError(x11.display)) {
        tellX11Refusal("the GL window", x11.display, trap);
        SDL_DestroyWindow(window);
        return nullptr;
    }
    if (style == PlatformWindowStyle::fullscreen && sdlPlatform.fullscreenModeWanted) {
        SDL_SetWindowDisplayMode(window, &sdlPlatform.fullscreenDisplayMode);
    }
    const PlatformIcon& icon = sdlPlatform.icon;
    if (icon.rgba != nullptr) {
        // SDL copies the pixels; it never writes them.
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<unsigned char*>(icon.rgba), icon.width, icon.height, 32, icon.width * 4,
            SDL_PIXELFORMAT_RGBA32);
        if (picture != nullptr) {
            SDL_SetWindowIcon(window, picture);
            SDL_FreeSurface(picture);
        }
    }
    sdlPlatform.programWindow = window;
    sdlPlatform.resizeRedirect.forget();
    // Born hidden, so counted as minimised: showing it then tells the program
    // that it is active and how big it is, as a new window's activation does.
    // Without that, a window rebuilt while the old one was minimised would
    // never be counted active again and would draw nothing.
    sdlPlatform.programWindowMinimised = true;
    sdlPlatform.pixelFormatSet = 0;
    SDL_DisableScreenSaver();
    return asPlatformWindow(window);
}

bool platformDestroyWindow(PlatformWindow window) {
    if (window == nullptr || sdlWindowOf(window) != sdlPlatform.programWindow) return false;
    if (keepsWindowsForReuse()) {
        sdlPlatform.keptWindow = sdlPlatform.programWindow;
    } else {
        SDL_DestroyWindow(sdlPlatform.programWindow);
    }
    sdlPlatform.programWindow = nullptr;
    sdlPlatform.resizeRedirect.forget();
    SDL_EnableScreenSaver();
    return true;
}

void platformShowWindow(PlatformWindow window) {
    SDL_Window* sdlWindow = sdlWindowOf(window);
    // A window made from the kept one is on the screen already: SDL tells
    // of no showing, and the program learns here that it is active.
    if ((SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_SHOWN) != 0) queueRestored();
    SDL_ShowWindow(sdlWindow);
    SDL_RaiseWindow(sdlWindow);
    SDL_SetWindowInputFocus(sdlWindow);
}

PlatformDevice platformGetDevice(PlatformWindow window) {
    if (window == nullptr || sdlWindowOf(window) != sdlPlatform.programWindow) return nullptr;
    return reinterpret_cast<PlatformDevice>(window);
}

bool platformReleaseDevice(PlatformWindow window, PlatformDevice device) {
    return device != nullptr && sdlWindowOf(device) == sdlWindowOf(window);
}

int platformChoosePixelFormat(PlatformDevice device, const PixelFormatRequest& request) {
    if (device == nullptr) return 0;
    const bool windowCanGiveIt = request.drawToWindow && request.supportOpenGl &&
                                 request.doubleBuffer && request.rgba && request.colorBits <= 32 &&
                                 request.depthBits <= 16 && request.stencilBits == 0 &&
                                 request.accumBits == 0 && request.auxBuffers == 0;
    return windowCanGiveIt ? windowPixelFormat : 0;
}

bool platformSetPixelFormat(PlatformDevice device, int formatIndex, const PixelFormatRequest&) {
    if (device == nullptr || formatIndex != windowPixelFormat || sdlPlatform.pixelFormatSet != 0) {
        return false;
    }
    sdlPlatform.pixelFormatSet = formatIndex;
    return true;
}

PlatformContext platformCreateContext(PlatformDevice device) {
    if (device == nullptr || sdlPlatform.pixelFormatSet == 0) return nullptr;
    // SDL makes a new context current; put back what was current before.
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
    // SDL catches the errors of its own context request; the server's answer
    // to what follows may come later, and is caught here.
    X11ErrorTrap trap;
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindowOf(device));
    const X11WindowHandles x11 = x11HandlesOf(sdlWindowOf(device));
    if (context == nullptr) {
        if (trap.caughtError(x11.display)) tellX11Refusal("the GL context", x11.display, trap);
        return nullptr;
    }
    SDL_GL_MakeCurrent(previousWindow, previousContext);
    if (trap.caughtError(x11.display)) {
        tellX11Refusal("the GL context", x11.display, trap);
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    return static_cast<PlatformContext>(context);
}

bool platformMakeCurrent(PlatformDevice device, PlatformContext context) {
    if ((device == nullptr) != (context == nullptr)) return false;
    X11ErrorTrap trap;
    const bool made =
        SDL_GL_MakeCurrent(sdlWindowOf(device), static_cast<SDL_GLContext>(context)) == 0;
    const X11WindowHandles x11 = x11HandlesOf(sdlWindowOf(device));
    if (trap.caughtError(x11.display)) {
        return tellX11Refusal("to make the GL context current", x11.display, trap);
    }
    return made;
}

bool platformDrawableLimit(PlatformDevice device, int& maxWidth, int& maxHeight) {
    if (device == nullptr || SDL_GL_GetCurrentContext() == nullptr ||
        SDL_GL_GetCurrentWindow() != sdlWindowOf(device)) {
        return false;
    }
    // Asked through SDL, as the context itself was: a question for the
    // window system, which the tests' record of the drawing's GL calls
    // neither sees nor needs to.
    using GetIntegers = void (*)(GLenum, GLint*);
    const auto getIntegers = reinterpret_cast<GetIntegers>(SDL_GL_GetProcAddress("glGetIntegerv"));
    if (getIntegers == nullptr) return false;
    GLint dimensions[2] = {0, 0};
    getIntegers(GL_MAX_VIEWPORT_DIMS, dimensions);
    if (dimensions[0] <= 0 || dimensions[1] <= 0) return false;
    maxWidth = dimensions[0];
    maxHeight = dimensions[1];
    return true;
}

void platformLimitClientSize(PlatformWindow window, int maxWidth, int maxHeight) {
    SDL_Window* const sdlWindow = sdlWindowOf(window);
    if (sdlWindow == nullptr || sdlWindow != sdlPlatform.programWindow) return;
    // What a window manager goes by, and what SDL cuts its own resizes to.
    SDL_SetWindowMaximumSize(sdlWindow, maxWidth, maxHeight);

    // With no window manager, other clients' resizes come here to be cut
    // to it too (platform/x11_resize_redirect.h), as SDL's window-system
    // events.
    const X11WindowHandles x11 = x11HandlesOf(sdlWindow);
    if (x11.display != nullptr && sdlPlatform.resizeRedirect.start(x11.display, x11.window)) {
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
}

bool platformDeleteContext(PlatformContext context) {
    if (context == nullptr) return false;
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    return true;
}

void platformSwapBuffers(PlatformDevice device) {
    if (device != nullptr) SDL_GL_SwapWindow(sdlWindowOf(device));
}

bool platformPeekMessage(PlatformMessage& message) {
    // An end signal's quit goes ahead of everything: the program is to end
    // promptly, whatever else waits.
    if (endRequested() && !sdlPlatform.endQuitHandedOut) {
        sdlPlatform.endQuitHandedOut = true;
        message = {nullptr, messageQuit, 0, 0};
        return true;
    }
    std::deque<PlatformMessage>& pending = sdlPlatform.queue.messages;
    if (pending.empty() && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_Event event;
        while (pending.empty() && SDL_PollEvent(&event) != 0) translateEvent(event);
    }
    return takeMessage(sdlPlatform.queue, message);
}

void platformPostQuitMessage(int exitCode) { postQuit(sdlPlatform.queue, exitCode); }

bool platformQuitPending() {
    return sdlPlatform.queue.quitPosted || (endRequested() && !sdlPlatform.endQuitHandedOut);
}

std::intptr_t platformDefaultWindowProc(PlatformWindow, unsigned id, std::uintptr_t wParam,
                                        std::intptr_t) {
    if (id == messageSystemCommand &&
        (wParam == commandScreenSave || wParam == commandMonitorPower)) {
        SDL_EnableScreenSaver();
    }
    return 0;
}
