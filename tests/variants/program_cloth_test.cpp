// Each program's cloth against its table of expected values: the parameters
// as the step uses them, the rest layout, the first step from rest, the
// pinned nodes, long runs, the reset, and both sides of every obstacle
// bound in every build of phase 3. Written once and compiled for every
// program; the expectations are that program's (expected_values.h).

#include <cstring>
#include <string>
#include <vector>

#include "cloth/pass_choice.h"
#include "cloth_fixture.h"

namespace {

// The table's own numbers agree: the first step's velocity is gravity over
// the mass, damped, each in the precision the step uses (a float mass
// divides in float, a double one in double).
static_assert(static_cast<float>(static_cast<float>(0.0f +
                                                    expected::gravity.y / expected::nodeMass) *
                                 expected::damping) == expected::firstStepVelocity.y);

using ProgramCloth = ClothTest;

const NodeAt& restNodeAt(int r, int c) {
    for (const NodeAt& node : expected::restNodes) {
        if (node.row == r && node.column == c) return node;
    }
    ADD_FAILURE() << "node (" << r << ", " << c << ") is not in the table";
    return expected::restNodes[0];
}

// Every step below starts from a seeded generator, so a random push is the
// table's.
void stepAsTheTableSays() {
    seedNextDraw(expected::randomDraw);
    stepCloth();
}

TEST_F(ProgramCloth, ParametersAsTheStepUsesThem) {
    EXPECT_EQ(gridSize, expected::gridSize);
    EXPECT_TRUE(sameBits(spacing, expected::spacing));
    EXPECT_TRUE(sameBits(stiffness, expected::stiffness));
    EXPECT_TRUE(sameBits(damping, expected::damping));
    EXPECT_TRUE(sameBits(gravity, expected::gravity));
    EXPECT_EQ(heightOffset, expected::heightOffset);
    // In this order: pinnedNodeSave[i] holds pin i.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(pinnedNodes[i].row, expected::pinnedNodes[i].row) << "pin " << i;
        EXPECT_EQ(pinnedNodes[i].column, expected::pinnedNodes[i].column) << "pin " << i;
    }
}

TEST_F(ProgramCloth, RestLayout) {
    for (const NodeAt& node : expected::restNodes) {
        EXPECT_TRUE(sameBits(clothGrid[node.row][node.column].position, node.position))
            << "node (" << node.row << ", " << node.column << ")";
    }
    // A regular grid: x follows the row alone, y and z the column alone;
    // still, with no force, and copied into nextGrid.
    for (int r = 0; r < gridSize; ++r) {
        for (int c = 0; c < gridSize; ++c) {
            SCOPED_TRACE(::testing::Message() << "node (" << r << ", " << c << ")");
            const ClothNode& node = clothGrid[r][c];
            ASSERT_TRUE(sameBits(node.position.x, clothGrid[r][0].position.x));
            ASSERT_TRUE(sameBits(node.position.y, clothGrid[0][c].position.y));
            ASSERT_TRUE(sameBits(node.position.z, clothGrid[0][c].position.z));
            ASSERT_TRUE(sameBits(node.velocity, {0, 0, 0}));
            ASSERT_TRUE(sameBits(node.springForceSum, {0, 0, 0}));
            ASSERT_TRUE(sameBits(nextGrid[r][c].position, node.position));
            ASSERT_TRUE(sameBits(nextGrid[r][c].velocity, node.velocity));
            ASSERT_TRUE(sameBits(nextGrid[r][c].springForceSum, node.springForceSum));
            for (int k = 0; k < maxSlots; ++k)
                ASSERT_TRUE(sameBits(node.currentLength[k], node.restLength[k])) << k;
        }
    }
    // Orthogonal springs measure the spacing, diagonal ones spacing * sqrt 2,
    // up to the rounding of the float positions. Corner (0, 0) has slots
    // (0,+1), (+1,0), (+1,+1); an interior node its diagonals in 0, 2, 5, 7.
    const ClothNode& corner = clothGrid[0][0];
    EXPECT_NEAR(corner.restLength[0], 0.2, 1e-6);
    EXPECT_NEAR(corner.restLength[1], 0.2, 1e-6);
    EXPECT_NEAR(corner.restLength[2], 0.28284271, 1e-6);
    const ClothNode& interior = clothGrid[gridSize / 2][gridSize / 3];
    for (int k : {0, 2, 5, 7}) EXPECT_NEAR(interior.restLength[k], 0.28284271, 1e-6) << k;
    for (int k : {1, 3, 4, 6}) EXPECT_NEAR(interior.restLength[k], 0.2, 1e-6) << k;
    // The last pass is corner (gridLast, gridLast); the node keys read column.
    EXPECT_EQ(row, expected::gridSize - 1);
    EXPECT_EQ(column, expected::gridSize - 1);
}

// Every spring at its rest length: every free node moves by gravity alone
// (and a random push), and the pinned ones are held.
TEST_F(ProgramCloth, FirstStepFromRest) {
    const NodeRecords rest = recordsOf(clothGrid);
    stepAsTheTableSays();
    for (const NodeAt& pin : expected::pinnedNodes) {
        const ClothNode& node = clothGrid[pin.row][pin.column];
        EXPECT_TRUE(sameBits(node.position, pin.position))
            << "pin (" << pin.row << ", " << pin.column << ")";
        EXPECT_TRUE(sameBits(node.velocity, {0, 0, 0}))
            << "pin (" << pin.row << ", " << pin.column << ")";
    }
    for (int r = 0; r < gridSize; ++r) {
        for (int c = 0; c < gridSize; ++c) {
            if (isPinned(r, c)) continue;
            SCOPED_TRACE(::testing::Message() << "node (" << r << ", " << c << ")");
            const ClothNode& before = rest[r * gridSize + c];
            const ClothNode& after = clothGrid[r][c];
            if (expected::stillAtFirstStep(r, c)) {
                ASSERT_TRUE(sameBits(after.position, before.position));
                ASSERT_TRUE(sameBits(after.velocity, before.velocity));
                continue;
            }
            const ClothVector v = expected::firstStepVelocity;
            ASSERT_TRUE(sameBits(after.velocity, v));
            ASSERT_TRUE(sameBits(after.position, {before.position.x + v.x, before.position.y + v.y,
                                                  before.position.z + v.z}));
            ASSERT_TRUE(sameBits(after.springForceSum, {0, 0, 0}));
        }
    }
    EXPECT_EQ(row, expected::gridSize);
    EXPECT_EQ(column, expected::gridSize);
}

// Without pinning the pinned nodes fall like the others from the first step.
TEST_F(ProgramCloth, WithoutPinningThePinnedNodesMoveLikeTheRest) {
    pinEnabled = false;
    stepAsTheTableSays();
    for (const NodeAt& pin : expected::pinnedNodes) {
        const NodeAt& rest = restNodeAt(pin.row, pin.column);
        const ClothVector v = expected::firstStepVelocity;
        const ClothNode& node = clothGrid[pin.row][pin.column];
        EXPECT_TRUE(sameBits(node.velocity, v)) << "pin (" << pin.row << ", " << pin.column << ")";
        EXPECT_TRUE(sameBits(node.position,
                             {rest.position.x + v.x, rest.position.y + v.y, rest.position.z + v.z}))
            << "pin (" << pin.row << ", " << pin.column << ")";
    }
}

// While pinning is on, each pinned node ends every frame as it began the
// first: at the table's held place (a program that holds its pins at
// another depth than their rest puts them there), with its velocity. Off,
// they move; on again, they are held from where they are, with the
// velocity they have then.
TEST_F(ProgramCloth, PinnedNodesHeldBitForBitAndAcrossToggles) {
    seedNextDraw(expected::randomDraw);
    for (int frame = 0; frame < 300; ++frame) {
        stepCloth();
        for (const NodeAt& pin : expected::pinnedNodes) {
            const ClothNode& node = clothGrid[pin.row][pin.column];
            ASSERT_TRUE(sameBits(node.position, pin.position))
                << "pin (" << pin.row << ", " << pin.column << ") at frame " << frame;
            ASSERT_TRUE(sameBits(node.velocity, {0, 0, 0}))
                << "pin (" << pin.row << ", " << pin.column << ") at frame " << frame;
        }
    }

    pinEnabled = false;
    stepFrames(20);
    for (const NodeAt& pin : expected::pinnedNodes) {
        EXPECT_FALSE(sameBits(clothGrid[pin.row][pin.column].position, pin.position))
            << "pin (" << pin.row << ", " << pin.column << ") stayed with pinning off";
    }

    pinEnabled = true;
    ClothNode atToggle[2];
    for (int i = 0; i < 2; ++i)
        atToggle[i] = clothGrid[expected::pinnedNodes[i].row][expected::pinnedNodes[i].column];
    for (int frame = 0; frame < 100; ++frame) {
        stepCloth();
        for (int i = 0; i < 2; ++i) {
            const NodeAt& pin = expected::pinnedNodes[i];
            const bool heldAtAnotherDepth =
                pin.position.z != restNodeAt(pin.row, pin.column).position.z;
            const ClothVector held = {atToggle[i].position.x, atToggle[i].position.y,
                                      heldAtAnotherDepth ? pin.position.z : atToggle[i].position.z};
            const ClothNode& node = clothGrid[pin.row][pin.column];
            ASSERT_TRUE(sameBits(node.position, held))
                << "pin " << i << " at frame " << frame << " after the toggle";
            ASSERT_TRUE(sameBits(node.velocity, atToggle[i].velocity))
                << "pin " << i << " at frame " << frame << " after the toggle";
        }
    }
}

// Pinned and then free, every frame checked.
TEST_F(ProgramCloth, LongRunStaysFinite) {
    std::srand(13);
    for (int frame = 0; frame < 3000; ++frame) {
        if (frame == 2000) pinEnabled = false;
        stepCloth();
        ASSERT_TRUE(clothIsFinite()) << "frame " << frame;
    }
}

// What a reset defines: every node's position, velocity and force sum in
// both grids, and the rest and current lengths. The other fields (the
// springs' last evaluation, the net force) are recomputed before they are
// read, and a reset leaves them.
NodeRecords resetState(const ClothNode (&grid)[gridSize][gridSize], bool withLengths) {
    NodeRecords records = recordsOf(grid);
    for (ClothNode& node : records) {
        std::memset(node.springForce, 0, sizeof node.springForce);
        std::memset(node.springDirection, 0, sizeof node.springDirection);
        std::memset(node.compression, 0, sizeof node.compression);
        node.netForce = {0, 0, 0};
        if (!withLengths) {
            std::memset(node.restLength, 0, sizeof node.restLength);
            std::memset(node.currentLength, 0, sizeof node.currentLength);
        }
    }
    return records;
}

// A reset after a run, pins toggled and a node dragged, leaves the cloth as
// a reset of a program just started (its grids all zero), and the next
// frame from each is the same.
TEST_F(ProgramCloth, ResetAfterARunEqualsResetOfZeroedGrids) {
    std::memset(clothGrid, 0, sizeof clothGrid);
    std::memset(nextGrid, 0, sizeof nextGrid);
    std::memset(pinnedNodeSave, 0, sizeof pinnedNodeSave);
    layClothAtRest();
    const NodeRecords freshCloth = resetState(clothGrid, true),
                      freshNext = resetState(nextGrid, false);
    seedNextDraw(expected::randomDraw);
    stepCloth();
    const NodeRecords freshStepCloth = resetState(clothGrid, false),
                      freshStepNext = resetState(nextGrid, false);

    std::srand(21);
    stepFrames(150);
    pinEnabled = false;
    stepFrames(40);
    pinEnabled = true;
    clothGrid[1][0].position.y -= 0.5f;
    stepFrames(30);
    layClothAtRest();
    EXPECT_TRUE(sameNodes("clothGrid", resetState(clothGrid, true).data(), freshCloth.data(),
                          gridSize * gridSize));
    EXPECT_TRUE(sameNodes("nextGrid", resetState(nextGrid, false).data(), freshNext.data(),
                          gridSize * gridSize));
    seedNextDraw(expected::randomDraw);
    stepCloth();
    EXPECT_TRUE(sameNodes("clothGrid after a step", resetState(clothGrid, false).data(),
                          freshStepCloth.data(), gridSize * gridSize));
    EXPECT_TRUE(sameNodes("nextGrid after a step", resetState(nextGrid, false).data(),
                          freshStepNext.data(), gridSize * gridSize));
}

// Phase 3 in each of its builds: the plain one always; the vector one where
// the program has one (DRAPE_AVX2_PHASE3) and this processor runs it.
struct Phase3Build {
    const char* name;
    void (*run)();
};

std::vector<Phase3Build> phase3Builds() {
    std::vector<Phase3Build> builds = {{"plain build", integrateNodesScalar}};
#ifdef DRAPE_AVX2_PHASE3
    if (vectorBuildsRun()) builds.push_back({"vector build", integrateNodesAvx2});
#endif
    return builds;
}

const char* outcomeName(Phase3Outcome outcome) {
    switch (outcome) {
    case Phase3Outcome::steps: return "steps";
    case Phase3Outcome::bounces: return "bounces";
    case Phase3Outcome::freezes: return "freezes";
    }
    return "?";
}

// Every case of the table at once, each on its own node from (1, 1) on, in
// both grids, still and with no spring force; its netForce holds a value
// that only a step would overwrite.
TEST_F(ProgramCloth, EveryObstacleBoundFromBothSides) {
    constexpr int caseCount = sizeof expected::boundCases / sizeof expected::boundCases[0];
    constexpr int firstIndex = expected::gridSize + 1;
    static_assert(firstIndex + caseCount <= expected::gridSize * expected::gridSize);
    const ClothVector untouchedNetForce = {7, 8, 9};
    for (const Phase3Build& build : phase3Builds()) {
        SCOPED_TRACE(build.name);
        layClothAtRest();
        placeBall(expected::boundBall);
        for (int i = 0; i < caseCount; ++i) {
            ClothNode& node = clothNodeAt(firstIndex + i);
            node.position = expected::boundCases[i].position;
            node.velocity = {0, 0, 0};
            node.springForceSum = {0, 0, 0};
            node.netForce = untouchedNetForce;
            (&nextGrid[0][0])[firstIndex + i] = node;
        }
        const NodeRecords nextBefore = recordsOf(nextGrid);
        seedNextDraw(expected::randomDraw);
        build.run();
        for (int i = 0; i < caseCount; ++i) {
            const BoundCase& test = expected::boundCases[i];
            SCOPED_TRACE(::testing::Message() << test.name << ": " << outcomeName(test.outcome));
            const ClothNode& next = (&nextGrid[0][0])[firstIndex + i];
            const ClothVector p = test.position;
            switch (test.outcome) {
            case Phase3Outcome::steps: {
                const ClothVector v = expected::firstStepVelocity;
                EXPECT_TRUE(sameBits(next.velocity, v));
                EXPECT_TRUE(sameBits(next.position, {p.x + v.x, p.y + v.y, p.z + v.z}));
                break;
            }
            case Phase3Outcome::bounces:
                // -1 times a still node's velocity; no force acted.
                EXPECT_TRUE(sameBits(next.velocity, {-0.0f, -0.0f, -0.0f}));
                EXPECT_TRUE(sameBits(next.position, p));
                EXPECT_TRUE(sameBits(next.netForce, untouchedNetForce));
                break;
            case Phase3Outcome::freezes:
                EXPECT_TRUE(sameBits(next, nextBefore[firstIndex + i]));
                break;
            }
        }
    }
    placeBall({0, 0, 0});
}

}  // namespace
