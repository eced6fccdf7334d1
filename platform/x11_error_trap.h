#pragma once
// X protocol errors caught while a step runs, in place of Xlib's default
// handler, which prints the error and ends the process with status 1 before
// the program can say a word. The server refuses a GL context with such an
// error when the driver could not be loaded (short of memory, for one, Mesa
// falls back to an indirect context that the server does not offer): caught,
// it makes the step fail, and the shell tells the user as for any failure.
//
// Xlib has one error handler per process, so a trap catches errors from
// every display connection, SDL's included. Errors come to the handler when
// Xlib reads the server's answers, which may be well after the request was
// sent: caughtError waits for the server to have answered everything first.
//
// A driver that crashes instead (a segmentation fault inside Mesa while it
// sets up the context with too little memory) is beyond any handler here.

#include <X11/Xlib.h>

#include <string>

// What the server said, as its error and request numbers.
struct X11Error {
    int errorCode = 0;    // Success (0) when none came
    int requestCode = 0;  // major opcode of the refused request
    int minorCode = 0;    // an extension's own request number
};

// One step's worth of catching. Traps nest: each puts back the handler that
// was there before it, and only the innermost one records.
class X11ErrorTrap {
public:
    X11ErrorTrap();
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // Whether an error came while the trap was set, once the server has
    // answered every request sent on `display` (which may be null when the
    // step left no connection to wait on). The first error is kept.
    bool caughtError(Display* display);
    const X11Error& firstError() const { return first_; }

private:
    static int onError(Display* display, XErrorEvent* event);

    X11ErrorTrap* outer_;
    int (*previousHandler_)(Display*, XErrorEvent*);
    X11Error first_;
};

// The error in the words of the X server's error database, for a user or a
// bug report, e.g. "BadValue (integer parameter out of range for operation)
// from X_GLXCreateContext". Asks the server for the names of its extensions.
std::string describeX11Error(Display* display, const X11Error& error);
