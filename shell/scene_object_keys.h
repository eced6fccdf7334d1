#pragma once
// The keys that move what each program lets the user move: the ball in the
// programs with one, single cloth nodes in the others. Each program links
// one implementation.

// Applies, in their fixed order, the actions of the scene-object keys that
// are held. Called by applyKeyActions on every pass that found the queue
// empty, after the Page Up action and before the Page Down action.
void applySceneObjectKeys();
