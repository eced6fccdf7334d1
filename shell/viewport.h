#pragma once
// The viewport and the perspective projection for a client area.

#include "shell/control_state.h"

struct ViewportSize {
    int width;
    int height;
};

// The part of a clientWidth x clientHeight client area that a GL context
// with that limit can draw: each side cut to the limit's, on its own; a
// side of the limit that is 0 or less cuts nothing.
ViewportSize viewportWithin(int clientWidth, int clientHeight, const ViewportLimit& limit);

// Viewport over the whole client area, as far as the context can draw it
// (viewportLimit), and a 45-degree perspective from 0.1 to 100 whose aspect
// is the client area's own; leaves the model-view matrix selected and reset.
// A height of 0 (a minimised window) counts as 1. Needs a current GL
// context to have any effect.
void resizeViewport(int width, int height);
