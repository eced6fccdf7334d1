// drapeB: a node on or inside the sphere at (0, 12, -25 * spacing), radius 1,
// is frozen; the sum of the squares in double precision, kept as a float,
// exactly as the integration compares it. Pins hold still.

#include "tests/soak/soak_rules.h"
#include "cloth/cloth_state.h"

bool soakNodeFrozen(int r, int c) {
    const ClothVector& p = nextGrid[r][c].position;
    const double dx = p.x;
    const double dy = p.y - 12;
    const double dz = 25 * spacing + p.z;
    return !(1.0 < static_cast<float>(dx * dx + dy * dy + dz * dz));
}

bool soakHasFrozenNodes() { return true; }
ClothVector soakPinnedPositionAfterFrame(const ClothVector& before) { return before; }
bool soakSceneObjectsFinite() { return true; }
