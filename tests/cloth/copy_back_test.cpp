// The copy-back copies only positions (and clears the force sums): phase 3
// leaves the grids differing in nothing else, in both its builds and in
// every program, frozen nodes included. Held here against copying the
// whole of nextGrid, frame after frame, with nodes moved between frames as
// the keys move them and the pins switched off and on.

#include <gtest/gtest.h>

#include "cloth/rest_state.h"
#include "cloth/time_step.h"
#include "tests/cloth/cloth_test_support.h"

namespace {

constexpr int middle = gridSize / 2;

// What a key does between frames: moves a node in clothGrid alone. The
// nodes the node keys move, a pinned node, and the middle of the sheet
// (frozen early in the programs that freeze).
void moveNodesAsKeysDo(int frame) {
    const float step = (frame / 7 % 2 == 0 ? 0.03f : -0.02f);
    for (const GridIndex& moved : {GridIndex{gridLast, middle}, GridIndex{1, 0}, pinnedNodes[0],
                                   GridIndex{middle, middle}, GridIndex{middle + 1, middle}}) {
        ClothVector& p = clothGrid[moved.row][moved.column].position;
        p.x += step;
        p.y -= step;
    }
}

void expectCopyBackCopiesWholeGrid(void (*phase3)(), const char* build) {
    pinEnabled = true;
    layClothAtRest();
    for (int frame = 0; frame < 800; ++frame) {
        if (frame % 7 == 3) moveNodesAsKeysDo(frame);
        if (frame % 150 == 149) pinEnabled = !pinEnabled;
        accumulateSpringForces();
        savePinnedNodes();
        phase3();
        NodeRecords wholeGridCopy = recordsOf(nextGrid);
        for (ClothNode& node : wholeGridCopy) node.springForceSum = {0, 0, 0};
        copyBackNextGrid();
        ASSERT_TRUE(sameGridAs("clothGrid", clothGrid, wholeGridCopy))
            << build << ", frame " << frame;
        restorePinnedNodes();
    }
    pinEnabled = true;
}

TEST(CopyBack, PlainPhase3LeavesOnlyPositionsToCopy) {
    expectCopyBackCopiesWholeGrid(integrateNodesScalar, "plain phase 3");
}

TEST(CopyBack, ChosenPhase3LeavesOnlyPositionsToCopy) {
    expectCopyBackCopiesWholeGrid(integrateNodes, "the phase 3 this processor runs");
}

}  // namespace
