// X errors caught while a step runs: the process goes on, and the step learns
// what the server refused, in the server's own words.

#include <gtest/gtest.h>

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <functional>
#include <string>

#include "platform/x11_error_trap.h"

namespace {

class X11ErrorTrapTest : public ::testing::Test {
protected:
    void SetUp() override {
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "no X display (DISPLAY is not set, or its server is gone)";
        root = DefaultRootWindow(display);
    }
    void TearDown() override {
        if (display != nullptr && !keepDisplayOpen) XCloseDisplay(display);
    }

    // The id of a window that existed and is gone.
    Window destroyedWindow() {
        const Window window = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
        XDestroyWindow(display, window);
        XSync(display, False);
        return window;
    }

    Display* display = nullptr;
    Window root = 0;
    // Closing a display that GL has been used on unloads the GL driver,
    // and whatever the driver keeps for the process is then told to the
    // leak checker with no library's name, past its suppressions. A test
    // that uses GL leaves its display open.
    bool keepDisplayOpen = false;
};

// A handler that counts what reaches it, standing in for whatever handler
// was there before a trap.
int errorsSeenOutside = 0;
int countOutside(Display*, XErrorEvent*) {
    ++errorsSeenOutside;
    return 0;
}

TEST_F(X11ErrorTrapTest, ARefusedRequestIsCaughtAndNamedWithItsError) {
    struct Case {
        const char* what;
        std::function<void(Display*, Window)> request;
        int errorCode;
        int requestCode;
        const char* errorName;
        const char* requestName;
    };
    const Window gone = destroyedWindow();
    const Case cases[] = {
        {"a window that is gone", [gone](Display* d, Window) { XMapWindow(d, gone); }, BadWindow,
         X_MapWindow, "BadWindow", "X_MapWindow"},
        {"a depth the screen lacks",
         [](Display* d, Window r) { XFreePixmap(d, XCreatePixmap(d, r, 1, 1, 7)); }, BadValue,
         X_CreatePixmap, "BadValue", "X_CreatePixmap"},
        {"a property of no type",
         [](Display* d, Window r) {
             const unsigned char data = 0;
             XChangeProperty(d, r, XA_CUT_BUFFER0, 0, 8, PropModeReplace, &data, 1);
         },
         BadAtom, X_ChangeProperty, "BadAtom", "X_ChangeProperty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        X11ErrorTrap trap;
        c.request(display, root);
        ASSERT_TRUE(trap.caughtError(display));
        EXPECT_EQ(trap.firstError().errorCode, c.errorCode);
        EXPECT_EQ(trap.firstError().requestCode, c.requestCode);
        const std::string description = describeX11Error(display, trap.firstError());
        EXPECT_NE(description.find(c.errorName), std::string::npos) << description;
        EXPECT_NE(description.find(c.requestName), std::string::npos) << description;
    }
}

// What the server says when a GL library that could not load its driver
// asks it for an indirect context, which this server does not offer.
TEST_F(X11ErrorTrapTest, AnIndirectGlContextRefusedIsCaughtAndNamedByItsExtensionRequest) {
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, None};
    XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
    ASSERT_NE(visual, nullptr);
    int glxOpcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    ASSERT_TRUE(XQueryExtension(display, "GLX", &glxOpcode, &firstEvent, &firstError));

    X11ErrorTrap trap;
    GLXContext context = glXCreateContext(display, visual, nullptr, False);
    ASSERT_TRUE(trap.caughtError(display))
        << "the server made an indirect GL context: this X server offers them (+iglx)";
    EXPECT_EQ(trap.firstError().errorCode, BadValue);
    EXPECT_EQ(trap.firstError().requestCode, glxOpcode);
    EXPECT_EQ(describeX11Error(display, trap.firstError()),
              "BadValue (integer parameter out of range for operation) from X_GLXCreateContext");
    if (context != nullptr) glXDestroyContext(display, context);
    XFree(visual);
    XSync(display, False);
    keepDisplayOpen = true;
}

TEST_F(X11ErrorTrapTest, RequestsTheServerGrantsCatchNothing) {
    X11ErrorTrap trap;
    const Window window = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(display, window);
    XDestroyWindow(display, window);
    EXPECT_FALSE(trap.caughtError(display));
    EXPECT_EQ(trap.firstError().errorCode, Success);
}

TEST_F(X11ErrorTrapTest, TheFirstErrorIsKept) {
    const Window gone = destroyedWindow();
    X11ErrorTrap trap;
    XMapWindow(display, gone);
    XFreePixmap(display, XCreatePixmap(display, root, 1, 1, 7));
    ASSERT_TRUE(trap.caughtError(display));
    EXPECT_EQ(trap.firstError().errorCode, BadWindow);
    EXPECT_EQ(trap.firstError().requestCode, X_MapWindow);
}

TEST_F(X11ErrorTrapTest, TrapsNestAndPutTheHandlerBeforeThemBack) {
    errorsSeenOutside = 0;
    const auto before = XSetErrorHandler(countOutside);
    const Window gone = destroyedWindow();
    {
        X11ErrorTrap outer;
        {
            X11ErrorTrap inner;
            XMapWindow(display, gone);
            EXPECT_TRUE(inner.caughtError(display));
        }
        // Caught by the inner trap alone; the outer one catches its own.
        EXPECT_FALSE(outer.caughtError(display));
        XUnmapWindow(display, gone);
        ASSERT_TRUE(outer.caughtError(display));
        EXPECT_EQ(outer.firstError().requestCode, X_UnmapWindow);
    }
    EXPECT_EQ(errorsSeenOutside, 0);

    // Past the traps, errors go where they went before.
    XMapWindow(display, gone);
    XSync(display, False);
    EXPECT_EQ(errorsSeenOutside, 1);
    XSetErrorHandler(before);
}

// A step that left no connection to wait on can still tell what came.
TEST(X11ErrorDescriptionTest, WithoutADisplayTheErrorIsToldByItsNumbers) {
    X11Error error;
    error.errorCode = BadValue;
    error.requestCode = 150;
    error.minorCode = 3;
    EXPECT_EQ(describeX11Error(nullptr, error), "X error 2 from request 150.3");
}

}  // namespace
