#include <gtest/gtest.h>

#include "cloth/cloth_state.h"

// The grids hold whole records back to back, row-major: index gridSize is the
// first node of the second row.
TEST(ClothGrid, FlatIndexIsRowMajor) {
    EXPECT_EQ(&clothNodeAt(gridSize), &clothGrid[1][0]);
    EXPECT_EQ(&clothNodeAt(gridLast), &clothGrid[0][gridLast]);
    EXPECT_EQ(&clothNodeAt(gridSize * gridSize - 1), &clothGrid[gridLast][gridLast]);
    EXPECT_EQ(sizeof(clothGrid), sizeof(ClothNode) * gridSize * gridSize);
}
