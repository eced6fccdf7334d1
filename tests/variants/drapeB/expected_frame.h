#pragma once
// What drapeB's frame draws: unlit, a centre cube, the room left outlined,
// the fixed sphere at its simulated centre (0, 12, -5) drawn 12 lower, the
// marker cube (red from the sphere) and the white cloth with no normals; no
// table. Sizes are multiples of spacing and of the grid's last index, 25,
// worked out in float as the program has them.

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
    .ball = ClothVector{0, 0, -25 * spacing},
    .markerY = -12 * spacing,
    .markerSide = 25 * spacing / 10,
    .clothColourCall = true,
    .clothNormals = false,
    .table = std::nullopt,
    .nodeMarker = std::nullopt,
};

}  // namespace expected
