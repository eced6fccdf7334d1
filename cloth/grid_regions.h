#pragma once
// The nine region passes over the grid and the neighbour slots of a node.
//
// Interior, edge and corner nodes have different neighbour bounds, so every
// pass over the springs visits the grid as nine regions, always in this order:
// interior, column 0, column gridLast, row 0, row gridLast, then the corners
// (0, 0), (gridLast, 0), (0, gridLast), (gridLast, gridLast).
//
// A node's neighbours are numbered (its slots) with the row offset as the
// outer loop and the column offset as the inner loop, both ascending from -1
// to +1, skipping (0, 0); on row or column 0 an offset starts at 0, and on
// row or column gridLast it ends at 0. Interior nodes have 8 slots, edge
// nodes 5, corners 3.
//
// All loops run on the shared counters of cloth_state.h.

#include "cloth/cloth_state.h"

struct GridRegion {
    int firstRow;
    int lastRow;
    int firstColumn;
    int lastColumn;
};

inline constexpr GridRegion interiorRegion = {1, gridLast - 1, 1, gridLast - 1};

inline constexpr GridRegion borderRegions[8] = {
    {1, gridLast - 1, 0, 0},                // column 0
    {1, gridLast - 1, gridLast, gridLast},  // column gridLast
    {0, 0, 1, gridLast - 1},                // row 0
    {gridLast, gridLast, 1, gridLast - 1},  // row gridLast
    {0, 0, 0, 0},                           // corner (0, 0)
    {gridLast, gridLast, 0, 0},             // corner (gridLast, 0)
    {0, 0, gridLast, gridLast},             // corner (0, gridLast)
    {gridLast, gridLast, gridLast, gridLast},
};

// Offset bounds are fixed for a whole region: it lies on the grid's first
// or last row (column) entirely or not at all.
constexpr int lowestOffset(int first) { return first == 0 ? 0 : -1; }
constexpr int highestOffset(int last) { return last == gridLast ? 0 : 1; }

// Calls visitNeighbour() once per slot of node (row, column) of the region,
// in slot order, with rowOffset and columnOffset set to the neighbour's offsets.
template <typename Visit>
inline void forEachNeighbour(const GridRegion& region, Visit visitNeighbour) {
    const int lastRowOffset = highestOffset(region.lastRow);
    const int lastColumnOffset = highestOffset(region.lastColumn);
    for (rowOffset = lowestOffset(region.firstRow); rowOffset <= lastRowOffset; ++rowOffset) {
        for (columnOffset = lowestOffset(region.firstColumn); columnOffset <= lastColumnOffset;
             ++columnOffset) {
            if (rowOffset == 0 && columnOffset == 0) continue;
            visitNeighbour();
        }
    }
}

// The neighbour offsets of a region's nodes, in slot order: what
// forEachNeighbour visits, as a list.
struct RegionSlots {
    int count = 0;
    GridIndex offsets[maxSlots] = {};
};

constexpr RegionSlots slotsOf(const GridRegion& region) {
    RegionSlots slots;
    for (int dr = lowestOffset(region.firstRow); dr <= highestOffset(region.lastRow); ++dr) {
        for (int dc = lowestOffset(region.firstColumn); dc <= highestOffset(region.lastColumn);
             ++dc) {
            if (dr != 0 || dc != 0) slots.offsets[slots.count++] = {dr, dc};
        }
    }
    return slots;
}

// Runs `counter` over first..last, calling body() for each value. A region
// one node wide along this axis (an edge or a corner) sets the counter to that
// node rather than looping, so the counter stays there afterwards: the corner
// pass (gridLast, gridLast) leaves row and column at gridLast.
template <typename Body>
inline void runCounter(int& counter, int first, int last, Body body) {
    if (first == last) {
        counter = first;
        body();
        return;
    }
    for (counter = first; counter <= last; ++counter) body();
}

// Calls visitNode() for every node of the region with row and column set,
// rows outer and columns inner.
template <typename Visit>
inline void forEachNodeRowsOuter(const GridRegion& region, Visit visitNode) {
    runCounter(row, region.firstRow, region.lastRow,
               [&] { runCounter(column, region.firstColumn, region.lastColumn, visitNode); });
}
