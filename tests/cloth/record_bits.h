#pragma once
// Bit-for-bit comparison of node records and grids for the tests that hold
// a vector build to its plain build. A difference is told as the node, the
// field (with its slot and axis) and both values, in hex and as numbers.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cloth/cloth_state.h"

// The field of a record that float `index` (0 to 83) belongs to, by name.
inline std::string recordFieldName(int index) {
    struct Field {
        const char* name;
        int first;
        int floatsPerEntry;  // 3 for vectors, 1 for per-slot floats
        int entries;         // maxSlots for per-slot fields, else 1
    };
    static constexpr Field fields[] = {
        {"position", 0, 3, 1},          {"springForce", 3, 3, maxSlots}, {"springDirection", 27, 3, maxSlots},
        {"velocity", 51, 3, 1},         {"springForceSum", 54, 3, 1},    {"netForce", 57, 3, 1},
        {"restLength", 60, 1, maxSlots}, {"currentLength", 68, 1, maxSlots}, {"compression", 76, 1, maxSlots},
    };
    char name[48];
    for (const Field& field : fields) {
        const int offset = index - field.first;
        if (offset < 0 || offset >= field.floatsPerEntry * field.entries) continue;
        const int entry = offset / field.floatsPerEntry;
        const char* axis = field.floatsPerEntry == 3 ? &".x\0.y\0.z"[3 * (offset % 3)] : "";
        if (field.entries > 1) {
            std::snprintf(name, sizeof name, "%s[%d]%s", field.name, entry, axis);
        } else {
            std::snprintf(name, sizeof name, "%s%s", field.name, axis);
        }
        return name;
    }
    std::snprintf(name, sizeof name, "float %d", index);
    return name;
}

inline std::string floatBits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    char text[64];
    std::snprintf(text, sizeof text, "0x%08x (%.9g)", bits, static_cast<double>(value));
    return text;
}

// Success when the two records are the same bit for bit; otherwise names the
// first float that differs, with both values.
inline ::testing::AssertionResult sameRecord(const ClothNode& actual, const ClothNode& expected) {
    constexpr int floats = sizeof(ClothNode) / sizeof(float);
    float a[floats], e[floats];
    std::memcpy(a, &actual, sizeof a);
    std::memcpy(e, &expected, sizeof e);
    for (int i = 0; i < floats; ++i) {
        if (std::memcmp(&a[i], &e[i], sizeof(float)) != 0) {
            return ::testing::AssertionFailure() << recordFieldName(i) << " is " << floatBits(a[i])
                                                 << ", expected " << floatBits(e[i]);
        }
    }
    return ::testing::AssertionSuccess();
}

// A grid as a flat list of its records, row by row.
inline std::vector<ClothNode> gridRecords(const ClothNode (&grid)[gridSize][gridSize]) {
    return {&grid[0][0], &grid[0][0] + gridSize * gridSize};
}

inline void restoreGrid(ClothNode (&grid)[gridSize][gridSize], const std::vector<ClothNode>& records) {
    std::memcpy(grid, records.data(), sizeof grid);
}

// Success when every record of `grid` is the same, bit for bit, as in
// `expected`; otherwise names the first node that differs, and its field.
inline ::testing::AssertionResult sameGrid(const char* gridName, const ClothNode (&grid)[gridSize][gridSize],
                                           const std::vector<ClothNode>& expected) {
    for (int r = 0; r < gridSize; ++r) {
        for (int c = 0; c < gridSize; ++c) {
            const ::testing::AssertionResult same = sameRecord(grid[r][c], expected[r * gridSize + c]);
            if (!same) {
                return ::testing::AssertionFailure() << gridName << " node (" << r << ", " << c << "): "
                                                     << same.message();
            }
        }
    }
    return ::testing::AssertionSuccess();
}
