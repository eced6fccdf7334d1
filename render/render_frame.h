#pragma once
// One frame: draws the scene and advances the cloth by one step, whose phases
// run between the drawing calls. Needs a current GL context with the state
// initScene set and a perspective projection. Does not swap buffers; always
// returns true.
bool renderFrame();
