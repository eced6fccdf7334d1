#include "cloth/interior_springs.h"

#include "cloth/cloth_state.h"
#include "cloth/grid_regions.h"
#include "cloth/spring_kernel.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define DRAPE_HAS_AVX2_BUILD 1
#endif

namespace {

// The eight neighbours of an interior node, in slot order.
constexpr GridIndex interiorSlotOffsets[maxSlots] = {
    {-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1},
};

// One interior node, scalar: its eight springs and its force sum.
inline void evaluateInteriorNodeScalar(int nodeRow, int nodeColumn) {
    ClothNode& node = clothGrid[nodeRow][nodeColumn];
    for (int k = 0; k < maxSlots; ++k) {
        const GridIndex offset = interiorSlotOffsets[k];
        evaluateSpring(node, clothGrid[nodeRow + offset.row][nodeColumn + offset.column], k);
    }
    for (int k = 0; k < maxSlots; ++k) {
        node.springForceSum.x += node.springForce[k].x;
        node.springForceSum.y += node.springForce[k].y;
        node.springForceSum.z += node.springForce[k].z;
    }
}

#ifdef DRAPE_HAS_AVX2_BUILD

// Every node's position as three planes of floats, x, y and z, in grid order,
// copied from clothGrid at the start of each interior pass. In a plane the
// eight neighbours of a node are three short runs, so their coordinates come
// into a vector with plain loads and blends rather than shuffles.
alignas(32) float positionPlanes[3][gridSize * gridSize];

__attribute__((target("avx2"))) void fillPositionPlanes() {
    const ClothNode* node = &clothGrid[0][0];
    for (int i = 0; i < gridSize * gridSize; ++i) {
        positionPlanes[0][i] = node[i].position.x;
        positionPlanes[1][i] = node[i].position.y;
        positionPlanes[2][i] = node[i].position.z;
    }
}

// One coordinate of the eight neighbours of the node at `index` in a plane,
// in slot order: the run above (slots 0..2) and the node to the left (slot 3)
// make the low half, the node to the right (slot 4) and the run below
// (slots 5..7) the high half. The loads stay inside the plane for every
// interior node.
__attribute__((target("avx2"))) inline __m256 neighbourCoordinates(const float* plane, int index) {
    const __m128 above = _mm_loadu_ps(plane + index - gridSize - 1);
    const __m128 below = _mm_loadu_ps(plane + index + gridSize - 2);
    const __m128 low = _mm_blend_ps(above, _mm_broadcast_ss(plane + index - 1), 0b1000);
    const __m128 high = _mm_blend_ps(below, _mm_broadcast_ss(plane + index + 1), 0b0001);
    return _mm256_set_m128(high, low);
}

// One block of eight floats of interleaved x, y, z: float i of the block is
// element indices[i] of x, y or z, the lanes named in fromY and fromZ coming
// from y and z.
template <int fromY, int fromZ>
__attribute__((target("avx2"))) inline __m256 interleavedBlock(__m256 x, __m256 y, __m256 z, __m256i indices) {
    const __m256 xy = _mm256_blend_ps(_mm256_permutevar8x32_ps(x, indices), _mm256_permutevar8x32_ps(y, indices), fromY);
    return _mm256_blend_ps(xy, _mm256_permutevar8x32_ps(z, indices), fromZ);
}

// Writes the eight vectors held as x, y and z lanes into `out` as eight
// ClothVectors, x0 y0 z0 x1 ... z7: float i is element i / 3 of x, y or z
// as i % 3 is 0, 1 or 2.
__attribute__((target("avx2"))) inline void storeInterleaved(ClothVector* out, __m256 x, __m256 y, __m256 z) {
    float* floats = &out[0].x;
    _mm256_storeu_ps(floats, interleavedBlock<0b10010010, 0b00100100>(x, y, z, _mm256_setr_epi32(0, 0, 0, 1, 1, 1, 2, 2)));
    _mm256_storeu_ps(floats + 8, interleavedBlock<0b00100100, 0b01001001>(x, y, z, _mm256_setr_epi32(2, 3, 3, 3, 4, 4, 4, 5)));
    _mm256_storeu_ps(floats + 16, interleavedBlock<0b01001001, 0b10010010>(x, y, z, _mm256_setr_epi32(5, 5, 6, 6, 6, 7, 7, 7)));
}

// Stores the (x, y, z) of a (x, y, z, _) register: exactly twelve bytes.
__attribute__((target("avx2"))) inline void storeVector(ClothVector* out, __m128 v) {
    _mm_storel_pi(reinterpret_cast<__m64*>(&out->x), v);
    _mm_store_ss(&out->z, _mm_movehl_ps(v, v));
}

// Writes the eight slot vectors held as x, y and z lanes into `out` (eight
// ClothVectors), and hands them back as (x, y, z, 0) rows. One 4 x 4
// transpose within each 128-bit half turns the lanes into rows k and k + 4,
// side by side in one register.
__attribute__((target("avx2"))) inline void storeSlotVectors(ClothVector* out, __m256 x, __m256 y, __m256 z,
                                                             __m128 rows[maxSlots]) {
    const __m256 zero = _mm256_setzero_ps();
    const __m256 xyLow = _mm256_unpacklo_ps(x, y);      // x0 y0 x1 y1 | x4 y4 x5 y5
    const __m256 xyHigh = _mm256_unpackhi_ps(x, y);     // x2 y2 x3 y3 | x6 y6 x7 y7
    const __m256 zLow = _mm256_unpacklo_ps(z, zero);    // z0 0 z1 0   | z4 0 z5 0
    const __m256 zHigh = _mm256_unpackhi_ps(z, zero);   // z2 0 z3 0   | z6 0 z7 0
    const __m256 pairs[4] = {
        _mm256_shuffle_ps(xyLow, zLow, _MM_SHUFFLE(1, 0, 1, 0)),    // rows 0 | 4
        _mm256_shuffle_ps(xyLow, zLow, _MM_SHUFFLE(3, 2, 3, 2)),    // rows 1 | 5
        _mm256_shuffle_ps(xyHigh, zHigh, _MM_SHUFFLE(1, 0, 1, 0)),  // rows 2 | 6
        _mm256_shuffle_ps(xyHigh, zHigh, _MM_SHUFFLE(3, 2, 3, 2)),  // rows 3 | 7
    };
    for (int k = 0; k < 4; ++k) {
        rows[k] = _mm256_castps256_ps128(pairs[k]);
        rows[k + 4] = _mm256_extractf128_ps(pairs[k], 1);
    }
    // Sixteen-byte stores in ascending order: each one's fourth float is
    // overwritten by the next; the last slot gets exactly twelve bytes.
    for (int k = 0; k < maxSlots - 1; ++k) _mm_storeu_ps(&out[k].x, rows[k]);
    storeVector(&out[maxSlots - 1], rows[maxSlots - 1]);
}

// (x² + y²) + z² in double for four slots.
__attribute__((target("avx2"))) inline __m256d squaredLength(__m128 x, __m128 y, __m128 z) {
    const __m256d xd = _mm256_cvtps_pd(x), yd = _mm256_cvtps_pd(y), zd = _mm256_cvtps_pd(z);
    return _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(xd, xd), _mm256_mul_pd(yd, yd)), _mm256_mul_pd(zd, zd));
}

// One interior node with its eight slots in the eight lanes of AVX registers.
// Every lane performs evaluateSpring's operations in its precision and order,
// so each result is what the scalar code stores. A node with a zero-length
// spring takes the scalar path, which keeps that slot's previous direction.
__attribute__((target("avx2"))) inline void evaluateInteriorNodeAvx2(int nodeRow, int nodeColumn) {
    ClothNode& node = clothGrid[nodeRow][nodeColumn];
    const int index = nodeRow * gridSize + nodeColumn;
    const __m256 neighbourX = neighbourCoordinates(positionPlanes[0], index);
    const __m256 neighbourY = neighbourCoordinates(positionPlanes[1], index);
    const __m256 neighbourZ = neighbourCoordinates(positionPlanes[2], index);

    // node - neighbour, per axis.
    const ClothVector p = node.position;
    const __m256 dx = _mm256_sub_ps(_mm256_set1_ps(p.x), neighbourX);
    const __m256 dy = _mm256_sub_ps(_mm256_set1_ps(p.y), neighbourY);
    const __m256 dz = _mm256_sub_ps(_mm256_set1_ps(p.z), neighbourZ);

    // Length: squares, sum and root in double, stored as float.
    const __m128 lengthLow = _mm256_cvtpd_ps(_mm256_sqrt_pd(squaredLength(
        _mm256_castps256_ps128(dx), _mm256_castps256_ps128(dy), _mm256_castps256_ps128(dz))));
    const __m128 lengthHigh = _mm256_cvtpd_ps(_mm256_sqrt_pd(squaredLength(
        _mm256_extractf128_ps(dx, 1), _mm256_extractf128_ps(dy, 1), _mm256_extractf128_ps(dz, 1))));
    const __m256 length = _mm256_set_m128(lengthHigh, lengthLow);

    if (_mm256_movemask_ps(_mm256_cmp_ps(length, _mm256_setzero_ps(), _CMP_EQ_OQ)) != 0) {
        evaluateInteriorNodeScalar(nodeRow, nodeColumn);
        return;
    }

    // Direction: (neighbour - node) / length. Subtracted afresh rather than
    // negated: for equal coordinates the difference is +0, its negation -0.
    const __m256 directionX = _mm256_div_ps(_mm256_sub_ps(neighbourX, _mm256_set1_ps(p.x)), length);
    const __m256 directionY = _mm256_div_ps(_mm256_sub_ps(neighbourY, _mm256_set1_ps(p.y)), length);
    const __m256 directionZ = _mm256_div_ps(_mm256_sub_ps(neighbourZ, _mm256_set1_ps(p.z)), length);

    const __m256 compression = _mm256_sub_ps(_mm256_loadu_ps(node.restLength), length);
    _mm256_storeu_ps(node.currentLength, length);
    _mm256_storeu_ps(node.compression, compression);

    const __m256 negativeStiffness = _mm256_set1_ps(-stiffness);
    const __m256 forceX = _mm256_mul_ps(_mm256_mul_ps(negativeStiffness, directionX), compression);
    const __m256 forceY = _mm256_mul_ps(_mm256_mul_ps(negativeStiffness, directionY), compression);
    const __m256 forceZ = _mm256_mul_ps(_mm256_mul_ps(negativeStiffness, directionZ), compression);

    storeInterleaved(node.springDirection, directionX, directionY, directionZ);
    __m128 forces[maxSlots];
    storeSlotVectors(node.springForce, forceX, forceY, forceZ, forces);

    // springForceSum += springForce[k], k ascending: x, y and z each keep
    // their order of addition, side by side in one register.
    __m128 sum = _mm_setr_ps(node.springForceSum.x, node.springForceSum.y, node.springForceSum.z, 0.0f);
    for (int k = 0; k < maxSlots; ++k) sum = _mm_add_ps(sum, forces[k]);
    storeVector(&node.springForceSum, sum);
}

#endif

}  // namespace

void accumulateInteriorSpringsScalar() {
    for (column = interiorRegion.firstColumn; column <= interiorRegion.lastColumn; ++column) {
        for (row = interiorRegion.firstRow; row <= interiorRegion.lastRow; ++row) {
            evaluateInteriorNodeScalar(row, column);
        }
    }
    slotCount = maxSlots;
}

#ifdef DRAPE_HAS_AVX2_BUILD

__attribute__((target("avx2"))) void accumulateInteriorSpringsAvx2() {
    fillPositionPlanes();
    for (column = interiorRegion.firstColumn; column <= interiorRegion.lastColumn; ++column) {
        for (row = interiorRegion.firstRow; row <= interiorRegion.lastRow; ++row) {
            evaluateInteriorNodeAvx2(row, column);
        }
    }
    slotCount = maxSlots;
}

void accumulateInteriorSprings() {
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    if (hasAvx2) {
        accumulateInteriorSpringsAvx2();
    } else {
        accumulateInteriorSpringsScalar();
    }
}

#else

void accumulateInteriorSpringsAvx2() {
    accumulateInteriorSpringsScalar();
}

void accumulateInteriorSprings() {
    accumulateInteriorSpringsScalar();
}

#endif
