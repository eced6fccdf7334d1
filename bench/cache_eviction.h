#pragma once
// Pushes the step's data out of the processor's caches, as a frame's drawing
// leaves them: the renderer streams far more than the last-level cache
// through it between two steps.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstddef>
#include <vector>

class CacheEviction {
public:
    CacheEviction() : buffer_(bufferBytes() / sizeof(long), 0) {}

    // Writes one word of every cache line of a buffer twice the size of the
    // last-level cache, so that every line the step used has been replaced.
    void evict() {
        for (std::size_t i = 0; i < buffer_.size(); i += lineWords) buffer_[i] += 1;
        benchmark::DoNotOptimize(buffer_.data());
        benchmark::ClobberMemory();
    }

private:
    static constexpr std::size_t lineWords = 64 / sizeof(long);

    static std::size_t bufferBytes() {
        const long lastLevel = sysconf(_SC_LEVEL3_CACHE_SIZE);
        constexpr std::size_t fallback = std::size_t{32} << 20;
        return 2 * (lastLevel > 0 ? static_cast<std::size_t>(lastLevel) : fallback);
    }

    std::vector<long> buffer_;
};
