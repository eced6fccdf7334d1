#pragma once
// The camera, flown with the keyboard. renderFrame rotates by cameraPitch
// about x, then by cameraYaw about y, then translates by cameraOffset: the
// offset moves the world in front of a fixed eye. Zero at start; neither
// initScene nor the fullscreen toggle resets it. It lives with the drawing,
// which reads it every frame; the shell's keys, a layer above, write it.

#include "cloth/cloth_node.h"

extern float cameraPitch;  // degrees, kept inside -90..+90 by the keys
extern float cameraYaw;    // degrees, unbounded
extern ClothVector cameraOffset;
