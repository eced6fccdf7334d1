// The node keys of the programs without a ball, compiled against each
// program's grid: which node each key moves for each value of the column
// counter, the pin switch that gates I, J, K and L, and that no counter
// value reaches past the grid.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cloth/cloth_state.h"
#include "cloth/rest_state.h"
#include "expected_values.h"
#include "shell/control_state.h"
#include "shell/scene_object_keys.h"
#include "tests/cloth/cloth_test_support.h"

namespace {

struct Move {
    int row;
    int column;
    float dx;
    float dy;
};

struct KeyCase {
    std::string name;
    int key;
    bool pins;
    int counter;              // the column counter as the last grid loop left it
    std::vector<Move> moves;  // empty: nothing anywhere changes
};

// Both grids and the spares, as one block: a key must change clothGrid only.
struct Snapshot {
    std::vector<ClothNode> cloth, next, spares;
};

Snapshot snapshot() {
    return {{&clothGrid[0][0], &clothGrid[0][0] + gridSize * gridSize},
            {&nextGrid[0][0], &nextGrid[0][0] + gridSize * gridSize},
            {pinnedNodeSave, pinnedNodeSave + 2}};
}

class NodeKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        layClothAtRest();
        // Give the spares and nextGrid something to lose.
        pinnedNodeSave[0] = clothGrid[1][1];
        pinnedNodeSave[1] = clothGrid[2][2];
        std::fill(std::begin(keyDown), std::end(keyDown), false);
    }
    void TearDown() override {
        pinEnabled = true;
        std::fill(std::begin(keyDown), std::end(keyDown), false);
    }
};

// The program's own step, from its table of expected values.
TEST_F(NodeKeysTest, StepIsTheProgramsOwn) {
    layClothAtRest();
    column = gridSize;
    keyDown['T'] = true;
    // From 0, so the move is the step itself, unrounded by the position.
    clothGrid[1][0].position.y = 0;
    applySceneObjectKeys();
    EXPECT_TRUE(sameBits(clothGrid[1][0].position.y, expected::keyStep));
}

TEST_F(NodeKeysTest, EachKeyMovesItsNode) {
    const float s = expected::keyStep;
    const int afterFrame = gridSize;  // what every drawn frame leaves
    const int afterReset = gridLast;  // what initScene leaves
    const KeyCase cases[] = {
        {"I lifts the last row's last node", 'I', true, afterFrame, {{gridLast, gridLast, 0, s}}},
        {"L", 'L', true, afterFrame, {{gridLast, gridLast, s, 0}}},
        {"J", 'J', true, afterFrame, {{gridLast, gridLast, -s, 0}}},
        {"K", 'K', true, afterFrame, {{gridLast, gridLast, 0, -s}}},
        {"I after a reset", 'I', true, afterReset, {{gridLast, gridLast, 0, s}}},
        {"I at a mid counter", 'I', true, 3, {{gridLast, 3, 0, s}}},
        {"I without pins", 'I', false, afterFrame, {}},
        {"L without pins", 'L', false, afterFrame, {}},
        {"J without pins", 'J', false, afterFrame, {}},
        {"K without pins", 'K', false, afterFrame, {}},
        {"T lifts node (1, 0) after a frame", 'T', true, afterFrame, {{1, 0, 0, s}}},
        {"H", 'H', true, afterFrame, {{1, 0, s, 0}}},
        {"F", 'F', true, afterFrame, {{1, 0, -s, 0}}},
        {"G", 'G', true, afterFrame, {{1, 0, 0, -s}}},
        {"T without pins", 'T', false, afterFrame, {{1, 0, 0, s}}},
        {"G without pins", 'G', false, afterFrame, {{1, 0, 0, -s}}},
        {"T after a reset moves (0, gridLast)", 'T', true, afterReset, {{0, gridLast, 0, s}}},
        {"O does nothing", 'O', true, afterFrame, {}},
        {"P does nothing", 'P', true, afterFrame, {}},
    };
    for (const KeyCase& test : cases) {
        SCOPED_TRACE(test.name);
        layClothAtRest();
        pinEnabled = test.pins;
        column = test.counter;
        const Snapshot before = snapshot();
        keyDown[test.key] = true;
        applySceneObjectKeys();
        keyDown[test.key] = false;

        EXPECT_EQ(column, test.counter) << "the keys only read the counter";
        const Snapshot after = snapshot();
        ASSERT_TRUE(
            sameNodes("nextGrid", after.next.data(), before.next.data(), gridSize * gridSize));
        ASSERT_TRUE(sameNodes("pinnedNodeSave", after.spares.data(), before.spares.data(), 2));
        for (int r = 0; r < gridSize; ++r) {
            for (int c = 0; c < gridSize; ++c) {
                ClothNode wanted = before.cloth[r * gridSize + c];
                for (const Move& move : test.moves) {
                    if (move.row == r && move.column == c) {
                        wanted.position.x += move.dx;
                        wanted.position.y += move.dy;
                    }
                }
                ASSERT_TRUE(sameBits(clothGrid[r][c], wanted)) << "node (" << r << ", " << c << ")";
            }
        }
    }
}

// One pass applies every held key, each on its own test, I to L then T to G.
TEST_F(NodeKeysTest, HeldTogetherTheyAdd) {
    const float s = expected::keyStep;
    column = gridSize;
    const ClothVector last = clothGrid[gridLast][gridLast].position;
    const ClothVector first = clothGrid[1][0].position;
    for (int key : {'I', 'L', 'T', 'H'}) keyDown[key] = true;
    applySceneObjectKeys();
    EXPECT_EQ(clothGrid[gridLast][gridLast].position.y, last.y + s);
    EXPECT_EQ(clothGrid[gridLast][gridLast].position.x, last.x + s);
    EXPECT_EQ(clothGrid[1][0].position.y, first.y + s);
    EXPECT_EQ(clothGrid[1][0].position.x, first.x + s);
}

// Whatever the counter holds, every key lands on a node of the grid: run
// under the address sanitizer, a write past clothGrid is a failure here.
TEST_F(NodeKeysTest, NoCounterValueReachesPastTheGrid) {
    const int counters[] = {-1000,
                            -1,
                            0,
                            gridLast,
                            gridSize,
                            gridSize + 1,
                            gridSize * gridSize - 1,
                            gridSize * gridSize,
                            1 << 30};
    for (const int counter : counters) {
        SCOPED_TRACE(counter);
        layClothAtRest();
        column = counter;
        const Snapshot before = snapshot();
        for (int key : {'I', 'L', 'T', 'H'}) keyDown[key] = true;
        applySceneObjectKeys();
        std::fill(std::begin(keyDown), std::end(keyDown), false);
        const Snapshot after = snapshot();
        EXPECT_TRUE(
            sameNodes("nextGrid", after.next.data(), before.next.data(), gridSize * gridSize));
        EXPECT_TRUE(sameNodes("pinnedNodeSave", after.spares.data(), before.spares.data(), 2));
        int moved = 0;
        for (int i = 0; i < gridSize * gridSize; ++i)
            moved += !sameBits((&clothGrid[0][0])[i], before.cloth[i]);
        EXPECT_GE(moved, 1);
        EXPECT_LE(moved, 2);
    }
}

}  // namespace
