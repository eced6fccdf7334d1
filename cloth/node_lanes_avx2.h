#pragma once
// Eight nodes in the eight lanes of AVX registers: moving record fields
// between the records of eight nodes and one register per field float.
// For the vector builds of the step's passes: every function here is
// compiled for AVX2, and only code compiled for AVX2 calls them.

#include <immintrin.h>

#include <cstddef>

#include "cloth/cloth_node.h"

inline constexpr int lanes = 8;

#pragma GCC push_options
#pragma GCC target("avx2")

// A 4 x 4 transpose within each 128-bit half: float i of register j goes to
// float j of register i, in the low halves and in the high halves.
inline void transposeHalves(__m256& a, __m256& b, __m256& c, __m256& d) {
    const __m256d ab0 = _mm256_castps_pd(_mm256_unpacklo_ps(a, b));  // a0 b0 a1 b1
    const __m256d ab2 = _mm256_castps_pd(_mm256_unpackhi_ps(a, b));  // a2 b2 a3 b3
    const __m256d cd0 = _mm256_castps_pd(_mm256_unpacklo_ps(c, d));  // c0 d0 c1 d1
    const __m256d cd2 = _mm256_castps_pd(_mm256_unpackhi_ps(c, d));  // c2 d2 c3 d3
    a = _mm256_castpd_ps(_mm256_unpacklo_pd(ab0, cd0));              // a0 b0 c0 d0
    b = _mm256_castpd_ps(_mm256_unpackhi_pd(ab0, cd0));              // a1 b1 c1 d1
    c = _mm256_castpd_ps(_mm256_unpacklo_pd(ab2, cd2));              // a2 b2 c2 d2
    d = _mm256_castpd_ps(_mm256_unpackhi_pd(ab2, cd2));              // a3 b3 c3 d3
}

// Two four-float runs side by side in one register.
inline __m256 loadHalves(const float* low, const float* high) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(low)), _mm_loadu_ps(high), 1);
}

inline float* recordFloats(ClothNode* node, std::size_t offset) {
    return reinterpret_cast<float*>(node) + offset / sizeof(float);
}

// Writes eight rows of eight lanes, row j's at rowAt(j), into the first
// `floats` of eight consecutive floats from `offset` in each of the group's
// first `count` nodes: float j of nodes[n] is lane n of row j. The halves of
// the rows are paired as they are loaded, so one transpose within the
// halves finishes the turn. The loops are written out, so that where rowAt
// gives each row at a fixed place the compiler addresses it directly.
template <typename RowAt>
inline void storeRowsAt(RowAt rowAt, ClothNode* const nodes[lanes], int count, std::size_t offset,
                        int floats) {
    const __m256i firstFloats =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(floats), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
#pragma GCC unroll 2
    for (int half = 0; half < 2; ++half) {
        const int first = 4 * half;
        __m256 v[4];
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j) v[j] = loadHalves(rowAt(j) + first, rowAt(j + 4) + first);
        transposeHalves(v[0], v[1], v[2], v[3]);
#pragma GCC unroll 4
        for (int n = 0; n < 4; ++n) {
            if (first + n >= count) break;
            float* out = recordFloats(nodes[first + n], offset);
            if (floats == lanes) {
                _mm256_storeu_ps(out, v[n]);
            } else {
                _mm256_maskstore_ps(out, firstFloats, v[n]);
            }
        }
    }
}

// storeRowsAt for rows given as pointers.
inline void storeRows(const float* const rows[lanes], ClothNode* const nodes[lanes], int count,
                      std::size_t offset, int floats) {
    storeRowsAt([rows](int j) { return rows[j]; }, nodes, count, offset, floats);
}

// storeRowsAt for eight rows that follow one another.
inline void storeRows(const float (*rows)[lanes], ClothNode* const nodes[lanes], int count,
                      std::size_t offset, int floats) {
    storeRowsAt([rows](int j) { return rows[j]; }, nodes, count, offset, floats);
}

// The reverse of storeRows for eight floats from `offset` in each of eight
// nodes: register j holds float j of every node.
inline void loadRows(ClothNode* const nodes[lanes], std::size_t offset, __m256 rows[lanes]) {
    for (int half = 0; half < 2; ++half) {
        const int first = 4 * half;
        __m256* v = rows + first;
        for (int n = 0; n < 4; ++n) {
            v[n] = loadHalves(recordFloats(nodes[n], offset) + first,
                              recordFloats(nodes[n + 4], offset) + first);
        }
        transposeHalves(v[0], v[1], v[2], v[3]);
    }
}

// The positions of eight nodes as x, y and z registers; the fourth register
// holds the float after each position.
inline void loadPositions(const ClothNode* const nodes[lanes], __m256 position[4]) {
    for (int n = 0; n < 4; ++n)
        position[n] = loadHalves(&nodes[n]->position.x, &nodes[n + 4]->position.x);
    transposeHalves(position[0], position[1], position[2], position[3]);
}

// Stores the (x, y, z) of a (x, y, z, _) register: exactly twelve bytes.
inline void storeVector(ClothVector* out, __m128 v) {
    _mm_storel_pi(reinterpret_cast<__m64*>(&out->x), v);
    _mm_store_ss(&out->z, _mm_movehl_ps(v, v));
}

#pragma GCC pop_options
