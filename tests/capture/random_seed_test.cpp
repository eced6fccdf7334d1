// The fixed seed that drape-capture --seed gives seedRandom. One process, one
// generator: the clock case runs before any seed is fixed, in one test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "cloth/random.h"

namespace {

std::vector<int> drawFive() {
    std::vector<int> values;
    for (int i = 0; i < 5; ++i) values.push_back(randomBelow(1000));
    return values;
}

std::vector<int> fiveAfterSeeding(unsigned seed) {
    std::srand(seed);
    std::vector<int> values;
    for (int i = 0; i < 5; ++i) values.push_back(std::rand() % 1000);
    return values;
}

TEST(RandomSeed, TheClockSeedsUntilASeedIsFixedThenTheSeedDoesOnEveryReseed) {
    // Unfixed: the calendar time in seconds, read before or after (the
    // second may turn between the two readings).
    const std::time_t before = std::time(nullptr);
    seedRandom();
    const std::vector<int> fromClock = drawFive();
    const std::time_t after = std::time(nullptr);
    EXPECT_TRUE(fromClock == fiveAfterSeeding(static_cast<unsigned>(before)) ||
                fromClock == fiveAfterSeeding(static_cast<unsigned>(after)));

    fixRandomSeed(1234);
    seedRandom();
    const std::vector<int> first = drawFive();
    // Every reset (initScene) reseeds: the same sequence starts again.
    seedRandom();
    const std::vector<int> again = drawFive();
    fixRandomSeed(7);
    seedRandom();
    const std::vector<int> other = drawFive();
    // Each expected sequence reseeds the generator itself, so it is worked
    // out after the draws.
    EXPECT_EQ(first, fiveAfterSeeding(1234));
    EXPECT_EQ(again, first);
    EXPECT_EQ(other, fiveAfterSeeding(7));
}

}  // namespace
