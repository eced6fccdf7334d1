#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "cloth/grid_regions.h"
#include "cloth/rest_state.h"
#include "cloth/time_step.h"
#include "cloth_test_support.h"

namespace {

struct Offset {
    int row;
    int column;
    bool operator==(const Offset&) const = default;
};

// The neighbour offsets of node (r, c), in slot order, as the region passes see them.
std::vector<Offset> slotTable(const GridRegion& region) {
    std::vector<Offset> offsets;
    forEachNeighbour(region, [&offsets] { offsets.push_back({rowOffset, columnOffset}); });
    return offsets;
}

struct SlotCase {
    const char* kind;
    const GridRegion* region;
    std::vector<Offset> slots;
};

}  // namespace

TEST(RestState, SlotTablesOfEveryRegionKind) {
    const SlotCase cases[] = {
        {"interior", &interiorRegion, {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}}},
        {"column 0", &borderRegions[0], {{-1, 0}, {-1, 1}, {0, 1}, {1, 0}, {1, 1}}},
        {"column last", &borderRegions[1], {{-1, -1}, {-1, 0}, {0, -1}, {1, -1}, {1, 0}}},
        {"row 0", &borderRegions[2], {{0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}}},
        {"row last", &borderRegions[3], {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}}},
        {"corner (0, 0)", &borderRegions[4], {{0, 1}, {1, 0}, {1, 1}}},
        {"corner (last, 0)", &borderRegions[5], {{-1, 0}, {-1, 1}, {0, 1}}},
        {"corner (0, last)", &borderRegions[6], {{0, -1}, {1, -1}, {1, 0}}},
        {"corner (last, last)", &borderRegions[7], {{-1, -1}, {-1, 0}, {0, -1}}},
    };
    for (const SlotCase& c : cases) EXPECT_EQ(slotTable(*c.region), c.slots) << c.kind;
}

TEST(RestState, RegionsCoverEveryNodeOnce) {
    int visits[gridSize][gridSize] = {};
    forEachNodeRowsOuter(interiorRegion, [&visits] { ++visits[row][column]; });
    for (const GridRegion& region : borderRegions) forEachNodeRowsOuter(region, [&visits] { ++visits[row][column]; });
    for (int r = 0; r < gridSize; ++r) {
        for (int c = 0; c < gridSize; ++c) EXPECT_EQ(visits[r][c], 1) << r << ", " << c;
    }
}

TEST(RestState, SheetLiesFlatAndStillWithSpringsAtRest) {
    layClothAtRest();

    EXPECT_EQ(spacing, 0.2f);
    EXPECT_EQ(stiffness, 0.6f);
    EXPECT_EQ(damping, 0.991f);
    EXPECT_EQ(gravity.y, static_cast<float>(0.2f * -0.3 / 45));
    EXPECT_FLOAT_EQ(gravity.y, -0.0013333333f);

    EXPECT_FLOAT_EQ(clothGrid[0][0].position.x, -4.4f);
    EXPECT_FLOAT_EQ(clothGrid[gridLast][0].position.x, 4.6f);
    EXPECT_EQ(clothGrid[0][0].position.z, -13.5f);
    EXPECT_EQ(clothGrid[0][gridLast].position.z, -4.5f);
    for (int r = 0; r < gridSize; ++r) {
        for (int c = 0; c < gridSize; ++c) {
            const ClothNode& node = clothGrid[r][c];
            ASSERT_EQ(node.position.y, 4.5f);
            ASSERT_TRUE(sameBits(node.velocity, {0, 0, 0}));
            ASSERT_TRUE(sameBits(node.springForceSum, {0, 0, 0}));
            // nextGrid gets the record before the rest lengths are measured.
            ASSERT_TRUE(sameBits(node.position, nextGrid[r][c].position));
            ASSERT_TRUE(sameBits(node.velocity, nextGrid[r][c].velocity));
        }
    }

    // Orthogonal springs measure spacing and diagonal ones spacing * sqrt 2,
    // up to the rounding of the float positions.
    const ClothNode& corner = clothGrid[0][0];  // slots (0,+1), (+1,0), (+1,+1)
    EXPECT_NEAR(corner.restLength[0], 0.2, 1e-6);
    EXPECT_NEAR(corner.restLength[1], 0.2, 1e-6);
    EXPECT_NEAR(corner.restLength[2], 0.28284271, 1e-6);
    const ClothNode& interior = clothGrid[20][20];
    for (int k : {0, 2, 5, 7}) EXPECT_NEAR(interior.restLength[k], 0.28284271, 1e-6) << k;
    for (int k : {1, 3, 4, 6}) EXPECT_NEAR(interior.restLength[k], 0.2, 1e-6) << k;
    EXPECT_EQ(std::memcmp(interior.currentLength, interior.restLength, sizeof interior.restLength), 0);

    // The last pass is corner (gridLast, gridLast); the node keys read column.
    EXPECT_EQ(row, gridLast);
    EXPECT_EQ(column, gridLast);
}

TEST(RestState, ResetTwiceEqualsResetOnce) {
    layClothAtRest();
    for (int frame = 0; frame < 50; ++frame) stepCloth();
    layClothAtRest();
    std::vector<ClothNode> once(&clothGrid[0][0], &clothGrid[0][0] + gridSize * gridSize);
    layClothAtRest();
    EXPECT_EQ(std::memcmp(once.data(), clothGrid, sizeof clothGrid), 0);
}
