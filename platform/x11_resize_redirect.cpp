/*
 * Redirects other clients' resizes of one window to this client while no window manager runs.
 * window_ is the only state, and forget clears it without telling the server.
 */
#include "platform/x11_resize_redirect.h"

#include "platform/x11_error_trap.h"

bool windowManagerRunning(Display* display) {
    // The server counts the window manager's mask among the root's masks.
    XWindowAttributes root{};
    // all_event_masks is the union of every client's selections on the root, so whichever client
    // holds SubstructureRedirectMask counts.
    return XGetWindowAttributes(display, DefaultRootWindow(display), &root) != 0 &&
           (root.all_event_masks & SubstructureRedirectMask) != 0;
}

bool X11ResizeRedirect::start(Display* display, Window window) {
    if (window_ == window) return true;
    if (windowManagerRunning(display)) return false;
    // Set before the first request, so a bad window or a refused mask makes start return false
    // instead of reaching Xlib's default handler.
    X11ErrorTrap trap;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
    XSelectInput(display, window, attributes.your_event_mask | ResizeRedirectMask);
    if (trap.caughtError(display)) return false;
    window_ = window;
    return true;
}

bool X11ResizeRedirect::takeRequest(const XEvent& event, int& width, int& height) {
    if (event.type != ResizeRequest || window_ == 0 || event.xresizerequest.window != window_) {
        return false;
    }
    Display* const display = event.xresizerequest.display;
    if (windowManagerRunning(display)) {
        XWindowAttributes attributes{};
        X11ErrorTrap trap;
        if (XGetWindowAttributes(display, window_, &attributes) != 0) {
            XSelectInput(display, window_, attributes.your_event_mask & ~ResizeRedirectMask);
        }
        // window_ is cleared whatever the trap caught, so later events for the window are no
        // longer taken.
        trap.caughtError(display);
        window_ = 0;
    }
    width = event.xresizerequest.width;
    height = event.xresizerequest.height;
    return true;
}
