#pragma once
// The keys that move what each program lets the user move: the ball in the
// programs with one, single cloth nodes in the others. Each program links
// one implementation.

#include "cloth/cloth_state.h"

// How far one pass of a scene-object key moves the ball or a node:
// gridLast * spacing / 300, from the current spacing.
inline float sceneObjectStep() { return gridLast * spacing / 300; }

// Applies, in their fixed order, the actions of the scene-object keys that
// are held. Called by applyKeyActions on every pass that found the queue
// empty, after the Page Up action and before the Page Down action.
void applySceneObjectKeys();
