#pragma once
// Helpers shared by the simulation tests of every program, each compiled
// against that program's parameters.
//
// The step is exact, so records are compared bit for bit, and a comparison
// that fails says what differed: the node, the field (with its slot and
// axis) and both values, in hex and as decimals.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cloth/cloth_state.h"

// A float as its bits, its exact hex value and a decimal:
// "0x40900000 = 0x1.2p+2 (4.5)".
inline std::string floatText(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    char text[80];
    std::snprintf(text, sizeof text, "0x%08x = %a (%.9g)", static_cast<unsigned>(bits),
                  static_cast<double>(value), static_cast<double>(value));
    return text;
}

// The name of float `index` (0 to 83) of a node record, e.g. "position.y",
// "springForce[3].z", "restLength[5]".
inline std::string nodeFieldName(int index) {
    struct Field {
        const char* name;
        int first;
        int axes;     // 3 for vectors, 1 for single floats
        int entries;  // maxSlots for per-slot fields, else 1
    };
    static constexpr Field fields[] = {
        // clang-format off
        {"position", 0, 3, 1},           {"springForce", 3, 3, maxSlots},    {"springDirection", 27, 3, maxSlots},
        {"velocity", 51, 3, 1},          {"springForceSum", 54, 3, 1},       {"netForce", 57, 3, 1},
        {"restLength", 60, 1, maxSlots}, {"currentLength", 68, 1, maxSlots}, {"compression", 76, 1, maxSlots},
        // clang-format on
    };
    static constexpr const char* axisNames[] = {".x", ".y", ".z"};
    char name[48];
    std::snprintf(name, sizeof name, "float %d", index);
    for (const Field& field : fields) {
        const int offset = index - field.first;
        if (offset < 0 || offset >= field.axes * field.entries) continue;
        const char* axis = field.axes == 3 ? axisNames[offset % 3] : "";
        if (field.entries > 1) {
            std::snprintf(name, sizeof name, "%s[%d]%s", field.name, offset / field.axes, axis);
        } else {
            std::snprintf(name, sizeof name, "%s%s", field.name, axis);
        }
    }
    return name;
}

// Bitwise equality: the step must be exact, not approximately right. Unlike
// ==, +0 and -0 differ, and a NaN equals the same NaN.
inline ::testing::AssertionResult sameBits(float actual, float expected) {
    if (std::memcmp(&actual, &expected, sizeof actual) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << floatText(actual) << ", expected " << floatText(expected);
}

inline ::testing::AssertionResult sameBits(const ClothVector& actual, const ClothVector& expected) {
    const float* a = &actual.x;
    const float* e = &expected.x;
    for (int axis = 0; axis < 3; ++axis) {
        if (!sameBits(a[axis], e[axis])) {
            return ::testing::AssertionFailure() << "xyz"[axis] << " is " << floatText(a[axis])
                                                 << ", expected " << floatText(e[axis]);
        }
    }
    return ::testing::AssertionSuccess();
}

// Names the first field that differs.
inline ::testing::AssertionResult sameBits(const ClothNode& actual, const ClothNode& expected) {
    constexpr int floats = sizeof(ClothNode) / sizeof(float);
    float a[floats];
    float e[floats];
    std::memcpy(a, &actual, sizeof a);
    std::memcpy(e, &expected, sizeof e);
    for (int i = 0; i < floats; ++i) {
        if (!sameBits(a[i], e[i])) {
            return ::testing::AssertionFailure() << nodeFieldName(i) << " is " << floatText(a[i])
                                                 << ", expected " << floatText(e[i]);
        }
    }
    return ::testing::AssertionSuccess();
}

// `count` records laid out row-major with rows of gridSize nodes (a whole
// grid, or the start of one), compared bit for bit; names the first node
// that differs, and its field.
inline ::testing::AssertionResult sameNodes(const char* what, const ClothNode* actual,
                                            const ClothNode* expected, int count) {
    for (int i = 0; i < count; ++i) {
        const ::testing::AssertionResult same = sameBits(actual[i], expected[i]);
        if (!same) {
            return ::testing::AssertionFailure() << what << " node (" << i / gridSize << ", "
                                                 << i % gridSize << "): " << same.message();
        }
    }
    return ::testing::AssertionSuccess();
}

// A grid, or the two spares, as a list of records: a state to compare with later.
using NodeRecords = std::vector<ClothNode>;

inline NodeRecords recordsOf(const ClothNode (&grid)[gridSize][gridSize]) {
    return {&grid[0][0], &grid[0][0] + gridSize * gridSize};
}

// Puts a grid back as recordsOf found it.
inline void restoreGrid(ClothNode (&grid)[gridSize][gridSize], const NodeRecords& records) {
    std::memcpy(grid, records.data(), sizeof grid);
}

inline ::testing::AssertionResult sameGridAs(const char* what,
                                             const ClothNode (&grid)[gridSize][gridSize],
                                             const NodeRecords& expected) {
    return sameNodes(what, &grid[0][0], expected.data(), gridSize * gridSize);
}

inline bool isFinite(const ClothVector& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Position, velocity and the force fields of every node are finite; the
// first node that is not is named.
inline ::testing::AssertionResult clothIsFinite() {
    for (int r = 0; r < gridSize; ++r) {
        for (int c = 0; c < gridSize; ++c) {
            const ClothNode& node = clothGrid[r][c];
            if (!isFinite(node.position) || !isFinite(node.velocity) || !isFinite(node.netForce)) {
                return ::testing::AssertionFailure()
                       << "node (" << r << ", " << c << ") is not finite";
            }
        }
    }
    return ::testing::AssertionSuccess();
}
