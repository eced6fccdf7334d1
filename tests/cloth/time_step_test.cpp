// The shared phases of the step on drapeA's grid: what every program's step
// does whatever its parameters. Each program's first step, pins, long runs
// and reset against its own values are in tests/variants/program_cloth_test.cpp.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "cloth/ball.h"
#include "cloth/rest_state.h"
#include "cloth/time_step.h"
#include "cloth_test_support.h"

namespace {

class TimeStep : public ::testing::Test {
protected:
    void SetUp() override {
        pinEnabled = true;
        ballPosition = {0, 0, 0};
        layClothAtRest();
    }
    void TearDown() override {
        pinEnabled = true;
        ballPosition = {0, 0, 0};
    }
};

}  // namespace

// Edge nodes use five slots and corners three; whatever the unused slots
// hold never reaches the force sum.
TEST_F(TimeStep, UnusedSlotsNeverContribute) {
    for (int frame = 0; frame < 30; ++frame) stepCloth();
    ClothNode saved[gridSize][gridSize];
    std::memcpy(saved, clothGrid, sizeof clothGrid);

    stepCloth();
    std::vector<ClothNode> clean(&clothGrid[0][0], &clothGrid[0][0] + gridSize * gridSize);

    std::memcpy(clothGrid, saved, sizeof clothGrid);
    for (int i = 0; i < gridSize; ++i) {
        for (ClothNode* node : {&clothGrid[0][i], &clothGrid[gridLast][i], &clothGrid[i][0],
                                &clothGrid[i][gridLast]}) {
            const bool corner =
                (node == &clothGrid[0][0] || node == &clothGrid[0][gridLast] ||
                 node == &clothGrid[gridLast][0] || node == &clothGrid[gridLast][gridLast]);
            for (int k = corner ? 3 : 5; k < maxSlots; ++k)
                node->springForce[k] = {1e6f, -1e6f, 1e6f};
        }
    }
    stepCloth();
    for (int r = 0; r < gridSize; ++r) {
        for (int c = 0; c < gridSize; ++c) {
            ASSERT_TRUE(sameBits(clothGrid[r][c].position, clean[r * gridSize + c].position))
                << r << ", " << c;
            ASSERT_TRUE(sameBits(clothGrid[r][c].velocity, clean[r * gridSize + c].velocity))
                << r << ", " << c;
        }
    }
}

// A long run with the ball swept through the sheet and the sheet landing on
// the table stays finite, and so does a sheet crumpled onto one point.
TEST_F(TimeStep, LongRunsStayFinite) {
    for (int frame = 0; frame < 3000; ++frame) {
        ballPosition = {static_cast<float>(frame % 200) * 0.03f - 3.0f, 2.0f, -9.0f};
        stepCloth();
        ASSERT_TRUE(clothIsFinite()) << frame;
    }
    layClothAtRest();
    for (auto& gridRow : clothGrid) {
        for (ClothNode& node : gridRow) node.position = {0.5f, 1.0f, -9.0f};
    }
    for (int frame = 0; frame < 200; ++frame) {
        stepCloth();
        ASSERT_TRUE(clothIsFinite()) << frame;
    }
}
