// The machine floor for the step of the program this file is built for:
// what no step can avoid doing. Each frame copies both grids once each way
// (into nextGrid and back) and takes one double-precision square root per
// spring evaluation (16 380 on drapeA's 46 x 46 grid).
//
// stepOverFloor times a step and the floor alternately in the same loop and
// reports their ratio, so that both see the same machine state.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "bench/fallen_sheet.h"
#include "cloth/cloth_state.h"

namespace {

constexpr int springEvaluationsPerFrame =
    (gridLast - 1) * (gridLast - 1) * 8 + 4 * (gridLast - 1) * 5 + 4 * 3;

// Squared spring lengths of a fallen sheet: the values the step takes roots of.
std::vector<double> realisticSquaredLengths() {
    std::vector<double> squares;
    squares.reserve(springEvaluationsPerFrame);
    for (int r = 0; r < gridSize && static_cast<int>(squares.size()) < springEvaluationsPerFrame;
         ++r) {
        for (int c = 0; c < gridSize; ++c) {
            for (int k = 0;
                 k < maxSlots && static_cast<int>(squares.size()) < springEvaluationsPerFrame;
                 ++k) {
                const double length = clothGrid[r][c].currentLength[k];
                squares.push_back(length * length);
            }
        }
    }
    return squares;
}

struct Floor {
    std::vector<double> squares = realisticSquaredLengths();
    std::vector<double> roots = std::vector<double>(squares.size());

    void run() {
        std::memcpy(nextGrid, clothGrid, sizeof clothGrid);
        benchmark::ClobberMemory();
        std::memcpy(clothGrid, nextGrid, sizeof nextGrid);
        for (size_t i = 0; i < squares.size(); ++i) roots[i] = std::sqrt(squares[i]);
        benchmark::DoNotOptimize(roots.data());
        benchmark::ClobberMemory();
    }
};

void machineFloor(benchmark::State& state) {
    layFallenSheet();
    Floor floor;
    for (auto _ : state) floor.run();
}
BENCHMARK(machineFloor)->Unit(benchmark::kMicrosecond);

// Steps and floors alternate in batches: each batch meets the caches as the
// one before it of its own kind left them, as in a run of frames, rather
// than as the other kind left them.
constexpr int runsPerBatch = 8;

void stepOverFloor(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    layFallenSheet();
    Floor floor;
    // The floor overwrites clothGrid with itself, so the sheet goes on falling.
    Clock::duration stepTime{}, floorTime{};
    // The ratio of each pair of batches: their median is not swayed by the
    // bursts of other work that a shared machine puts into single batches.
    std::vector<double> ratios;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < runsPerBatch; ++i) {
            stepCloth();
            benchmark::ClobberMemory();
        }
        const auto middle = Clock::now();
        for (int i = 0; i < runsPerBatch; ++i) floor.run();
        const auto end = Clock::now();
        stepTime += middle - start;
        floorTime += end - middle;
        ratios.push_back(std::chrono::duration<double>(middle - start) /
                         std::chrono::duration<double>(end - middle));
    }
    const double steps = static_cast<double>(state.iterations()) * runsPerBatch;
    state.counters["step_us"] = std::chrono::duration<double, std::micro>(stepTime).count() / steps;
    state.counters["floor_us"] =
        std::chrono::duration<double, std::micro>(floorTime).count() / steps;
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["step/floor"] = ratios[ratios.size() / 2];
}
BENCHMARK(stepOverFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
