/*
 * Computes the cloth fingerprint with FNV-1a over each vertex's float bits, in the same quad order
 * and with the same heightOffset shift as drawClothQuadsInCurrentColour.
 */
#include "render/cloth_vertex_hash.h"

#include <cstring>

#include "cloth/cloth_state.h"
#include "program_parameters.h"

namespace {

constexpr std::uint64_t fnvOffsetBasis = 0xcbf29ce484222325;
constexpr std::uint64_t fnvPrime = 0x100000001b3;

void mixFloat(std::uint64_t& hash, float value) {
    std::uint32_t bits;
    // memcpy reads the float's bit pattern directly, so -0.0 and 0.0 hash differently.
    std::memcpy(&bits, &value, sizeof bits);
    for (int byte = 0; byte < 4; ++byte) {
        hash ^= (bits >> (8 * byte)) & 0xFF;
        hash *= fnvPrime;
    }
}

void mixVertex(std::uint64_t& hash, const ClothNode& node) {
    mixFloat(hash, node.position.x);
    // The float cast matches the value glVertex3f is given.
    mixFloat(hash, static_cast<float>(node.position.y - heightOffset));
    mixFloat(hash, node.position.z);
}

}  // namespace

std::uint64_t clothVertexHash() {
    std::uint64_t hash = fnvOffsetBasis;
    for (int c = 0; c < gridLast; ++c) {
        for (int r = 0; r < gridLast; ++r) {
            mixVertex(hash, clothGrid[r][c]);
            mixVertex(hash, clothGrid[r + 1][c]);
            mixVertex(hash, clothGrid[r + 1][c + 1]);
            mixVertex(hash, clothGrid[r][c + 1]);
        }
    }
    return hash;
}
