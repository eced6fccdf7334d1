// The programs with a ball: nothing freezes, pins hold still, the keys move
// the ball.

#include <cmath>

#include "cloth/ball.h"
#include "tests/soak/soak_rules.h"

bool soakNodeFrozen(int, int) { return false; }
bool soakHasFrozenNodes() { return false; }
ClothVector soakPinnedPositionAfterFrame(const ClothVector& before) { return before; }

bool soakSceneObjectsFinite() {
    return std::isfinite(ballPosition.x) && std::isfinite(ballPosition.y) &&
           std::isfinite(ballPosition.z);
}
