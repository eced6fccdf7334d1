// One time step of a program, timed with no benchmark library, so that the
// same source runs natively and as WebAssembly (in node): the browser's step
// against the desktop's plain step. Prints the median over repetitions of
// the mean time of a batch of steps, from a sheet that has fallen for a few
// hundred frames, as the other step benchmarks start.
//
//   step_timing_PROGRAM [REPETITIONS [STEPS]]     (default 15 x 2000)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/fallen_sheet.h"
#include "cloth/pass_choice.h"

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const int steps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2000;
    using Clock = std::chrono::steady_clock;

    std::vector<double> microseconds;
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        // Every batch from the same state, so that each times the same work.
        layFallenSheet();
        const auto start = Clock::now();
        for (int step = 0; step < steps; ++step) stepCloth();
        const std::chrono::duration<double, std::micro> elapsed = Clock::now() - start;
        microseconds.push_back(elapsed.count() / steps);
    }
    std::sort(microseconds.begin(), microseconds.end());
    std::printf("%s step: %.2f us (median of %d x %d steps; %s passes)\n", DRAPE_PROGRAM_NAME,
                microseconds[microseconds.size() / 2], repetitions, steps,
                vectorBuildsRun() ? "vector" : "plain");
    return 0;
}
