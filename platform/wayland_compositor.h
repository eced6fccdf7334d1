#pragma once
// What a Wayland compositor offers, asked before SDL starts its Wayland
// driver on it. SDL 2.26 cannot start on a compositor without an input seat
// (it reaches through a null pointer while it sets up the keyboard), and on
// a compositor that would draw the windows' frames itself SDL's own frames,
// drawn through libdecor, leave the window unseen on some (cage). Both are
// known only by asking the compositor which globals it has.

// What the compositor named in the environment (WAYLAND_DISPLAY, else
// wayland-0 in XDG_RUNTIME_DIR) has.
struct WaylandCompositorOffers {
    // Whether a compositor answered at all; the rest is false when none did.
    bool reached = false;
    // A wl_seat: keyboards and pointers reach clients through one.
    bool inputSeat = false;
    // zxdg_decoration_manager_v1: the compositor can draw windows' frames.
    bool serverSideFrames = false;
};

// Connects, lists the globals, and disconnects. Blocks until the compositor
// has answered, as any Wayland client's start does.
WaylandCompositorOffers askWaylandCompositor();
