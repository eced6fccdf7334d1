#include "cloth/gnu_rand.h"

#include <cstdint>

namespace {

constexpr int wordCount = 31;
constexpr int lag = 3;
constexpr int discardedAtSeeding = 10 * wordCount;

struct GnuRandState {
    std::int32_t words[wordCount];
    int front;  // the word the next result is added into
    int rear;   // the word added to it
};

GnuRandState generator{};
// Unseeded, the generator starts as if seeded with 1, as rand() does.
bool seeded = false;

// 16807 x mod (2^31 - 1) without overflowing 32 bits (Schrage's method):
// 2^31 - 1 = 16807 * 127773 + 2836.
std::int32_t nextSeedWord(std::int32_t word) {
    const std::int32_t high = word / 127773;
    const std::int32_t low = word % 127773;
    std::int32_t next = 16807 * low - 2836 * high;
    if (next < 0) next += 2147483647;
    return next;
}

}  // namespace

void gnuSrand(unsigned seed) {
    // The seed is taken as a signed 32-bit word, as the C library takes it.
    std::int32_t word = seed == 0 ? 1 : static_cast<std::int32_t>(seed);
    generator.words[0] = word;
    for (int i = 1; i < wordCount; ++i) {
        word = nextSeedWord(word);
        generator.words[i] = word;
    }
    generator.front = lag;
    generator.rear = 0;
    seeded = true;
    for (int i = 0; i < discardedAtSeeding; ++i) gnuRand();
}

int gnuRand() {
    if (!seeded) gnuSrand(1);
    const std::uint32_t sum = static_cast<std::uint32_t>(generator.words[generator.front]) +
                              static_cast<std::uint32_t>(generator.words[generator.rear]);
    generator.words[generator.front] = static_cast<std::int32_t>(sum);
    generator.front = (generator.front + 1) % wordCount;
    generator.rear = (generator.rear + 1) % wordCount;
    return static_cast<int>(sum >> 1);
}
