#pragma once
// What the soak must know of each program beyond the state all of them share:
// which nodes its obstacle rule holds still, where a pinned node ends a frame,
// and the state its scene-object keys move. One implementation per program.

#include "cloth/cloth_node.h"

// True when the program's obstacle rule keeps node (r, c) out of the
// integration: its nextGrid record is then never written again until
// the next reset. Always false for programs where nothing freezes.
bool soakNodeFrozen(int r, int c);

// True for the programs whose frozen set can change at all.
bool soakHasFrozenNodes();

// Where a pinned node must be after a frame run with pinning on, given where
// it was when the frame began.
ClothVector soakPinnedPositionAfterFrame(const ClothVector& before);

// False when anything the scene-object keys move (the ball) is not finite.
bool soakSceneObjectsFinite();
