// The ball keys of the programs with a ball, compiled against each
// program's grid and table of expected values: each key moves the ball (or,
// G, its node) by the program's own step, from a ball away from the origin,
// and T puts the ball at the program's own place.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cloth/ball.h"
#include "cloth/cloth_state.h"
#include "cloth/rest_state.h"
#include "expected_values.h"
#include "shell/control_state.h"
#include "shell/scene_object_keys.h"
#include "tests/cloth/cloth_test_support.h"

namespace {

// A place where adding the step rounds, on every axis.
constexpr ClothVector ballStart = {1.5f, -0.75f, -3.25f};

class BallKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        layClothAtRest();
        ballPosition = ballStart;
        std::fill(std::begin(keyDown), std::end(keyDown), false);
    }
    void TearDown() override {
        ballPosition = {0, 0, 0};
        std::fill(std::begin(keyDown), std::end(keyDown), false);
    }
};

TEST_F(BallKeysTest, EachKeyMovesTheBallByTheProgramsStep) {
    const float s = expected::keyStep;
    const ClothVector b = ballStart;
    struct Case {
        int key;
        ClothVector ball;
    };
    const Case cases[] = {
        {'I', {b.x, b.y, b.z + s}},         {'L', {b.x + s, b.y, b.z}}, {'J', {b.x - s, b.y, b.z}},
        {'K', {b.x, b.y, b.z - s}},         {'O', {b.x, b.y - s, b.z}}, {'P', {b.x, b.y + s, b.z}},
        {'T', expected::resetBallPosition},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string("key ") + static_cast<char>(test.key));
        layClothAtRest();
        const NodeRecords cloth = recordsOf(clothGrid);
        ballPosition = ballStart;
        keyDown[test.key] = true;
        applySceneObjectKeys();
        keyDown[test.key] = false;
        EXPECT_TRUE(sameBits(ballPosition, test.ball));
        EXPECT_TRUE(sameGridAs("clothGrid", clothGrid, cloth)) << "a ball key moved the cloth";
    }
}

// G lowers the node at flat index `column`: node (1, 0) after a frame, node
// (0, gridLast) after a reset with no frame since.
TEST_F(BallKeysTest, GLowersTheCounterNodeByTheProgramsStep) {
    struct Case {
        const char* when;
        int counter;
        int row;
        int column;
    };
    const Case cases[] = {
        {"after a frame", expected::gridSize, 1, 0},
        {"after a reset", expected::gridSize - 1, 0, expected::gridSize - 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.when);
        layClothAtRest();
        clothGrid[test.row][test.column].position.y = 0.75f;
        NodeRecords wanted = recordsOf(clothGrid);
        wanted[test.row * gridSize + test.column].position.y = 0.75f - expected::keyStep;
        column = test.counter;
        keyDown['G'] = true;
        applySceneObjectKeys();
        keyDown['G'] = false;
        EXPECT_TRUE(sameGridAs("clothGrid", clothGrid, wanted));
        EXPECT_TRUE(sameBits(ballPosition, ballStart));
    }
}

}  // namespace
