#pragma once
// The interior pass of accumulateSpringForces: every interior node's eight
// springs, then its force sum, columns outer and rows inner. It is most of
// the step's work, so it comes in two builds with the same results bit for
// bit: a scalar one, and one for processors with AVX2 that evaluates a
// node's eight springs side by side.

// Scalar: springKernel's arithmetic, one slot after the other.
void accumulateInteriorSpringsScalar();

// AVX2: only to be called where the processor has AVX2.
void accumulateInteriorSpringsAvx2();

// The build this processor runs.
void accumulateInteriorSprings();
