#pragma once
// What drapeD's frame draws: unlit, a centre cube, the room left outlined,
// the ball the user moves, the marker cube, the white cloth with no normals
// and the table top. Sizes are multiples of spacing and of the grid's last
// index, 25, worked out in float as the program has them.

#include "expected_values.h"
#include "tests/variants/expected_frame_types.h"

namespace expected {

// initScene outlines front faces before the rest of its GL state.
inline constexpr bool frontFacesOutlinedAtStart = false;

inline const ExpectedFrame frame = {
    .centreCube = 0.25,
    .roomZ = -25 * spacing,
    .roomSide = 25 * spacing,
    .afterRoom = std::nullopt,
    .ball = ClothVector{0, 0, 0},  // where it starts, at the origin
    .markerY = -12 * spacing,
    .markerSide = 25 * spacing / 10,
    .clothColourCall = true,
    .clothNormals = false,
    .table = TableTop{25 * spacing / 4, -75 * spacing / 4, -125 * spacing / 4},
    .nodeMarker = std::nullopt,
};

}  // namespace expected
