#pragma once
// Other X clients' resizes of a window, taken over by this client where no
// window manager runs. There any client can resize the window to anything
// up to 65535 x 65535, and the GL driver takes the new size at the next
// frame, before the program hears of it; with ResizeRedirect the server
// hands each such request to this client instead, which makes the resize
// itself, within the window's maximum. Under a window manager that cannot
// be: this client's own resizes go to the window manager as requests, and
// it would answer each with a resize that came back here; there the size
// hints are all there is, as when another client holds the redirection
// (only one may).

#include <X11/Xlib.h>

class X11ResizeRedirect {
public:
    // Starts taking over the resizes of `window`. Does nothing, and returns
    // false, when a window manager runs or the server refuses; true also when
    // they already come here.
    bool start(Display* display, Window window);

    // The window whose resizes come here; 0 when none.
    Window window() const { return window_; }

    // Whether `event` is a resize request for the window, and the size asked.
    // A window manager that has started since gets the redirection back
    // first, so the size still has to be made, but nothing more comes here.
    bool takeRequest(const XEvent& event, int& width, int& height);

    // The window is gone, or another one takes its place.
    void forget() { window_ = 0; }

private:
    Window window_ = 0;
};

// Whether a window manager runs on the display: it holds the redirection
// of its windows' structure requests on the root window.
bool windowManagerRunning(Display* display);
