#pragma once
// initScene: the cloth back at rest and the fixed GL state and light.

// Puts the cloth in its rest state, reseeds the random generator and sets the
// GL state that every frame relies on. Needs a current GL context. Runs at
// every creation of the render window and on every reset; always true.
bool initScene();
