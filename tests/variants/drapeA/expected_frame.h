#pragma once
// What drapeA's frame draws: the lit room, a centre cube, the ball the user
// moves, the marker cube, the cloth with one normal a quad, and the table
// top. Sizes are multiples of spacing and of the grid's last index, 45,
// worked out in float as the program has them.

#include "expected_values.h"
#include "tests/variants/expected_frame_types.h"

namespace expected {

// initScene outlines front faces before the rest of its GL state.
inline constexpr bool frontFacesOutlinedAtStart = false;

inline const ExpectedFrame frame = {
    .centreCube = 0.45,
    .roomZ = -45 * spacing,
    .roomSide = 45 * spacing,
    .afterRoom = PolygonModeCall{GL_FRONT_AND_BACK, GL_FILL},
    .ball = ClothVector{0, 0, 0},  // where it starts, at the origin
    .markerY = -22 * spacing,
    .markerSide = 45 * spacing / 10,
    .clothColourCall = true,
    .clothNormals = true,
    .table = TableTop{45 * spacing / 4, -135 * spacing / 4, -225 * spacing / 4},
    .nodeMarker = std::nullopt,
};

}  // namespace expected
