#include "cloth/random.h"

#include <cstdlib>
#include <ctime>

#if defined(__EMSCRIPTEN__)
#include "cloth/gnu_rand.h"
#endif

namespace {

// The browser's C library has a generator of its own; there the random
// pushes draw from the desktop's, so that a seed gives the same pushes on both.
#if defined(__EMSCRIPTEN__)
void seedGenerator(unsigned seed) { gnuSrand(seed); }
int nextRandom() { return gnuRand(); }
#else
void seedGenerator(unsigned seed) { std::srand(seed); }
int nextRandom() { return std::rand(); }
#endif

bool randomSeedFixed = false;
unsigned fixedRandomSeed = 0;

}  // namespace

void seedRandom() {
    seedGenerator(randomSeedFixed ? fixedRandomSeed : static_cast<unsigned>(std::time(nullptr)));
}

void fixRandomSeed(unsigned seed) {
    randomSeedFixed = true;
    fixedRandomSeed = seed;
}

int randomBelow(int n) { return nextRandom() % n; }
