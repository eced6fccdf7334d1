#pragma once
// Phase 1 over the interior and the four edges of the grid: every node's
// springs, then its force sum. This is most of the step's work, so it comes
// in two builds with the same results bit for bit: the plain statement in
// spring_passes.cpp, node by node and region by region, and beside it the
// vector build for processors with AVX2, which evaluates eight nodes side by
// side. Both leave the shared counters as the plain region passes do; the
// corners, which come last, are left to accumulateSpringForces.

#include "cloth/grid_regions.h"

// The regions these passes cover, in pass order: the interior, then the
// columns 0 and gridLast and the rows 0 and gridLast.
inline constexpr GridRegion interiorAndEdges[5] = {
    interiorRegion, borderRegions[0], borderRegions[1], borderRegions[2], borderRegions[3],
};

// The plain build: springKernel's arithmetic, region by region.
void accumulateInteriorAndEdgesScalar();

// The vector build: only in a build with DRAPE_AVX2 on, and only to be
// called where the processor has AVX2.
void accumulateInteriorAndEdgesAvx2();

// The build this processor runs (cloth/pass_choice.cpp).
void accumulateInteriorAndEdges();
