#include "cloth/random.h"

#include <cstdlib>
#include <ctime>

void seedRandom() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

int randomBelow(int n) {
    return std::rand() % n;
}
