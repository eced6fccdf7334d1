// The neighbour slots and the region passes that lay every program out and
// step it; each program's rest layout against its own values is in
// tests/variants/program_cloth_test.cpp.

#include <gtest/gtest.h>

#include <vector>

#include "cloth/grid_regions.h"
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
        // clang-format off
        {"interior", &interiorRegion, {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}}},
        {"column 0", &borderRegions[0], {{-1, 0}, {-1, 1}, {0, 1}, {1, 0}, {1, 1}}},
        {"column last", &borderRegions[1], {{-1, -1}, {-1, 0}, {0, -1}, {1, -1}, {1, 0}}},
        {"row 0", &borderRegions[2], {{0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}}},
        {"row last", &borderRegions[3], {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}}},
        {"corner (0, 0)", &borderRegions[4], {{0, 1}, {1, 0}, {1, 1}}},
        {"corner (last, 0)", &borderRegions[5], {{-1, 0}, {-1, 1}, {0, 1}}},
        {"corner (0, last)", &borderRegions[6], {{0, -1}, {1, -1}, {1, 0}}},
        {"corner (last, last)", &borderRegions[7], {{-1, -1}, {-1, 0}, {0, -1}}},
        // clang-format on
    };
    for (const SlotCase& c : cases) EXPECT_EQ(slotTable(*c.region), c.slots) << c.kind;
}

TEST(RestState, RegionsCoverEveryNodeOnce) {
    int visits[gridSize][gridSize] = {};
    forEachNodeRowsOuter(interiorRegion, [&visits] { ++visits[row][column]; });
    for (const GridRegion& region : borderRegions)
        forEachNodeRowsOuter(region, [&visits] { ++visits[row][column]; });
    for (int r = 0; r < gridSize; ++r) {
        for (int c = 0; c < gridSize; ++c) EXPECT_EQ(visits[r][c], 1) << r << ", " << c;
    }
}
