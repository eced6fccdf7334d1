/*
 * Defines the shared simulation state once; everything but pinEnabled starts zero-filled.
 */
#include "cloth/cloth_state.h"

float spacing;
float stiffness;
float damping;
ClothVector gravity;
bool pinEnabled = true;

ClothNode clothGrid[gridSize][gridSize];
ClothNode nextGrid[gridSize][gridSize];
ClothNode pinnedNodeSave[2];

int row;
int column;
int rowOffset;
int columnOffset;
int slot;
int slotCount;
