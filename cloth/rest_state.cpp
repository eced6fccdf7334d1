/*
 * Lays the cloth at rest in three steps: the parameters, then every node at its rest position,
 * then each spring's rest length. The lengths are measured from the positions just written, so
 * layOutNodes must come before the region passes.
 */
#include "cloth/rest_state.h"

#include "cloth/cloth_state.h"
#include "cloth/grid_regions.h"
#include "cloth/spring_kernel.h"

namespace {

void setSimulationParameters() {
    spacing = spacingAtRest;
    stiffness = stiffnessAtRest;
    damping = dampingAtRest;
    // Gravity is proportional to spacing and divided by gridLast, computed in double and stored as
    // a float.
    gravity = {0, static_cast<float>(spacing * -0.3 / gridLast), 0};
}

void layOutNodes() {
    for (row = 0; row <= gridLast; ++row) {
        for (column = 0; column <= gridLast; ++column) {
            ClothNode& node = clothGrid[row][column];
            node.position = restPosition(row, column);
            node.velocity = {0, 0, 0};
            node.springForceSum = {0, 0, 0};
            // nextGrid starts as an exact copy, so both grids hold the same nodes before the first
            // step.
            nextGrid[row][column] = node;
        }
    }
}

// Every spring starts at its rest length: currentLength = restLength.
void measureRestLengths(const GridRegion& region) {
    forEachNodeRowsOuter(region, [&region] {
        ClothNode& node = clothGrid[row][column];
        slot = 0;
        forEachNeighbour(region, [&node] {
            node.restLength[slot] =
                springLength(node, clothGrid[row + rowOffset][column + columnOffset]);
            node.currentLength[slot] = node.restLength[slot];
            ++slot;
        });
    });
}

}  // namespace

void layClothAtRest() {
    setSimulationParameters();
    layOutNodes();
    measureRestLengths(interiorRegion);
    for (const GridRegion& region : borderRegions) measureRestLengths(region);
}
