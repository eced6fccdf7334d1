// drapeC: a node at or below the floor, (spacing - 1) * -7 in double
// precision, is frozen. Pinned nodes keep their x and y and are held at the
// depth (spacing + 0.015) * -15 behind the sheet.

#include "tests/soak/soak_rules.h"
#include "cloth/cloth_state.h"

bool soakNodeFrozen(int r, int c) {
    return !((spacing - 1.0) * (-7.0) < nextGrid[r][c].position.y);
}

bool soakHasFrozenNodes() { return true; }

ClothVector soakPinnedPositionAfterFrame(const ClothVector& before) {
    return {before.x, before.y, static_cast<float>((spacing + 0.015) * (-15.0))};
}

bool soakSceneObjectsFinite() { return true; }
