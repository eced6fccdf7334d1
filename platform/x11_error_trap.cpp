#include "platform/x11_error_trap.h"

#include <string>

namespace {

// The innermost trap set, which the handler records into.
X11ErrorTrap* innermostTrap = nullptr;

std::string databaseText(Display* display, const char* name, const std::string& message) {
    char text[256] = {};
    XGetErrorDatabaseText(display, name, message.c_str(), "", text, sizeof text);
    return text;
}

// The extension whose requests have this major opcode; empty when none has.
std::string extensionOfRequest(Display* display, int requestCode) {
    int count = 0;
    char** names = XListExtensions(display, &count);
    std::string found;
    for (int index = 0; index < count && found.empty(); ++index) {
        int majorOpcode = 0;
        int firstEvent = 0;
        int firstError = 0;
        if (XQueryExtension(display, names[index], &majorOpcode, &firstEvent, &firstError) &&
            majorOpcode == requestCode) {
            found = names[index];
        }
    }
    if (names != nullptr) XFreeExtensionList(names);
    return found;
}

// Core requests are named by their opcode alone, an extension's by the
// extension's name and its own number ("GLX.3"), as in Xlib's database.
std::string requestName(Display* display, const X11Error& error) {
    // Opcodes from 128 on belong to extensions.
    constexpr int firstExtensionOpcode = 128;
    if (error.requestCode < firstExtensionOpcode) {
        const std::string name =
            databaseText(display, "XRequest", std::to_string(error.requestCode));
        return name.empty() ? "request " + std::to_string(error.requestCode) : name;
    }
    const std::string extension = extensionOfRequest(display, error.requestCode);
    if (extension.empty()) {
        return "request " + std::to_string(error.requestCode) + "." +
               std::to_string(error.minorCode);
    }
    const std::string name =
        databaseText(display, "XRequest", extension + "." + std::to_string(error.minorCode));
    return name.empty() ? extension + " request " + std::to_string(error.minorCode) : name;
}

}  // namespace

X11ErrorTrap::X11ErrorTrap() : outer_(innermostTrap), previousHandler_(XSetErrorHandler(onError)) {
    innermostTrap = this;
}

X11ErrorTrap::~X11ErrorTrap() {
    innermostTrap = outer_;
    XSetErrorHandler(previousHandler_);
}

bool X11ErrorTrap::caughtError(Display* display) {
    // The answers to requests already sent, errors among them, are read and
    // handled before XSync returns.
    if (display != nullptr) XSync(display, False);
    return first_.errorCode != Success;
}

int X11ErrorTrap::onError(Display*, XErrorEvent* event) {
    X11ErrorTrap* const trap = innermostTrap;
    if (trap != nullptr && trap->first_.errorCode == Success) {
        trap->first_ = {event->error_code, event->request_code, event->minor_code};
    }
    // Xlib ignores the value.
    return 0;
}

std::string describeX11Error(Display* display, const X11Error& error) {
    if (display == nullptr) {
        return "X error " + std::to_string(error.errorCode) + " from request " +
               std::to_string(error.requestCode) + "." + std::to_string(error.minorCode);
    }
    char text[256] = {};
    XGetErrorText(display, error.errorCode, text, sizeof text);
    return std::string(text) + " from " + requestName(display, error);
}
