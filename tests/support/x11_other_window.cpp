// Another client on the display, as a desktop has them: maps a small window
// of its own at the bottom right of the screen and gives it the keyboard
// focus, taking the focus from whatever had it. It also does the one thing a
// window manager does that the test displays otherwise lack: a window that
// asks to be iconified is unmapped, and the request is told on standard
// output ("iconify WINDOW_ID"). Without that, a program that minimises its
// window on losing the focus would show nothing of it under Xvfb.
//
// Usage: x11_other_window (uses DISPLAY). Prints "ready" once its window has
// the focus, and runs until its standard input closes.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <cstdio>

namespace {

constexpr int windowSize = 40;

void waitForMap(Display* display, Window window) {
    XEvent event;
    do {
        XWindowEvent(display, window, StructureNotifyMask, &event);
    } while (event.type != MapNotify);
}

// Handles every event that has arrived. A client asks for its window to be
// iconified with a WM_CHANGE_STATE message to the root window.
void handlePendingEvents(Display* display, Atom changeState) {
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage && event.xclient.message_type == changeState &&
            event.xclient.data.l[0] == IconicState) {
            XUnmapWindow(display, event.xclient.window);
            XFlush(display);
            std::printf("iconify 0x%lx\n", event.xclient.window);
            std::fflush(stdout);
        }
    }
}

}  // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "x11_other_window: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    // Requests to the root window come to clients that watch its children.
    XSelectInput(display, root, SubstructureNotifyMask);
    const Atom changeState = XInternAtom(display, "WM_CHANGE_STATE", False);

    const Window window =
        XCreateSimpleWindow(display, root, DisplayWidth(display, screen) - windowSize,
                            DisplayHeight(display, screen) - windowSize, windowSize, windowSize, 0,
                            BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, window, "other window");
    XSelectInput(display, window, StructureNotifyMask);
    XMapRaised(display, window);
    waitForMap(display, window);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);

    pollfd watched[] = {{ConnectionNumber(display), POLLIN, 0}, {0, POLLIN, 0}};
    for (;;) {
        handlePendingEvents(display, changeState);
        if (poll(watched, 2, -1) < 0) continue;
        if (watched[1].revents != 0) break;  // standard input closed
    }
    XCloseDisplay(display);
    return 0;
}
