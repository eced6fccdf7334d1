#pragma once
// The viewport and the perspective projection for a client area.

// Viewport over the whole client area and a 45-degree perspective from 0.1
// to 100; leaves the model-view matrix selected and reset. A height of 0
// (a minimised window) counts as 1. Needs a current GL context to have any
// effect.
void resizeViewport(int width, int height);
