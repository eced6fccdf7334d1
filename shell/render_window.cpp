#include "shell/render_window.h"

#include "render/scene_setup.h"
#include "render/shapes.h"
#include "shell/control_state.h"
#include "shell/viewport.h"

namespace {

constexpr const char* windowClassName = "OpenGL";

void reportCreationFailure(const char* text) {
    platformMessageBox(text, "ERROR", MessageBoxButtons::ok, MessageBoxIcon::exclamation);
}

// Steps from the window on: everything goes first, so the user is told only
// once the display is back to normal.
bool abandonCreation(const char* text) {
    destroyRenderWindow();
    reportCreationFailure(text);
    return false;
}

void reportShutdownFailure(const char* text) {
    platformMessageBox(text, "SHUTDOWN ERROR", MessageBoxButtons::ok, MessageBoxIcon::information);
}

// The one recoverable failure: the user may take a window instead.
MessageBoxAnswer askForWindowInstead() {
    return platformMessageBox(
        "The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use Windowed Mode Instead?",
        "Oxam GL", MessageBoxButtons::yesNo, MessageBoxIcon::exclamation);
}

}  // namespace

PixelFormatRequest pixelFormatRequest(int bits) {
    PixelFormatRequest request{};
    request.drawToWindow = true;
    request.supportOpenGl = true;
    request.doubleBuffer = true;
    request.rgba = true;
    request.colorBits = bits;
    request.depthBits = 16;
    return request;
}

bool createRenderWindow(const char* title, int width, int height, int bits, bool fullscreen) {
    fullscreenMode = fullscreen;

    moduleHandle = platformModuleHandle();
    if (!platformRegisterWindowClass(windowClassName, moduleHandle)) {
        reportCreationFailure("Failed To Register The Window Class.");
        return false;
    }

    if (fullscreenMode && !platformEnterFullscreenMode(width, height, bits)) {
        const MessageBoxAnswer answer = askForWindowInstead();
        // Told to end while asked: the quit waits, with nothing more to say.
        if (platformQuitPending()) return false;
        if (answer != MessageBoxAnswer::yes) {
            platformMessageBox("Program Will Now Close.", "ERROR", MessageBoxButtons::ok,
                               MessageBoxIcon::stop);
            // No is the user's choice to end the program, as closing the
            // window is; a question that got no answer is not.
            if (answer == MessageBoxAnswer::no) platformPostQuitMessage(0);
            return false;
        }
        fullscreenMode = false;
    }

    const PlatformWindowStyle style =
        fullscreenMode ? PlatformWindowStyle::fullscreen : PlatformWindowStyle::windowed;
    if (fullscreenMode) platformShowCursor(false);

    windowHandle = platformCreateWindow(windowClassName, title, style, width, height, moduleHandle);
    if (windowHandle == nullptr) return abandonCreation("Window Creation Error.");

    deviceContext = platformGetDevice(windowHandle);
    if (deviceContext == nullptr) return abandonCreation("Can't Create A GL Device Context.");

    const PixelFormatRequest request = pixelFormatRequest(bits);
    const int pixelFormat = platformChoosePixelFormat(deviceContext, request);
    if (pixelFormat == 0) return abandonCreation("Can't Find A Suitable PixelFormat.");
    if (!platformSetPixelFormat(deviceContext, pixelFormat, request)) {
        return abandonCreation("Can't Set The PixelFormat.");
    }

    renderContext = platformCreateContext(deviceContext);
    if (renderContext == nullptr) return abandonCreation("Can't Create A GL Rendering Context.");
    if (!platformMakeCurrent(deviceContext, renderContext)) {
        return abandonCreation("Can't Activate The GL Rendering Context.");
    }

    // A window larger than its context can draw is more than a software
    // driver copes with: the window is kept within what the context reports.
    int maxWidth = 0;
    int maxHeight = 0;
    if (platformDrawableLimit(deviceContext, maxWidth, maxHeight)) {
        viewportLimit = {maxWidth, maxHeight};
        platformLimitClientSize(windowHandle, maxWidth, maxHeight);
    } else {
        viewportLimit = {0, 0};
    }

    platformShowWindow(windowHandle);
    // The size asked for, not the one measured: a size message sent while the
    // window was built found no current context.
    resizeViewport(width, height);

    if (!initScene()) return abandonCreation("Initialization Failed.");
    return true;
}

void destroyRenderWindow() {
    if (fullscreenMode) {
        platformRestoreDesktopMode();
        platformShowCursor(true);
    }

    if (renderContext != nullptr) {
        // The cached shapes live in this context; the next one records its own.
        forgetShapeCache();
        if (!platformMakeCurrent(nullptr, nullptr))
            reportShutdownFailure("Release Of DC And RC Failed.");
        if (!platformDeleteContext(renderContext))
            reportShutdownFailure("Release Rendering Context Failed.");
        renderContext = nullptr;
        viewportLimit = {0, 0};
    }

    if (deviceContext != nullptr) {
        if (!platformReleaseDevice(windowHandle, deviceContext)) {
            reportShutdownFailure("Release Device Context Failed.");
        }
        deviceContext = nullptr;
    }

    if (windowHandle != nullptr) {
        if (!platformDestroyWindow(windowHandle)) reportShutdownFailure("Could Not Release hWnd.");
        windowHandle = nullptr;
    }

    if (!platformUnregisterWindowClass(windowClassName, moduleHandle)) {
        reportShutdownFailure("Could Not Unregister Class.");
        moduleHandle = nullptr;
    }
}
