// One whole time step (phases 1 to 5) of the program this file is built for,
// from a sheet that has fallen for a few hundred frames, so that contacts,
// frozen nodes and stretched springs are as they are in use: with its data
// in the caches from the step before, and with it pushed out of them first,
// as a frame's drawing leaves it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/cache_eviction.h"
#include "bench/fallen_sheet.h"
#include "cloth/rest_state.h"
#include "cloth/time_step.h"

static void timeStep(benchmark::State& state) {
    layFallenSheet();
    for (auto _ : state) {
        stepCloth();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(timeStep)->Unit(benchmark::kMicrosecond);

// One step after the caches have been emptied of the grids (and of the
// step's code and other data): the step as a program's frame meets it. Only
// the step is timed; each eviction takes milliseconds, so the count of steps
// is fixed rather than left to the library.
static void coldTimeStep(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    layFallenSheet();
    CacheEviction eviction;
    for (auto _ : state) {
        eviction.evict();
        const auto start = Clock::now();
        stepCloth();
        benchmark::ClobberMemory();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(coldTimeStep)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(300);

// coldTimeStep with the step's phases timed one after another, to see
// where the cold step's time goes: the counters are the medians, in
// microseconds, of the spring phase, of phases 2 and 3 (the integration),
// and of phases 4 and 5 (the copy-back).
static void coldTimeStepPhases(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    auto micros = [](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count();
    };
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    layFallenSheet();
    CacheEviction eviction;
    std::vector<double> springs, integration, copyBack;
    for (auto _ : state) {
        eviction.evict();
        const auto start = Clock::now();
        accumulateSpringForces();
        benchmark::ClobberMemory();
        const auto springsDone = Clock::now();
        savePinnedNodes();
        integrateNodes();
        benchmark::ClobberMemory();
        const auto integrated = Clock::now();
        copyBackNextGrid();
        restorePinnedNodes();
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        springs.push_back(micros(springsDone - start));
        integration.push_back(micros(integrated - springsDone));
        copyBack.push_back(micros(end - integrated));
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["springs_us"] = median(springs);
    state.counters["integrate_us"] = median(integration);
    state.counters["copy_back_us"] = median(copyBack);
}
BENCHMARK(coldTimeStepPhases)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(300);

// The step's phases one at a time, to see where a step's time goes.
static void springForcesPhase(benchmark::State& state) {
    layFallenSheet();
    for (auto _ : state) {
        accumulateSpringForces();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(springForcesPhase)->Unit(benchmark::kMicrosecond);

// Phases 2 to 5, each time after an untimed spring phase, so that they step
// the sheet in the state a frame hands them (alone, they would step a sheet
// whose force sums stay cleared).
static void phasesAfterSprings(benchmark::State& state) {
    layFallenSheet();
    for (auto _ : state) {
        state.PauseTiming();
        accumulateSpringForces();
        state.ResumeTiming();
        savePinnedNodes();
        integrateNodes();
        copyBackNextGrid();
        restorePinnedNodes();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(phasesAfterSprings)->Unit(benchmark::kMicrosecond);
