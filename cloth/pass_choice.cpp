// The one place that chooses between the plain and the vector build of a
// pass (pass_choice.h). DRAPE_AVX2 is defined where the vector builds are
// compiled in, DRAPE_AVX2_PHASE3 where the program's phase 3 has one too.

#include "cloth/pass_choice.h"

#include "cloth/spring_passes.h"
#include "cloth/time_step.h"

bool vectorBuildsRun() {
#ifdef DRAPE_AVX2
    // Asked once: the answer cannot change while the program runs.
    static const bool processorHasAvx2 = __builtin_cpu_supports("avx2");
    return processorHasAvx2;
#else
    return false;
#endif
}

void accumulateInteriorAndEdges() {
#ifdef DRAPE_AVX2
    if (vectorBuildsRun()) {
        accumulateInteriorAndEdgesAvx2();
        return;
    }
#endif
    accumulateInteriorAndEdgesScalar();
}

void integrateNodes() {
#ifdef DRAPE_AVX2_PHASE3
    if (vectorBuildsRun()) {
        integrateNodesAvx2();
        return;
    }
#endif
    integrateNodesScalar();
}
