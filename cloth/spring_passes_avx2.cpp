// The vector build of the spring passes (spring_passes.h), for processors
// with AVX2: the same results as the plain build in spring_passes.cpp, bit
// for bit.
//
// It works on eight nodes of a region at once, one node in each lane of an
// AVX register: every slot's spring is evaluated for the eight nodes side by
// side, then the results are turned round into the eight records. Across
// nodes, a neighbour's coordinates are one load, and turning the results
// round costs far fewer shuffles than gathering eight different neighbours
// into the lanes of one node would.

#include <cstddef>

#include "cloth/cloth_state.h"
#include "cloth/grid_regions.h"
#include "cloth/node_lanes_avx2.h"
#include "cloth/spring_kernel.h"
#include "cloth/spring_passes.h"

// This build moves record fields as runs of consecutive floats: a group's
// results go into each record, and its rest lengths and force sum come out,
// as springForce and springDirection of 3 * maxSlots floats each (x, y and z
// of slot 0, then of slot 1, ...), restLength, currentLength and compression
// of maxSlots floats, one slot to a lane, and springForceSum as four floats,
// the fourth one not its own. Should one of these fields change its length
// or its type, or springForceSum become the last field of the record, the
// runs would read or overwrite the neighbouring field or the next node.
static_assert(maxSlots == lanes);
static_assert(sizeof(ClothNode::springForce) == 3 * maxSlots * sizeof(float));
static_assert(sizeof(ClothNode::springDirection) == 3 * maxSlots * sizeof(float));
static_assert(sizeof(ClothNode::restLength) == maxSlots * sizeof(float));
static_assert(sizeof(ClothNode::currentLength) == maxSlots * sizeof(float));
static_assert(sizeof(ClothNode::compression) == maxSlots * sizeof(float));
static_assert(offsetof(ClothNode, springForceSum) + 4 * sizeof(float) <= sizeof(ClothNode));

// Everything from here on is compiled for AVX2.
#pragma GCC push_options
#pragma GCC target("avx2")

namespace {

// Every node's position as three planes of floats, x, y and z, in grid order,
// copied from clothGrid row by row during each pass, each row just before
// the pass first reads it. The padding lets the lanes of a row's last group
// run past the grid's last node.
constexpr int planeSize = gridSize * gridSize + 2 * lanes;
alignas(32) float positionPlanes[3][planeSize];

void fillPositionPlanes(int nodeRow) {
    const int first = nodeRow * gridSize;
    for (int c = 0; c < gridSize; c += lanes) {
        // A row's last eight may run past its end: they repeat its last node
        // into the next row's place, which that row's own filling overwrites
        // before anything reads it, or into the padding.
        const ClothNode* nodes[lanes];
        for (int n = 0; n < lanes; ++n)
            nodes[n] = &clothGrid[nodeRow][c + n < gridSize ? c + n : gridLast];
        __m256 position[4];
        loadPositions(nodes, position);
        for (int axis = 0; axis < 3; ++axis)
            _mm256_storeu_ps(positionPlanes[axis] + first + c, position[axis]);
    }
}

// A group's results, one row of eight lanes for each record float the pass
// writes. Row j of a field is that field's float j in each of the eight nodes.
struct GroupResults {
    alignas(32) float springForce[3 * maxSlots][lanes];  // x, y, z of slot 0, then of slot 1, ...
    alignas(32) float springDirection[3 * maxSlots][lanes];
    alignas(32) float currentLength[maxSlots][lanes];
    alignas(32) float compression[maxSlots][lanes];
};

// springForceSum of eight nodes as x, y and z registers.
inline void loadForceSums(ClothNode* const nodes[lanes], __m256 sum[3]) {
    __m256 v[4];
    for (int n = 0; n < 4; ++n)
        v[n] = loadHalves(&nodes[n]->springForceSum.x, &nodes[n + 4]->springForceSum.x);
    transposeHalves(v[0], v[1], v[2], v[3]);
    for (int axis = 0; axis < 3; ++axis) sum[axis] = v[axis];
}

inline void storeForceSums(ClothNode* const nodes[lanes], int count, __m256 x, __m256 y, __m256 z) {
    __m256 w = _mm256_setzero_ps();
    transposeHalves(x, y, z, w);
    const __m256 v[4] = {x, y, z, w};  // node n in the low half, node n + 4 in the high half
    for (int n = 0; n < 4 && n < count; ++n)
        storeVector(&nodes[n]->springForceSum, _mm256_castps256_ps128(v[n]));
    for (int n = 0; n < 4 && n + 4 < count; ++n) {
        storeVector(&nodes[n + 4]->springForceSum, _mm256_extractf128_ps(v[n], 1));
    }
}

// float(sqrt((x² + y²) + z²)), the squares and sums in double, for four springs.
inline __m128 springLengths(__m128 x, __m128 y, __m128 z) {
    const __m256d xd = _mm256_cvtps_pd(x), yd = _mm256_cvtps_pd(y), zd = _mm256_cvtps_pd(z);
    const __m256d squared = _mm256_add_pd(
        _mm256_add_pd(_mm256_mul_pd(xd, xd), _mm256_mul_pd(yd, yd)), _mm256_mul_pd(zd, zd));
    return _mm256_cvtpd_ps(_mm256_sqrt_pd(squared));
}

// Where a group's eight lanes lie in the position planes. Along a row they
// are consecutive floats; down a column, floats gridSize apart, gathered.
// Lanes past the group's nodes read in bounds and their results are never
// stored.
template <bool alongRow>
struct GroupLanes {
    __m256i gatherIndices;  // down a column: lane n's float, n capped at the group's last node

    explicit GroupLanes(int count) {
        if constexpr (!alongRow) {
            alignas(32) int indices[lanes];
            for (int n = 0; n < lanes; ++n) indices[n] = (n < count ? n : count - 1) * gridSize;
            gatherIndices = _mm256_load_si256(reinterpret_cast<const __m256i*>(indices));
        }
    }

    // Half 0 or 1 of a register: lanes 0-3 or 4-7.
    static __m128 half(__m256 v, int which) {
        return which == 0 ? _mm256_castps256_ps128(v) : _mm256_extractf128_ps(v, 1);
    }

    __m256 load(const float* first) const {
        if constexpr (alongRow) {
            return _mm256_loadu_ps(first);
        } else {
            return _mm256_i32gather_ps(first, gatherIndices, sizeof(float));
        }
    }
};

// The nodes of `region` from `first` onwards, `count` of them (1 to 8), one
// in each lane: along a row, or down a column for the regions one column
// wide. Every lane performs evaluateSpring's operations in its precision and
// order, so each result is what the scalar code stores. A group with a
// zero-length spring goes node by node through the scalar code, which keeps
// that slot's previous direction.
template <GridRegion region>
void evaluateGroup(GridIndex first, int count) {
    constexpr RegionSlots slots = slotsOf(region);
    constexpr bool alongRow = region.firstColumn != region.lastColumn;
    const GridIndex step = alongRow ? GridIndex{0, 1} : GridIndex{1, 0};

    ClothNode* nodes[lanes];
    for (int n = 0; n < lanes; ++n) {
        // Lanes past the group take its last node again and store nothing.
        const int along = n < count ? n : count - 1;
        nodes[n] = &clothGrid[first.row + along * step.row][first.column + along * step.column];
    }
    const int index = first.row * gridSize + first.column;
    const float* const planes[3] = {positionPlanes[0] + index, positionPlanes[1] + index,
                                    positionPlanes[2] + index};
    const GroupLanes<alongRow> groupLanes(count);

    GroupResults results;
    if constexpr (slots.count < maxSlots)
        results = {};  // rows past the last slot are read, not stored
    __m256 position[3];
    for (int axis = 0; axis < 3; ++axis) position[axis] = groupLanes.load(planes[axis]);
    __m256 zeroLength = _mm256_setzero_ps();
    for (int k = 0; k < slots.count; ++k) {
        const int offset = slots.offsets[k].row * gridSize + slots.offsets[k].column;
        __m256 neighbour[3], difference[3];
        for (int axis = 0; axis < 3; ++axis) {
            neighbour[axis] = groupLanes.load(planes[axis] + offset);
            difference[axis] = _mm256_sub_ps(position[axis], neighbour[axis]);  // node - neighbour
        }
        // Length: squares, sums and root in double, four springs at a time.
        __m128 lengths[2];
        for (int half = 0; half < 2; ++half) {
            __m128 halves[3];
            for (int axis = 0; axis < 3; ++axis)
                halves[axis] = groupLanes.half(difference[axis], half);
            lengths[half] = springLengths(halves[0], halves[1], halves[2]);
        }
        const __m256 length = _mm256_set_m128(lengths[1], lengths[0]);
        _mm256_store_ps(results.currentLength[k], length);
        zeroLength =
            _mm256_or_ps(zeroLength, _mm256_cmp_ps(length, _mm256_setzero_ps(), _CMP_EQ_OQ));
        // Direction: (neighbour - node) / length. Subtracted afresh rather than
        // negated: for equal coordinates the difference is +0, its negation -0.
        for (int axis = 0; axis < 3; ++axis) {
            const __m256 towards = _mm256_sub_ps(neighbour[axis], position[axis]);
            _mm256_store_ps(results.springDirection[3 * k + axis], _mm256_div_ps(towards, length));
        }
    }
    if ((_mm256_movemask_ps(zeroLength) & ((1 << count) - 1)) != 0) {
        for (int n = 0; n < count; ++n) {
            row = first.row + n * step.row;
            column = first.column + n * step.column;
            evaluateRegionNode(region);
        }
        return;
    }

    __m256 restLength[maxSlots];
    loadRows(nodes, offsetof(ClothNode, restLength), restLength);
    __m256 sum[3];
    loadForceSums(nodes, sum);
    const __m256 negativeStiffness = _mm256_set1_ps(-stiffness);
    for (int k = 0; k < slots.count; ++k) {
        const __m256 compression =
            _mm256_sub_ps(restLength[k], _mm256_load_ps(results.currentLength[k]));
        _mm256_store_ps(results.compression[k], compression);
        // springForce = (-stiffness * direction) * compression, added to the
        // sum slot by slot in ascending order.
        for (int axis = 0; axis < 3; ++axis) {
            const __m256 direction = _mm256_load_ps(results.springDirection[3 * k + axis]);
            const __m256 force =
                _mm256_mul_ps(_mm256_mul_ps(negativeStiffness, direction), compression);
            _mm256_store_ps(results.springForce[3 * k + axis], force);
            sum[axis] = _mm256_add_ps(sum[axis], force);
        }
    }

    // Only the slots the region's nodes have are written.
    for (int block = 0; block * lanes < 3 * slots.count; ++block) {
        const int floats =
            3 * slots.count - block * lanes < lanes ? 3 * slots.count - block * lanes : lanes;
        const std::size_t blockOffset = block * lanes * sizeof(float);
        storeRows(results.springForce + block * lanes, nodes, count,
                  offsetof(ClothNode, springForce) + blockOffset, floats);
        storeRows(results.springDirection + block * lanes, nodes, count,
                  offsetof(ClothNode, springDirection) + blockOffset, floats);
    }
    storeRows(results.currentLength, nodes, count, offsetof(ClothNode, currentLength), slots.count);
    storeRows(results.compression, nodes, count, offsetof(ClothNode, compression), slots.count);
    storeForceSums(nodes, count, sum[0], sum[1], sum[2]);
}

// The buffered passes evaluate each spring once rather than once from each
// end. A spring's length is the same from both ends, and the direction from
// the far end is the near end's direction negated: the two differences are
// negations of each other, and so are the quotients. The one exception is a
// zero difference, +0 or -0 according to the operands; there the quotient is
// that zero itself. Both hold wherever the length is finite and not zero;
// other groups take the direct way above.
//
// Row by row, every node's four springs forward, to (0, +1), (+1, -1),
// (+1, 0) and (+1, +1), are its slots 4 to 7 as an interior node numbers
// them, and seen from the far end they are slot 3 of the node to the right
// and slots 2, 1 and 0 of the three nodes below. They are worked out eight
// nodes at a time, just ahead of the groups that need them, and written
// from both ends into two row buffers: slot k of every node of a row, in
// the interior numbering, lies in its row's buffer at the node's column.
// Slots that would reach past the grid hold nothing of use, and a region's
// nodes read only the slots they have.

// Room for a whole row of groups, with a margin either side for the far
// ends one column to the left or right.
constexpr int bufferColumns = (gridSize + lanes - 1) / lanes * lanes + 2 * lanes;
constexpr int bufferMargin = lanes;  // node column c lies at buffer column c + bufferMargin

struct SlotRows {
    alignas(32) float length[maxSlots][bufferColumns];
    alignas(32) float direction[maxSlots][3][bufferColumns];
};
SlotRows slotRows[2];  // row r's slots in slotRows[r & 1]

// A neighbour offset's slot in the interior numbering.
constexpr int interiorSlot(GridIndex offset) {
    const RegionSlots slots = slotsOf(interiorRegion);
    for (int k = 0; k < slots.count; ++k) {
        if (slots.offsets[k].row == offset.row && slots.offsets[k].column == offset.column)
            return k;
    }
    return -1;
}

// Each slot of a region's nodes in the interior numbering.
struct SlotMap {
    int count = 0;
    int interior[maxSlots] = {};
};

constexpr SlotMap slotMapOf(const GridRegion& region) {
    const RegionSlots slots = slotsOf(region);
    SlotMap map;
    map.count = slots.count;
    for (int k = 0; k < slots.count; ++k) map.interior[k] = interiorSlot(slots.offsets[k]);
    return map;
}

constexpr int firstForwardSlot = 4;

// The forward springs of the eight nodes of row `nodeRow` from column `c`
// (lanes past the grid's last column included, as if it went on), the first
// `forwardCount` of them: all four, or only (0, +1) on the last row. Where
// no more than four of the nodes lie in the grid, only their four lengths
// are worked out, and the other lanes repeat them.
template <int forwardCount, bool lowHalfOnly>
__attribute__((always_inline)) inline void evaluateForwardChunk(int nodeRow, int c, SlotRows& own,
                                                                SlotRows& below) {
    const __m256 signBit = _mm256_set1_ps(-0.0f);
    const int index = nodeRow * gridSize + c;
    const int at = bufferMargin + c;
    __m256 position[3];
    for (int axis = 0; axis < 3; ++axis)
        position[axis] = _mm256_loadu_ps(positionPlanes[axis] + index);
#pragma GCC unroll 4
    for (int f = 0; f < forwardCount; ++f) {
        constexpr RegionSlots interiorSlots = slotsOf(interiorRegion);
        const GridIndex offset = interiorSlots.offsets[firstForwardSlot + f];
        const int neighbourIndex = index + offset.row * gridSize + offset.column;
        __m256 neighbour[3], difference[3];
        __m128 halves[2][3];
        for (int axis = 0; axis < 3; ++axis) {
            neighbour[axis] = _mm256_loadu_ps(positionPlanes[axis] + neighbourIndex);
            difference[axis] = _mm256_sub_ps(position[axis], neighbour[axis]);  // node - neighbour
            halves[0][axis] = _mm256_castps256_ps128(difference[axis]);
            halves[1][axis] = _mm256_extractf128_ps(difference[axis], 1);
        }
        const __m128 low = springLengths(halves[0][0], halves[0][1], halves[0][2]);
        const __m128 high =
            lowHalfOnly ? low : springLengths(halves[1][0], halves[1][1], halves[1][2]);
        const __m256 length = _mm256_set_m128(high, low);
        // Seen from the far end, the spring is the slot opposite, 7 - k, of
        // the node at the offset: in this row's buffer or the next one's.
        SlotRows& far = offset.row == 0 ? own : below;
        const int nearSlot = firstForwardSlot + f, farSlot = maxSlots - 1 - nearSlot;
        const int farAt = at + offset.column;
        _mm256_store_ps(&own.length[nearSlot][at], length);
        _mm256_storeu_ps(&far.length[farSlot][farAt], length);
        for (int axis = 0; axis < 3; ++axis) {
            const __m256 towards = _mm256_sub_ps(neighbour[axis], position[axis]);
            const __m256 direction = _mm256_div_ps(towards, length);
            _mm256_store_ps(&own.direction[nearSlot][axis][at], direction);
            // From the far end: (node - neighbour) / length.
            const __m256 zero = _mm256_cmp_ps(difference[axis], _mm256_setzero_ps(), _CMP_EQ_OQ);
            const __m256 negated = _mm256_xor_ps(direction, signBit);
            _mm256_storeu_ps(&far.direction[farSlot][axis][farAt],
                             _mm256_blendv_ps(negated, difference[axis], zero));
        }
    }
}

// The chunk of row `nodeRow` from column `c`, as wide as the grid needs there.
template <int forwardCount>
__attribute__((always_inline)) inline void evaluateForwardChunk(int nodeRow, int c, SlotRows& own,
                                                                SlotRows& below) {
    if (gridSize - c <= lanes / 2) {
        evaluateForwardChunk<forwardCount, true>(nodeRow, c, own, below);
    } else {
        evaluateForwardChunk<forwardCount, false>(nodeRow, c, own, below);
    }
}

// The forward springs of every node of row `nodeRow`.
template <int forwardCount>
void evaluateForwardRow(int nodeRow, SlotRows& own, SlotRows& below) {
    for (int c = 0; c < gridSize; c += lanes)
        evaluateForwardChunk<forwardCount>(nodeRow, c, own, below);
}

// Where a group's inputs lie, in floats from a base: lane n of record slot
// k's length at length[k] + n, and of its direction's axis at
// direction[3 * k + axis] + n. Slots past the region's nodes' read a slot
// they have, and are not stored.
struct InputRows {
    int length[maxSlots] = {};
    int direction[3 * maxSlots] = {};
};

// A group's springs from lengths and directions already worked out, one node
// in each lane, at `base` as `rows` says. The group is `count` nodes (1 to 8)
// from `first` along a row or down a column. Returns false, having stored
// nothing, where a length is zero, infinite or not a number.
template <int slotCount, bool alongRow, InputRows rows>
__attribute__((always_inline)) inline bool storeGroupFromRows(GridIndex first, int count,
                                                              const float* base) {
    // A length is usable where it is finite and above zero: as an integer,
    // its bits less one lie in 0 .. 0x7f7ffffe, the largest float's bits
    // less one. Zero, negatives, infinity and NaN all fall outside.
    __m256i lowest = _mm256_set1_epi32(0), highest = _mm256_set1_epi32(0);
#pragma GCC unroll 8
    for (int k = 0; k < slotCount; ++k) {
        const __m256i bits = _mm256_sub_epi32(
            _mm256_castps_si256(_mm256_loadu_ps(base + rows.length[k])), _mm256_set1_epi32(1));
        lowest = _mm256_min_epi32(lowest, bits);
        highest = _mm256_max_epi32(highest, bits);
    }
    const __m256i outside =
        _mm256_or_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), lowest),
                        _mm256_cmpgt_epi32(highest, _mm256_set1_epi32(0x7f7ffffe)));
    if ((_mm256_movemask_ps(_mm256_castsi256_ps(outside)) & ((1 << count) - 1)) != 0) return false;

    ClothNode* nodes[lanes];
    for (int n = 0; n < lanes; ++n) {
        // Lanes past the group take its last node again and store nothing.
        const int along = n < count ? n : count - 1;
        nodes[n] = alongRow ? &clothGrid[first.row][first.column + along]
                            : &clothGrid[first.row + along][first.column];
    }
    __m256 restLength[maxSlots];
    loadRows(nodes, offsetof(ClothNode, restLength), restLength);
    __m256 sum[3];
    loadForceSums(nodes, sum);

    GroupResults results;
    if constexpr (slotCount < maxSlots)
        results = {};  // rows past the last slot are read, not stored
    const __m256 negativeStiffness = _mm256_set1_ps(-stiffness);
#pragma GCC unroll 8
    for (int k = 0; k < slotCount; ++k) {
        const __m256 compression =
            _mm256_sub_ps(restLength[k], _mm256_loadu_ps(base + rows.length[k]));
        _mm256_store_ps(results.compression[k], compression);
        // springForce = (-stiffness * direction) * compression, added to the
        // sum slot by slot in ascending order.
#pragma GCC unroll 3
        for (int axis = 0; axis < 3; ++axis) {
            const __m256 direction = _mm256_loadu_ps(base + rows.direction[3 * k + axis]);
            const __m256 force =
                _mm256_mul_ps(_mm256_mul_ps(negativeStiffness, direction), compression);
            _mm256_store_ps(results.springForce[3 * k + axis], force);
            sum[axis] = _mm256_add_ps(sum[axis], force);
        }
    }

    // Only the slots the region's nodes have are written.
    constexpr int floats = 3 * slotCount;
#pragma GCC unroll 3
    for (int block = 0; block * lanes < floats; ++block) {
        const int blockFloats = floats - block * lanes < lanes ? floats - block * lanes : lanes;
        const std::size_t blockOffset = block * lanes * sizeof(float);
        storeRows(results.springForce + block * lanes, nodes, count,
                  offsetof(ClothNode, springForce) + blockOffset, blockFloats);
        storeRowsAt([base, block](int j) { return base + rows.direction[block * lanes + j]; },
                    nodes, count, offsetof(ClothNode, springDirection) + blockOffset, blockFloats);
    }
    storeRowsAt([base](int k) { return base + rows.length[k]; }, nodes, count,
                offsetof(ClothNode, currentLength), slotCount);
    storeRows(results.compression, nodes, count, offsetof(ClothNode, compression), slotCount);
    storeForceSums(nodes, count, sum[0], sum[1], sum[2]);
    return true;
}

// Where the slots of a region's nodes lie in their row's buffer, from the
// node's length of slot 0.
constexpr InputRows rowBufferInputs(const GridRegion& region) {
    const SlotMap map = slotMapOf(region);
    constexpr int directions = offsetof(SlotRows, direction) / sizeof(float);
    InputRows rows;
    for (int k = 0; k < maxSlots; ++k) {
        const int slot = map.interior[k < map.count ? k : 0];
        rows.length[k] = slot * bufferColumns;
        for (int axis = 0; axis < 3; ++axis)
            rows.direction[3 * k + axis] = directions + (3 * slot + axis) * bufferColumns;
    }
    return rows;
}

// The nodes of `region` in row `nodeRow` from column `c`, `count` of them,
// from their row's buffer; the direct way where a length is not usable.
template <GridRegion region>
__attribute__((always_inline)) inline void evaluateRowGroup(int nodeRow, int c, int count,
                                                            const SlotRows& rows) {
    constexpr int slotCount = slotsOf(region).count;
    const float* base = &rows.length[0][0] + bufferMargin + c;
    if (!storeGroupFromRows<slotCount, true, rowBufferInputs(region)>({nodeRow, c}, count, base)) {
        evaluateGroup<region>({nodeRow, c}, count);
    }
}

// Every group of row `nodeRow` of `region`, a row one of its rows.
template <GridRegion region>
void evaluateRow(int nodeRow, const SlotRows& rows) {
    for (int c = region.firstColumn; c <= region.lastColumn; c += lanes) {
        const int count = region.lastColumn - c + 1 < lanes ? region.lastColumn - c + 1 : lanes;
        evaluateRowGroup<region>(nodeRow, c, count, rows);
    }
}

// The nodes of columns 0 and gridLast, whose groups run down the column:
// their slots, taken from each row's buffer while it is there, with the
// rows side by side. Room for the lanes of a column's last group.
constexpr int edgeSlots = 5;
constexpr int columnRows = gridSize + lanes;

struct ColumnSlots {
    alignas(32) float length[edgeSlots][columnRows];
    alignas(32) float direction[edgeSlots][3][columnRows];
};
ColumnSlots columnSlots[2];  // column 0, column gridLast

template <GridRegion region>
__attribute__((always_inline)) inline void copyColumnNodeSlots(int nodeRow, const SlotRows& rows,
                                                               ColumnSlots& out) {
    static constexpr SlotMap map = slotMapOf(region);
    static_assert(map.count == edgeSlots);
    const int at = bufferMargin + region.firstColumn;
    for (int k = 0; k < edgeSlots; ++k) {
        out.length[k][nodeRow] = rows.length[map.interior[k]][at];
        for (int axis = 0; axis < 3; ++axis)
            out.direction[k][axis][nodeRow] = rows.direction[map.interior[k]][axis][at];
    }
}

// Where the slots of a column's nodes lie in its ColumnSlots, from the
// group's first node's length of slot 0.
constexpr InputRows columnInputs() {
    constexpr int directions = offsetof(ColumnSlots, direction) / sizeof(float);
    InputRows rows;
    for (int k = 0; k < maxSlots; ++k) {
        const int slot = k < edgeSlots ? k : 0;
        rows.length[k] = slot * columnRows;
        for (int axis = 0; axis < 3; ++axis)
            rows.direction[3 * k + axis] = directions + (3 * slot + axis) * columnRows;
    }
    return rows;
}

template <GridRegion region>
void evaluateColumn(const ColumnSlots& slots) {
    static_assert(region.firstColumn == region.lastColumn);
    for (int r = region.firstRow; r <= region.lastRow; r += lanes) {
        const int count = region.lastRow - r + 1 < lanes ? region.lastRow - r + 1 : lanes;
        if (!storeGroupFromRows<edgeSlots, false, columnInputs()>({r, region.firstColumn}, count,
                                                                  &slots.length[0][r])) {
            evaluateGroup<region>({r, region.firstColumn}, count);
        }
    }
}

void accumulateBufferedAvx2() {
    constexpr GridRegion interior = interiorRegion;
    // A row's forward springs reach into the row below it.
    fillPositionPlanes(0);
    fillPositionPlanes(1);
    evaluateForwardRow<4>(0, slotRows[0], slotRows[1]);
    evaluateRow<interiorAndEdges[3]>(0, slotRows[0]);
    for (int r = interior.firstRow; r <= interior.lastRow; ++r) {
        SlotRows& own = slotRows[r & 1];
        SlotRows& below = slotRows[(r + 1) & 1];
        fillPositionPlanes(r + 1);
        // The forward springs are worked out a chunk of eight ahead of the
        // group that needs them (its nodes and the one after), so that their
        // divisions and roots overlap the stores of the group before.
        evaluateForwardChunk<4>(r, 0, own, below);
        for (int c = interior.firstColumn; c <= interior.lastColumn; c += lanes) {
            const int count =
                interior.lastColumn - c + 1 < lanes ? interior.lastColumn - c + 1 : lanes;
            if (c - 1 + lanes < gridSize) evaluateForwardChunk<4>(r, c - 1 + lanes, own, below);
            // A whole group is worked out with its size known to the compiler.
            if (count == lanes) {
                evaluateRowGroup<interior>(r, c, lanes, own);
            } else {
                evaluateRowGroup<interior>(r, c, count, own);
            }
        }
        copyColumnNodeSlots<interiorAndEdges[1]>(r, own, columnSlots[0]);
        copyColumnNodeSlots<interiorAndEdges[2]>(r, own, columnSlots[1]);
    }
    // The last row's springs along the row: the rest it has from the row above.
    evaluateForwardRow<1>(gridLast, slotRows[gridLast & 1], slotRows[(gridLast + 1) & 1]);
    evaluateRow<interiorAndEdges[4]>(gridLast, slotRows[gridLast & 1]);
    evaluateColumn<interiorAndEdges[1]>(columnSlots[0]);
    evaluateColumn<interiorAndEdges[2]>(columnSlots[1]);
}

// Sets the shared counters to what the plain pass over `region` leaves in them.
void leaveCountersAfter(const GridRegion& region) {
    const auto after = [](int first, int last) { return first == last ? first : last + 1; };
    row = after(region.firstRow, region.lastRow);
    column = after(region.firstColumn, region.lastColumn);
    rowOffset = highestOffset(region.lastRow) + 1;
    columnOffset = highestOffset(region.lastColumn) + 1;
    slotCount = slotsOf(region).count;
}

}  // namespace

void accumulateInteriorAndEdgesAvx2() {
    accumulateBufferedAvx2();
    leaveCountersAfter(interiorAndEdges[4]);
}

#pragma GCC pop_options
