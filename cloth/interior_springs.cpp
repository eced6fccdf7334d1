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

// One position as (x, y, z, 0).
__attribute__((target("avx2"))) inline __m128 loadPosition(const ClothNode* node) {
    return _mm_setr_ps(node->position.x, node->position.y, node->position.z, 0.0f);
}

// Neighbour positions of four slots, as x, y and z vectors: the 4 x 4
// transpose turns the four (x, y, z, 0) rows into columns. Plain loads: on
// some processors a gather instruction costs many times as much.
__attribute__((target("avx2"))) inline void loadPositions(const ClothNode* a, const ClothNode* b, const ClothNode* c,
                                                          const ClothNode* d, __m128& x, __m128& y, __m128& z) {
    __m128 ra = loadPosition(a), rb = loadPosition(b), rc = loadPosition(c), rd = loadPosition(d);
    _MM_TRANSPOSE4_PS(ra, rb, rc, rd);
    x = ra;
    y = rb;
    z = rc;
}

// Stores the (x, y, z) of a (x, y, z, _) register: exactly twelve bytes.
__attribute__((target("avx2"))) inline void storeVector(ClothVector* out, __m128 v) {
    _mm_storel_pi(reinterpret_cast<__m64*>(&out->x), v);
    _mm_store_ss(&out->z, _mm_movehl_ps(v, v));
}

// Writes the eight slot vectors held as x, y and z lanes into `out` (eight
// ClothVectors), and hands them back as (x, y, z, 0) rows.
__attribute__((target("avx2"))) inline void storeSlotVectors(ClothVector* out, __m256 x, __m256 y, __m256 z,
                                                             __m128 rows[maxSlots]) {
    for (int half = 0; half < 2; ++half) {
        __m128 a = half ? _mm256_extractf128_ps(x, 1) : _mm256_castps256_ps128(x);
        __m128 b = half ? _mm256_extractf128_ps(y, 1) : _mm256_castps256_ps128(y);
        __m128 c = half ? _mm256_extractf128_ps(z, 1) : _mm256_castps256_ps128(z);
        __m128 d = _mm_setzero_ps();
        _MM_TRANSPOSE4_PS(a, b, c, d);
        rows[4 * half + 0] = a;
        rows[4 * half + 1] = b;
        rows[4 * half + 2] = c;
        rows[4 * half + 3] = d;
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
    const ClothNode* above = &clothGrid[nodeRow - 1][nodeColumn];
    const ClothNode* level = &clothGrid[nodeRow][nodeColumn];
    const ClothNode* below = &clothGrid[nodeRow + 1][nodeColumn];
    __m128 x0, y0, z0, x1, y1, z1;
    loadPositions(above - 1, above, above + 1, level - 1, x0, y0, z0);  // slots 0..3
    loadPositions(level + 1, below - 1, below, below + 1, x1, y1, z1);  // slots 4..7

    const __m256 neighbourX = _mm256_set_m128(x1, x0);
    const __m256 neighbourY = _mm256_set_m128(y1, y0);
    const __m256 neighbourZ = _mm256_set_m128(z1, z0);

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

    __m128 forces[maxSlots];
    storeSlotVectors(node.springDirection, directionX, directionY, directionZ, forces);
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
