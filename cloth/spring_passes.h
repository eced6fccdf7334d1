#pragma once
// Phase 1 over the interior and the four edges of the grid: every node's
// springs, then its force sum. This is most of the step's work, so it comes
// in two builds with the same results bit for bit: a scalar one, and one for
// processors with AVX2 that evaluates eight nodes side by side. Both leave
// the shared counters as the scalar region passes do; the corners, which
// come last, are left to accumulateSpringForces.

// Scalar: springKernel's arithmetic, node by node, region by region.
void accumulateInteriorAndEdgesScalar();

// AVX2: only to be called where the processor has AVX2.
void accumulateInteriorAndEdgesAvx2();

// The build this processor runs.
void accumulateInteriorAndEdges();
