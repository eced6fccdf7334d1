// The time step allocates nothing: every heap allocation of this process,
// through malloc or operator new, is counted (tests/support/
// allocation_counter.h), and many steps of the cloth must add none. Built
// for one program per binary, in the build without sanitizers only (they
// bring their own allocator).

#include <gtest/gtest.h>

#include <cstdlib>

#include "cloth/cloth_state.h"
#include "cloth/parameters.h"
#include "cloth/rest_state.h"
#include "cloth/time_step.h"
#include "tests/support/allocation_counter.h"

namespace {

TEST(StepAllocationsTest, TheCounterSeesEveryKindOfAllocation) {
    const long before = allocationsSoFar();
    // Kept in volatiles, so that the compiler cannot leave out allocations
    // that are freed at once.
    void* volatile block = std::malloc(16);
    int* volatile single = new int(1);
    double* volatile array = new double[4];
    delete single;
    delete[] array;
    std::free(block);
    EXPECT_EQ(allocationsSoFar() - before, 3);
}

TEST(StepAllocationsTest, ManyStepsWithPinningOnAndOffAllocateNothing) {
    layClothAtRest();
    stepCloth();  // anything done once, on first use, is not the step's cost

    for (const bool pinned : {true, false}) {
        pinEnabled = pinned;
        const long before = allocationsSoFar();
        for (int i = 0; i < 2000; ++i) stepCloth();
        EXPECT_EQ(allocationsSoFar() - before, 0) << "pinning " << (pinned ? "on" : "off");
    }
    pinEnabled = true;
}

}  // namespace
