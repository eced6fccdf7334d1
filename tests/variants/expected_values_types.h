#pragma once
// The shapes of each program's table of expected values
// (tests/variants/<program>/expected_values.h). The values in those tables
// are written down as literals from what the program must do, never taken
// from the code under test; the tests compiled for a program check its code
// against its table.

#include "cloth/cloth_node.h"

// A node, and where it is expected to be.
struct NodeAt {
    int row;
    int column;
    ClothVector position;
};

// What phase 3 does with a node that starts a step still, with no spring
// force: a free step under gravity alone (and a random push), its velocity
// reversed (drapeA's ball and table: still, so it stays where it is with
// -0 for a velocity), or nothing at all, its nextGrid record left as it was
// (drapeB's sphere, drapeC's floor).
enum class Phase3Outcome { steps, bounces, freezes };

// A node placed at `position`, in both grids, on one side of an obstacle's
// bound; the program's ball, where it has one, at its table's boundBall.
struct BoundCase {
    const char* name;
    ClothVector position;
    Phase3Outcome outcome;
};
