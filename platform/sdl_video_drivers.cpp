#include "platform/sdl_video_drivers.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/wayland_compositor.h"

namespace {

// With no runtime directory no Wayland compositor can be reached (unless
// WAYLAND_DISPLAY gives the socket's full path), yet SDL still tries, and
// the Wayland library then prints an error of its own beside the one line
// this layer writes: such a run leaves Wayland out of the drivers SDL
// tries. A driver the user names in SDL_VIDEODRIVER still goes first.
void leaveOutUnreachableWayland() {
    const char* runtimeDirectory = std::getenv("XDG_RUNTIME_DIR");
    const char* socket = std::getenv("WAYLAND_DISPLAY");
    if ((runtimeDirectory != nullptr && *runtimeDirectory != '\0') ||
        (socket != nullptr && socket[0] == '/')) {
        return;
    }
    std::string drivers;
    for (int index = 0; index < SDL_GetNumVideoDrivers(); ++index) {
        const char* driver = SDL_GetVideoDriver(index);
        if (std::strcmp(driver, "wayland") == 0) continue;
        if (!drivers.empty()) drivers += ',';
        drivers += driver;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

bool hasXDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

// Whether SDL tries its Wayland driver first: when the user names it first
// in SDL_VIDEODRIVER, or, with no driver named, when there is no X display.
bool waylandTriedFirst() {
    const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (named != nullptr && *named != '\0') {
        const std::size_t length = std::strlen("wayland");
        return std::strncmp(named, "wayland", length) == 0 &&
               (named[length] == '\0' || named[length] == ',');
    }
    return !hasXDisplay();
}

// Settles, before SDL starts on a Wayland compositor, what its Wayland
// driver cannot settle for itself (see platform/wayland_compositor.h).
//   - With no input seat SDL's start-up would crash: the X display, when
//     there is one, is used instead (through Xwayland); otherwise the
//     program cannot run, and the answer says why.
//   - Where the compositor draws the windows' frames, it draws them: SDL's
//     own frames through libdecor are left out. Nothing is lost by that, and
//     under cage the window is seen only so. Where the compositor does not
//     (weston, GNOME), SDL still draws them, close button and all.
// A setting of the user's, in SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR, comes first.
std::string settleWaylandDriver() {
    if (!waylandTriedFirst()) return {};
    const WaylandCompositorOffers offers = askWaylandCompositor();
    if (!offers.reached) return {};  // SDL goes on to its next driver, as it would
    if (!offers.inputSeat) {
        if (!hasXDisplay()) {
            return "the Wayland compositor offers no input seat, so no key could reach the program";
        }
        // Over a user's SDL_VIDEODRIVER too: on Wayland it could only crash.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
        return {};
    }
    if (offers.serverSideFrames) SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
    return {};
}

}  // namespace

bool videoDriverHasScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    return std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0 &&
           std::strcmp(driver, "evdev") != 0;
}

std::string chooseVideoDrivers() {
    leaveOutUnreachableWayland();
    return settleWaylandDriver();
}
