#pragma once
// What the shell needs from the window system, and nothing more: message
// boxes, the window class, the fullscreen display mode and the cursor, one
// window with a double-buffered GL context, and a non-blocking message queue
// that speaks in Windows message ids and virtual-key codes.
//
// The shell holds all the logic (what to call, in which order, what to tell
// the user when a step fails). Each operation here does one thing and reports
// whether it worked, so that a fake can stand in for the real layer
// (platform/sdl_platform.cpp) and fail any single step.
//
// Handles are opaque; a null handle means "none". One thread only.

#include <cstdint>

struct PlatformModuleRecord;
struct PlatformWindowRecord;
struct PlatformDeviceRecord;
struct PlatformContextRecord;
using PlatformModule = PlatformModuleRecord*;
using PlatformWindow = PlatformWindowRecord*;
using PlatformDevice = PlatformDeviceRecord*;
using PlatformContext = PlatformContextRecord*;

// ---- Message boxes -------------------------------------------------------

enum class MessageBoxButtons { yesNo, ok };
enum class MessageBoxIcon { question, exclamation, stop, information };
enum class MessageBoxAnswer { none, yes, no, ok };

// Modal, with no owner window. Return answers Yes or OK, Escape answers No
// where there is one. With no display to show it on, standard error gets
// one line, the first time only, saying so and what to do, and no box's
// text: with no display every box follows from that one fault. When the box
// cannot be shown on the display there is, its caption and text go to
// standard error after a line that says why. Either way the answer is none. A box on screen when the program is told to end (see End
// signals below) is taken down and answers none; once told, no box is shown
// and the caption and text go to standard error.
// Called for the start question and for every failure the shell reports.
MessageBoxAnswer platformMessageBox(const char* text, const char* caption,
                                    MessageBoxButtons buttons, MessageBoxIcon icon);

// ---- The program on the desktop ---------------------------------------------

// A picture of width x height pixels, 4 bytes each (red, green, blue,
// alpha), rows top first.
struct PlatformIcon {
    int width;
    int height;
    const unsigned char* rgba;
};

// Names the program to the desktop: every window made after this carries
// `name` as its class, which a menu entry's StartupWMClass matches, and
// `icon`, which task bars and window switchers show. The icon's pixels must
// outlive the program's windows. Called once, first thing.
void platformSetProgramIdentity(const char* name, const PlatformIcon& icon);

// ---- Window class, display mode, cursor -----------------------------------

// The program's module handle. Called first by every window creation.
PlatformModule platformModuleHandle();

// Connects to the display under the class name; false when there is no
// display to show a window on (headless drivers do not count as one).
// Called by every window creation, before anything else is built.
bool platformRegisterWindowClass(const char* className, PlatformModule module);
// Drops what registering set up. Called last by every window destruction.
bool platformUnregisterWindowClass(const char* className, PlatformModule module);

// Switches the display to width x height for the next fullscreen window;
// false when the display has no such mode. Called on the way into fullscreen,
// before the window exists.
bool platformEnterFullscreenMode(int width, int height, int bits);
// Puts the desktop's own mode back. Called first by a fullscreen destruction.
void platformRestoreDesktopMode();

// Hides or shows the mouse cursor over the program's windows. Called with
// false on the way into fullscreen and with true on the way out.
void platformShowCursor(bool show);

// ---- Window, pixel format, GL context --------------------------------------

enum class PlatformWindowStyle {
    windowed,    // decorated and resizable; the client area gets the asked size
    fullscreen,  // borderless, covering the changed display mode
};
// Either stays up, and active, when another window takes the keyboard focus.

// A new, still hidden window whose client area is clientWidth x clientHeight,
// at the top left of the screen. Null on failure.
// Called once per window creation, after the class and the display mode.
PlatformWindow platformCreateWindow(const char* className, const char* title,
                                    PlatformWindowStyle style, int clientWidth, int clientHeight,
                                    PlatformModule module);
// Called by every destruction that holds a window.
bool platformDestroyWindow(PlatformWindow window);

// Makes the window visible, brings it to the front and gives it the keyboard
// focus. Called once the GL context is current.
void platformShowWindow(PlatformWindow window);

// The window's drawing surface. Null on failure. Called right after the
// window is created; given back before the window is destroyed.
PlatformDevice platformGetDevice(PlatformWindow window);
bool platformReleaseDevice(PlatformWindow window, PlatformDevice device);

// What the program asks of the pixel format.
struct PixelFormatRequest {
    bool drawToWindow;
    bool supportOpenGl;
    bool doubleBuffer;
    bool rgba;  // RGBA rather than colour-index
    int colorBits;
    int depthBits;
    int stencilBits;
    int accumBits;
    int auxBuffers;
};

// The index of the available format nearest to the request; 0 when none fits.
// Called after the device is taken.
int platformChoosePixelFormat(PlatformDevice device, const PixelFormatRequest& request);
// Gives the device that format. Called right after choosing it.
bool platformSetPixelFormat(PlatformDevice device, int formatIndex,
                            const PixelFormatRequest& request);

// A GL context for the device's pixel format, not yet current. Null on failure.
PlatformContext platformCreateContext(PlatformDevice device);
// Makes the context current on the device; both null makes no context
// current. Called once after creation and with nulls before deletion.
bool platformMakeCurrent(PlatformDevice device, PlatformContext context);
bool platformDeleteContext(PlatformContext context);

// The largest area the context current on the device can draw, as its GL
// reports it (the largest viewport); false when it cannot tell. Called once
// the context is current.
bool platformDrawableLimit(PlatformDevice device, int& maxWidth, int& maxHeight);
// From now on the window's client area grows no larger than maxWidth x
// maxHeight, whoever asks: the user through a window manager, or another
// program resizing it directly. A software driver given a window larger
// than it can draw crashes at the next frame. Called once the context is
// current, before the window is shown.
void platformLimitClientSize(PlatformWindow window, int maxWidth, int maxHeight);

// Shows the finished back buffer. Called after every drawn frame.
void platformSwapBuffers(PlatformDevice device);

// ---- Messages ----------------------------------------------------------------

// Message ids, with the values the Windows messages have.
enum : unsigned {
    messageSize = 0x0005,           // lParam: client width (low word), height (high word)
    messageActivate = 0x0006,       // wParam high word: non-zero when minimised
    messageClose = 0x0010,          // the user asks to close the window
    messageQuit = 0x0012,           // wParam: exit code; never for a window
    messageKeyDown = 0x0100,        // wParam: virtual-key code, below 256
    messageKeyUp = 0x0101,          // wParam: virtual-key code, below 256
    messageSystemCommand = 0x0112,  // wParam: the command
};

// System commands that the window may be sent.
enum : std::uintptr_t {
    commandScreenSave = 0xF140,
    commandMonitorPower = 0xF170,
};

struct PlatformMessage {
    PlatformWindow window;  // null for the quit message
    unsigned id;
    std::uintptr_t wParam;
    std::intptr_t lParam;
};

// Takes the next pending message, if any, and removes it; never waits.
// Keys with no virtual-key code give no message. Called once per loop pass.
bool platformPeekMessage(PlatformMessage& message);

// Queues the quit message with the exit code. Called by the window
// procedure when the window is closed, and by the render window when the
// user answers No to a window in place of a refused fullscreen mode.
void platformPostQuitMessage(int exitCode);

// True while a quit message waits to be taken; takes nothing. Called after
// a question, to learn whether the program was told to end meanwhile, and
// when a render window could not be built, to tell the end the user asked for
// from a failure.
bool platformQuitPending();

// What the window system does with a message the program leaves alone; for
// the screen-saver and monitor-power commands that means letting them start.
// Called by the window procedure for every message it does not handle.
std::intptr_t platformDefaultWindowProc(PlatformWindow window, unsigned id, std::uintptr_t wParam,
                                        std::intptr_t lParam);

// ---- End signals -------------------------------------------------------------
//
// A terminate, interrupt or hang-up signal (kill, Ctrl-C in the terminal,
// the terminal going away) asks the program to end as closing the window
// does. From the first message box or window class on, the platform catches
// them: a box on screen is taken down at once, and the next
// platformPeekMessage hands out the quit message with exit code 0 ahead of
// any other message. A second signal of the same kind ends the program at
// once.

// ---- Virtual-key codes ---------------------------------------------------------

// The Windows virtual-key codes of the keys that have one. Letters and digits
// are their upper-case ASCII codes ('A'..'Z', '0'..'9').
enum : int {
    virtualKeyBackspace = 0x08,
    virtualKeyTab = 0x09,
    virtualKeyReturn = 0x0D,
    virtualKeyShift = 0x10,
    virtualKeyControl = 0x11,
    virtualKeyAlt = 0x12,
    virtualKeyPause = 0x13,
    virtualKeyCapsLock = 0x14,
    virtualKeyEscape = 0x1B,
    virtualKeySpace = 0x20,
    virtualKeyPageUp = 0x21,
    virtualKeyPageDown = 0x22,
    virtualKeyEnd = 0x23,
    virtualKeyHome = 0x24,
    virtualKeyArrowLeft = 0x25,
    virtualKeyArrowUp = 0x26,
    virtualKeyArrowRight = 0x27,
    virtualKeyArrowDown = 0x28,
    virtualKeyPrintScreen = 0x2C,
    virtualKeyInsert = 0x2D,
    virtualKeyDelete = 0x2E,
    virtualKeyNumpad0 = 0x60,  // Numpad1..Numpad9 follow in order
    virtualKeyMultiply = 0x6A,
    virtualKeyAdd = 0x6B,
    virtualKeySubtract = 0x6D,
    virtualKeyDecimal = 0x6E,
    virtualKeyDivide = 0x6F,
    virtualKeyF1 = 0x70,  // F2..F12 follow in order, up to 0x7B
    virtualKeyNumLock = 0x90,
    virtualKeyScrollLock = 0x91,
    virtualKeySemicolon = 0xBA,
    virtualKeyEquals = 0xBB,
    virtualKeyComma = 0xBC,
    virtualKeyMinus = 0xBD,
    virtualKeyPeriod = 0xBE,
    virtualKeySlash = 0xBF,
    virtualKeyBackquote = 0xC0,
    virtualKeyLeftBracket = 0xDB,
    virtualKeyBackslash = 0xDC,
    virtualKeyRightBracket = 0xDD,
    virtualKeyQuote = 0xDE,
};
