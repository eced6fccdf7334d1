#pragma once
// The simulation's state, as every program has it: the run-time parameters
// and the pin switch (declared in parameters.h, which each program's
// parameters build on), the two grids of nodes, the two pinned-node spares
// and the shared loop counters. All defined in cloth_state.cpp, static,
// zero-filled at start unless given a value there, alive for the run.
// The ball, which only some programs have, is in ball.h.

#include "cloth/cloth_node.h"
#include "cloth/parameters.h"
#include "program_parameters.h"

// The cloth between frames, indexed [row][column]; rows run along x,
// columns along z.
extern ClothNode clothGrid[gridSize][gridSize];
// Where a step writes each moved node before copying the grid back.
extern ClothNode nextGrid[gridSize][gridSize];
// The pinned nodes as they began the frame.
extern ClothNode pinnedNodeSave[2];

// The grid loops run on these process-wide counters. The spring kernel takes
// its node, neighbour and slot from them, and the node keys read `column` as
// the last loop left it: gridLast after initScene, gridSize after a frame.
extern int row;
extern int column;
extern int rowOffset;
extern int columnOffset;
extern int slot;       // slot counter of initScene's rest-length passes
extern int slotCount;  // slot the spring kernel writes; slots of the node after phase 1

// Node by row-major position from the start of clothGrid: rows of gridSize
// nodes, so index gridSize is node (1, 0). The index must lie in the grid.
inline ClothNode& clothNodeAt(int flatIndex) {
    return clothGrid[flatIndex / gridSize][flatIndex % gridSize];
}
