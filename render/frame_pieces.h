#pragma once
// The pieces that every program's renderFrame is built from. Each program's
// frame (variants/<program>/render_frame_*.cpp) calls them in its own order,
// with its own sizes, and runs the cloth step's phases in between.
//
// They read the program's constants from program_parameters.h: gridLast,
// heightOffset (how far above its drawn height the cloth is simulated) and
// lightPosition. Sizes and places are passed in as the frame computes them
// from spacing, so every call of a frame gives the shape cache the same sizes.
// Every polygon-mode call here applies to GL_FRONT_AND_BACK unless the
// caller names the faces.

#include <GL/gl.h>

#include "cloth/cloth_node.h"

// Clear, camera and light: clears colour and depth, loads the identity,
// rotates by cameraPitch about x and cameraYaw about y, sets the colour white
// (glColor3ub), translates by cameraOffset, and places light 0 at
// lightPosition in scene coordinates, so the lit side of the scene stays put
// however the camera turns.
void beginFrame();

// A box with three equal sides centred at (x, y, z), between a push and a pop
// of the modelview matrix. The polygon mode is whatever is current, so a cube
// drawn before the frame's first polygon-mode call is filled in the first
// frame of a GL context and outlined in every later one.
void drawCubeAt(float x, float y, float z, double side);

// The same box once more, without push or pop: translates the current matrix
// by (0, y, 0) and draws it there, leaving the matrix translated.
void drawCubeAgain(float y, double side);

// The room: push; translate to (0, 0, centreZ); polygon mode GL_LINE for both
// faces; a box with three equal sides; then, unless `restoredFaces` is
// GL_NONE, polygon mode `restoredMode` for `restoredFaces`; pop.
void drawRoomBox(float centreZ, double side, GLenum restoredFaces, GLenum restoredMode);

// A red filled sphere of radius 1.0 centred at `centre` (push; translate;
// GL_FILL; solidSphere; pop), after which the polygon mode becomes GL_LINE
// for the rest of the frame and is what the next frame starts with.
void drawBall(const ClothVector& centre);

// The cloth, white, as one glBegin(GL_QUADS): for column 0..gridLast-1
// (outer) and row 0..gridLast-1 (inner), the quad of nodes (row, column),
// (row + 1, column), (row + 1, column + 1), (row, column + 1), each vertex
// drawn heightOffset below the node. With `sendNormal`, glNormal3f(0, 0, -1)
// goes before every quad. Leaves row and column at gridLast.
void drawClothQuads(bool sendNormal);

// The same quads in whatever colour is current, with no colour call of its own.
void drawClothQuadsInCurrentColour(bool sendNormal);

// The table top: one filled quad at y = 0, x from -halfWidth to halfWidth and
// z from nearZ to farZ, its corners red, green, blue and white (glColor3f),
// in that order: (-halfWidth, nearZ), (halfWidth, nearZ), (halfWidth, farZ),
// (-halfWidth, farZ). Pushes, sets GL_FILL, draws, sets GL_LINE and pops. No
// normal is sent: the quad takes the last one sent.
void drawTableTop(float halfWidth, float nearZ, float farZ);

// For column 0..gridLast (outer) and row 0..gridLast (inner): push, translate
// to the node's drawn position (heightOffset below the node) and pop. Draws
// nothing; leaves row and column at gridSize.
void passOverNodes();

// The same walk, drawing a box with three equal sides at every node.
void markNodes(double side);
