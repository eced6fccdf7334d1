// The hash of the cloth's drawn vertices that drape-capture prints and the
// browser's page gives: 64-bit FNV-1a over the bits of every vertex the
// cloth's quads send, in their order, each drawn heightOffset below its node.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "cloth/cloth_state.h"
#include "program_parameters.h"
#include "render/cloth_vertex_hash.h"

namespace {

// FNV-1a as published: offset basis 14695981039346656037, prime 2^40 + 2^8 + 0xb3.
std::uint64_t fnv1a(const std::vector<unsigned char>& bytes) {
    std::uint64_t hash = 14695981039346656037u;
    for (const unsigned char byte : bytes) {
        hash ^= byte;
        hash *= (std::uint64_t{1} << 40) + (1u << 8) + 0xb3;
    }
    return hash;
}

std::vector<unsigned char> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

TEST(ClothVertexHash, TheReferenceIsFnv1a) {
    EXPECT_EQ(fnv1a(bytesOf("")), 0xcbf29ce484222325u);
    EXPECT_EQ(fnv1a(bytesOf("a")), 0xaf63dc4c8601ec8cu);
    EXPECT_EQ(fnv1a(bytesOf("foobar")), 0x85944171f73967e8u);
}

// Every node at a place of its own, so that a quad's corners in another
// order, or a vertex left out, give other bytes.
void placeNodesApart() {
    for (int r = 0; r < gridSize; ++r) {
        for (int c = 0; c < gridSize; ++c) {
            clothGrid[r][c].position = {r * 0.25f - 1, 3.5f + c * 0.125f,
                                        -c * 0.375f - r * 0.0625f};
        }
    }
}

// The bytes of the quads as the frame sends them: column outer, row inner,
// corners (r, c), (r + 1, c), (r + 1, c + 1), (r, c + 1), each as the floats
// x, y - heightOffset, z in the machine's order.
std::vector<unsigned char> drawnBytes() {
    std::vector<unsigned char> bytes;
    const auto put = [&bytes](float value) {
        unsigned char raw[4];
        std::memcpy(raw, &value, 4);
        bytes.insert(bytes.end(), raw, raw + 4);
    };
    const int corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int c = 0; c < gridLast; ++c) {
        for (int r = 0; r < gridLast; ++r) {
            for (const auto& corner : corners) {
                const ClothVector& p = clothGrid[r + corner[0]][c + corner[1]].position;
                put(p.x);
                put(static_cast<float>(p.y - heightOffset));
                put(p.z);
            }
        }
    }
    return bytes;
}

TEST(ClothVertexHash, HashesTheQuadsAsTheyAreDrawn) {
    placeNodesApart();
    EXPECT_EQ(clothVertexHash(), fnv1a(drawnBytes()));
}

// x and z are drawn as they are, so their last bits reach the hash.
TEST(ClothVertexHash, TheLastBitOfAnyDrawnCoordinateChangesIt) {
    placeNodesApart();
    const std::uint64_t before = clothVertexHash();
    struct Case {
        int row, column;
        bool z;
    };
    for (const Case c : {Case{0, 0, false}, Case{gridLast, gridLast, true},
                         Case{gridLast, 0, false}, Case{7, 3, true}}) {
        ClothVector& p = clothGrid[c.row][c.column].position;
        float& coordinate = c.z ? p.z : p.x;
        const float kept = coordinate;
        std::uint32_t bits;
        std::memcpy(&bits, &coordinate, 4);
        bits ^= 1;
        std::memcpy(&coordinate, &bits, 4);
        EXPECT_NE(clothVertexHash(), before) << "node (" << c.row << ", " << c.column << ")";
        coordinate = kept;
    }
    EXPECT_EQ(clothVertexHash(), before);
}

TEST(ClothVertexHash, LeavesTheSharedLoopCountersAlone) {
    row = 11;
    column = gridSize;
    clothVertexHash();
    EXPECT_EQ(row, 11);
    EXPECT_EQ(column, gridSize);
}

}  // namespace
