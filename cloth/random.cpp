#include "cloth/random.h"

#include <cstdlib>
#include <ctime>

namespace {

bool randomSeedFixed = false;
unsigned fixedRandomSeed = 0;

}  // namespace

void seedRandom() {
    std::srand(randomSeedFixed ? fixedRandomSeed : static_cast<unsigned>(std::time(nullptr)));
}

void fixRandomSeed(unsigned seed) {
    randomSeedFixed = true;
    fixedRandomSeed = seed;
}

int randomBelow(int n) {
    return std::rand() % n;
}
