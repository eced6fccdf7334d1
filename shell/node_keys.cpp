// The node keys of the programs without a ball: the keys that move the ball
// elsewhere drag single cloth nodes here.
//
// Both nodes are found through the column counter as the last grid loop left
// it: gridSize after a drawn frame, gridLast after initScene. I, J, K and L
// move a node of the last row, T, H, F and G the record at flat index
// `column` (node (1, 0) after a frame, (0, gridLast) after initScene). Every
// index is clamped into the grid, so no counter value can reach past it.
// A key writes clothGrid only; the next frame decides whether the move lasts.

#include <algorithm>

#include "cloth/cloth_state.h"
#include "shell/control_state.h"
#include "shell/scene_object_keys.h"

namespace {

// The last row's node at the counter's column. After a drawn frame the
// counter is one past the last column; that is taken as the row's last node.
ClothNode& lastRowNode() { return clothGrid[gridLast][std::clamp(column, 0, gridLast)]; }

// The record at flat index `column` from the start of the grid.
ClothNode& counterNode() { return clothNodeAt(std::clamp(column, 0, gridSize * gridSize - 1)); }

}  // namespace

void applySceneObjectKeys() {
    // The last row's node follows the keys only while the pins hold the sheet.
    if (pinEnabled) {
        if (keyDown['I']) lastRowNode().position.y += sceneObjectStep();
        if (keyDown['L']) lastRowNode().position.x += sceneObjectStep();
        if (keyDown['J']) lastRowNode().position.x -= sceneObjectStep();
        if (keyDown['K']) lastRowNode().position.y -= sceneObjectStep();
    }
    if (keyDown['T']) counterNode().position.y += sceneObjectStep();
    if (keyDown['H']) counterNode().position.x += sceneObjectStep();
    if (keyDown['F']) counterNode().position.x -= sceneObjectStep();
    if (keyDown['G']) counterNode().position.y -= sceneObjectStep();
}
