/*
 * Asks the compositor that the environment names which globals it has: it connects, adds a
 * listener that marks a wl_seat and zxdg_decoration_manager_v1 in the caller's record, waits one
 * round trip, then destroys the registry and disconnects, so nothing outlives the call.
 */
#include "platform/wayland_compositor.h"

#include <wayland-client.h>

#include <cstring>

namespace {

// Runs once for each announced global; data is the offers record given to
// wl_registry_add_listener.
void onGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
    auto* offers = static_cast<WaylandCompositorOffers*>(data);
    if (std::strcmp(interface, "wl_seat") == 0) offers->inputSeat = true;
    if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0) offers->serverSideFrames = true;
}

void onGlobalRemoved(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener = {onGlobal, onGlobalRemoved};

}  // namespace

WaylandCompositorOffers askWaylandCompositor() {
    WaylandCompositorOffers offers;
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) return offers;
    wl_registry* registry = wl_display_get_registry(display);
    if (registry != nullptr) {
        wl_registry_add_listener(registry, &registryListener, &offers);
        // One round trip: the compositor sends every global before it answers.
        offers.reached = wl_display_roundtrip(display) >= 0;
        if (!offers.reached) offers = WaylandCompositorOffers{};
        wl_registry_destroy(registry);
    }
    wl_display_disconnect(display);
    return offers;
}
