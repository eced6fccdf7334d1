#pragma once
// Which build of a pass runs. The passes that most of a step's time goes
// into come in two builds with the same results bit for bit: a plain one,
// which states the physics, and a vector one for processors with AVX2 that
// works on eight nodes at once. The vector builds are compiled in where the
// build option DRAPE_AVX2 is on (the default on x86-64); pass_choice.cpp is
// the one place that chooses between them.

// True where the vector builds are compiled in and this processor has AVX2:
// accumulateInteriorAndEdges and integrateNodes then run their vector
// builds, where the program has one.
bool vectorBuildsRun();
