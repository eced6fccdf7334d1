#pragma once
// The cloth's time step: five phases that renderFrame runs, in this order,
// between its drawing calls. One step is one frame; velocities are in scene
// units per frame.
//
//   1 accumulateSpringForces  every spring once, summed into springForceSum
//   2 savePinnedNodes         the pinned nodes as they begin the frame
//   3 integrateNodes          each program's own: obstacle rule and Euler
//                             step, every stepped node written into nextGrid
//                             and every other node given its nextGrid
//                             record back, so that the grids then differ
//                             in the positions alone
//   4 copyBackNextGrid        nextGrid into clothGrid (its positions are
//                             all that differ), force sums cleared
//   5 restorePinnedNodes      the pinned nodes put back
//
// Phases 2 and 5 read pinEnabled separately; the keys change it only between
// frames. After phases 3 and 4, row and column hold gridSize.

void accumulateSpringForces();
void savePinnedNodes();
void integrateNodes();
void copyBackNextGrid();
void restorePinnedNodes();

// Phase 3 is in the program's own directory (variants/<program>/), in one or
// two builds with the same results bit for bit: the plain one, and a vector
// build for processors with AVX2 where the program has one.
// integrateNodes runs the build this processor can (cloth/pass_choice.cpp).
void integrateNodesScalar();
// Only in a program built with its vector phase 3, and only to be called
// where the processor has AVX2.
void integrateNodesAvx2();

// All five phases back to back: the cloth state after one frame.
void stepCloth();
