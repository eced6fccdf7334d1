#pragma once
// What drapeC's frame draws: front faces outlined from initScene on, unlit,
// no centre cube, the room outlined and then back faces filled for good, no
// sphere, the marker cube in the frame start's white, the cloth in that same
// white with no normals, no table, and a small red cube on every node. Sizes
// are multiples of spacing and of the grid's last index, 15, worked out in
// float as the program has them.

#include "expected_values.h"
#include "tests/variants/expected_frame_types.h"

namespace expected {

// initScene outlines front faces before the rest of its GL state.
inline constexpr bool frontFacesOutlinedAtStart = true;

inline const ExpectedFrame frame = {
    .centreCube = std::nullopt,
    .roomZ = -15 * spacing,
    .roomSide = 15 * spacing,
    .afterRoom = PolygonModeCall{GL_BACK, GL_FILL},
    .ball = std::nullopt,
    .markerY = -7 * spacing,
    .markerSide = 15 * spacing / 10,
    .clothColourCall = false,
    .clothNormals = false,
    .table = std::nullopt,
    .nodeMarker = 15 * spacing / 50,
};

}  // namespace expected
