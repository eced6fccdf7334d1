#pragma once
// The state the step benchmarks start from.

#include "cloth/rest_state.h"
#include "cloth/time_step.h"

// Frames the sheet falls before it is measured: long enough to reach the
// obstacles (ball, table, sphere, floor) and stretch its springs.
inline constexpr int framesBeforeMeasuring = 400;

inline void layFallenSheet() {
    layClothAtRest();
    for (int frame = 0; frame < framesBeforeMeasuring; ++frame) stepCloth();
}
