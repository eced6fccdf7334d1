#pragma once
// drapeA's phase 3 (integrateNodes) in its two builds, with the same results
// bit for bit: a scalar one, and one for processors with AVX2 that steps
// eight nodes of a row side by side. integrateNodes runs the one this
// processor can.

void integrateNodesScalar();

// Only to be called where the processor has AVX2.
void integrateNodesAvx2();
