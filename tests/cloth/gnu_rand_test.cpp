// The GNU C library's generator, written out for builds on other C
// libraries, against the desktop's own rand(): the same numbers from the
// same seeds, or a cloth pushed at random would part ways between the two.

#include <gtest/gtest.h>

#include <cstdlib>

#include "cloth/gnu_rand.h"

namespace {

TEST(GnuRand, DrawsWhatTheDesktopsRandDrawsFromEverySeed) {
    // Seeds at the ends of the range, those the C library treats specially
    // (0 is 1; from 2^31 on the seed is negative as a signed word) and clock
    // readings like the ones the programs seed with.
    const unsigned seeds[] = {0u,          1u,          2u,          42u,         12345u,
                              16807u,      127773u,     2147483646u, 2147483647u, 2147483648u,
                              2863311530u, 4294967295u, 1765600000u, 1797120000u};
    for (const unsigned seed : seeds) {
        std::srand(seed);
        gnuSrand(seed);
        for (int draw = 0; draw < 20000; ++draw) {
            const int expected = std::rand();
            const int drawn = gnuRand();
            if (drawn != expected) {
                ADD_FAILURE() << "seed " << seed << ", draw " << draw << ": " << drawn
                              << ", expected " << expected;
                break;
            }
        }
    }
}

TEST(GnuRand, SeedingAgainStartsTheSequenceAgain) {
    gnuSrand(7);
    const int first = gnuRand();
    const int second = gnuRand();
    gnuRand();
    gnuSrand(7);
    EXPECT_EQ(gnuRand(), first);
    EXPECT_EQ(gnuRand(), second);
}

}  // namespace
