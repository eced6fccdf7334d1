// One whole time step (phases 1 to 5) of the program this file is built for,
// from a sheet that has fallen for a few hundred frames, so that contacts,
// frozen nodes and stretched springs are as they are in use.

#include <benchmark/benchmark.h>

#include "cloth/rest_state.h"
#include "cloth/time_step.h"
#include "bench/fallen_sheet.h"

static void timeStep(benchmark::State& state) {
    layFallenSheet();
    for (auto _ : state) {
        stepCloth();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(timeStep)->Unit(benchmark::kMicrosecond);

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
