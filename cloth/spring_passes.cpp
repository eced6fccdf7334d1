/*
 * Runs evaluateRegionNode on every node of the five regions, in interiorAndEdges order.
 */
#include "cloth/spring_passes.h"

#include "cloth/spring_kernel.h"

void accumulateInteriorAndEdgesScalar() {
    for (const GridRegion& region : interiorAndEdges) {
        forEachNodeRowsOuter(region, [&region] { evaluateRegionNode(region); });
    }
}
