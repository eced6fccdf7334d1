#pragma once
// The shape of each program's table of what its frame draws
// (tests/variants/<program>/expected_frame.h), from which the program's
// expected GL calls are written (expected_gl_calls.h). Like the tables of
// expected values, it is written down from what the program must draw,
// never taken from the code under test.

#include <GL/gl.h>

#include <optional>

#include "cloth/cloth_node.h"

struct PolygonModeCall {
    GLenum faces;
    GLenum mode;
};

// One filled quad at y = 0: x from -halfWidth to halfWidth, z from nearZ to
// farZ; its corners (-halfWidth, nearZ), (halfWidth, nearZ), (halfWidth,
// farZ) and (-halfWidth, farZ) red, green, blue and white.
struct TableTop {
    float halfWidth;
    float nearZ;
    float farZ;
};

// What a frame draws, in the order every program's frame draws it: the
// clear, the camera and the light; the centre cube; the room; the ball; the
// marker cube; the cloth; the table top; a walk over the nodes in red; the
// marker cube once more. A program leaves out the pieces it lacks. Every
// cube has three equal sides.
struct ExpectedFrame {
    // The side of the cube at the room's centre, drawn in whatever polygon
    // mode the last frame left; none where the program has no centre cube.
    std::optional<double> centreCube;
    // The room: a cube of roomSide at (0, 0, roomZ), outlined on both sides,
    // then this polygon mode set before the matrix is popped, if any.
    float roomZ;
    double roomSide;
    std::optional<PolygonModeCall> afterRoom;
    // The centre of the red filled sphere of radius 1, if the program has
    // one; outlines on both sides after it.
    std::optional<ClothVector> ball;
    // The marker cube at (0, markerY, 0), in the colour current there.
    float markerY;
    double markerSide;
    // The cloth: white (glColor3f) unless it keeps the frame start's white
    // (glColor3ub), with a normal (0, 0, -1) before every quad or none.
    bool clothColourCall;
    bool clothNormals;
    std::optional<TableTop> table;
    // The side of the red cube drawn at every node on the walk, if any.
    std::optional<double> nodeMarker;
};
