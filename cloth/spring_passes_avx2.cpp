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
        for (int n = 0; n < lanes; ++n) nodes[n] = &clothGrid[nodeRow][c + n < gridSize ? c + n : gridLast];
        __m256 position[4];
        loadPositions(nodes, position);
        for (int axis = 0; axis < 3; ++axis) _mm256_storeu_ps(positionPlanes[axis] + first + c, position[axis]);
    }
}

// Asks for the records of the eight nodes after the group that starts at
// (nodeRow, firstColumn) to be fetched for writing while this group is worked
// out: that group's stores would otherwise wait for each line in turn.
inline void prefetchNextGroup(int nodeRow, int firstColumn) {
    const int next = nodeRow * gridSize + firstColumn + lanes;
    if (next + lanes > gridSize * gridSize) return;
    const char* records = reinterpret_cast<const char*>(&clothGrid[0][0] + next);
    for (std::size_t line = 0; line < lanes * sizeof(ClothNode); line += 64) {
        _mm_prefetch(records + line, _MM_HINT_ET0);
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
    for (int n = 0; n < 4; ++n) v[n] = loadHalves(&nodes[n]->springForceSum.x, &nodes[n + 4]->springForceSum.x);
    transposeHalves(v[0], v[1], v[2], v[3]);
    for (int axis = 0; axis < 3; ++axis) sum[axis] = v[axis];
}

inline void storeForceSums(ClothNode* const nodes[lanes], int count, __m256 x, __m256 y, __m256 z) {
    __m256 w = _mm256_setzero_ps();
    transposeHalves(x, y, z, w);
    const __m256 v[4] = {x, y, z, w};  // node n in the low half, node n + 4 in the high half
    for (int n = 0; n < 4 && n < count; ++n) storeVector(&nodes[n]->springForceSum, _mm256_castps256_ps128(v[n]));
    for (int n = 0; n < 4 && n + 4 < count; ++n) {
        storeVector(&nodes[n + 4]->springForceSum, _mm256_extractf128_ps(v[n], 1));
    }
}

// float(sqrt((x² + y²) + z²)), the squares and sums in double, for four springs.
inline __m128 springLengths(__m128 x, __m128 y, __m128 z) {
    const __m256d xd = _mm256_cvtps_pd(x), yd = _mm256_cvtps_pd(y), zd = _mm256_cvtps_pd(z);
    const __m256d squared =
        _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(xd, xd), _mm256_mul_pd(yd, yd)), _mm256_mul_pd(zd, zd));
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
    const float* const planes[3] = {positionPlanes[0] + index, positionPlanes[1] + index, positionPlanes[2] + index};
    const GroupLanes<alongRow> groupLanes(count);

    GroupResults results;
    if constexpr (slots.count < maxSlots) results = {};  // rows past the last slot are read, not stored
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
            for (int axis = 0; axis < 3; ++axis) halves[axis] = groupLanes.half(difference[axis], half);
            lengths[half] = springLengths(halves[0], halves[1], halves[2]);
        }
        const __m256 length = _mm256_set_m128(lengths[1], lengths[0]);
        _mm256_store_ps(results.currentLength[k], length);
        zeroLength = _mm256_or_ps(zeroLength, _mm256_cmp_ps(length, _mm256_setzero_ps(), _CMP_EQ_OQ));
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
        const __m256 compression = _mm256_sub_ps(restLength[k], _mm256_load_ps(results.currentLength[k]));
        _mm256_store_ps(results.compression[k], compression);
        // springForce = (-stiffness * direction) * compression, added to the
        // sum slot by slot in ascending order.
        for (int axis = 0; axis < 3; ++axis) {
            const __m256 direction = _mm256_load_ps(results.springDirection[3 * k + axis]);
            const __m256 force = _mm256_mul_ps(_mm256_mul_ps(negativeStiffness, direction), compression);
            _mm256_store_ps(results.springForce[3 * k + axis], force);
            sum[axis] = _mm256_add_ps(sum[axis], force);
        }
    }

    // Only the slots the region's nodes have are written.
    for (int block = 0; block * lanes < 3 * slots.count; ++block) {
        const int floats = 3 * slots.count - block * lanes < lanes ? 3 * slots.count - block * lanes : lanes;
        const std::size_t blockOffset = block * lanes * sizeof(float);
        storeRows(results.springForce + block * lanes, nodes, count, offsetof(ClothNode, springForce) + blockOffset,
                  floats);
        storeRows(results.springDirection + block * lanes, nodes, count,
                  offsetof(ClothNode, springDirection) + blockOffset, floats);
    }
    storeRows(results.currentLength, nodes, count, offsetof(ClothNode, currentLength), slots.count);
    storeRows(results.compression, nodes, count, offsetof(ClothNode, compression), slots.count);
    storeForceSums(nodes, count, sum[0], sum[1], sum[2]);
}

// The interior pass evaluates each spring once rather than once from each
// end. A spring's length is the same from both ends, and the direction from
// the far end is the near end's direction negated: the two differences are
// negations of each other, and so are the quotients. The one exception is a
// zero difference, +0 or -0 according to the operands; there the quotient is
// that zero itself. Both hold wherever the length is finite and not zero;
// other groups take the direct way above.
//
// Row by row, every node's four springs forward, to (0, +1), (+1, -1),
// (+1, 0) and (+1, +1), are its slots 4 to 7, and seen from the far end they
// are slot 3 of the node to the right and slots 2, 1 and 0 of the three
// nodes below. They are worked out eight nodes at a time, just ahead of the
// groups that need them, into one of two row buffers (the previous row's
// serves this row's slots 0 to 2).
constexpr int forwardSlots = 4;
constexpr int firstForwardSlot = 4;
// Room for a whole row of groups, read one column either side.
constexpr int bufferColumns = (gridSize + lanes - 1) / lanes * lanes + 2 * lanes;

struct ForwardSprings {
    alignas(32) float length[forwardSlots][bufferColumns];
    alignas(32) float direction[forwardSlots][3][bufferColumns];      // from the row's node
    alignas(32) float farDirection[forwardSlots][3][bufferColumns];   // from the far end
};
ForwardSprings forwardRows[2];

// The forward springs of the eight nodes of row `nodeRow` from column `c`
// (lanes past the grid's last column included, as if it went on).
__attribute__((always_inline)) inline void evaluateForwardChunk(int nodeRow, int c, ForwardSprings& out) {
    const __m256 signBit = _mm256_set1_ps(-0.0f);
    const int index = nodeRow * gridSize + c;
    const int bufferColumn = lanes + c;  // node c's: a group's reads one to either side stay inside
    __m256 position[3];
    for (int axis = 0; axis < 3; ++axis) position[axis] = _mm256_loadu_ps(positionPlanes[axis] + index);
    for (int f = 0; f < forwardSlots; ++f) {
        const GridIndex offset = slotsOf(interiorRegion).offsets[firstForwardSlot + f];
        const int neighbourIndex = index + offset.row * gridSize + offset.column;
        __m256 neighbour[3], difference[3];
        __m128 halves[2][3];
        for (int axis = 0; axis < 3; ++axis) {
            neighbour[axis] = _mm256_loadu_ps(positionPlanes[axis] + neighbourIndex);
            difference[axis] = _mm256_sub_ps(position[axis], neighbour[axis]);  // node - neighbour
            halves[0][axis] = _mm256_castps256_ps128(difference[axis]);
            halves[1][axis] = _mm256_extractf128_ps(difference[axis], 1);
        }
        const __m256 length = _mm256_set_m128(springLengths(halves[1][0], halves[1][1], halves[1][2]),
                                              springLengths(halves[0][0], halves[0][1], halves[0][2]));
        _mm256_store_ps(&out.length[f][bufferColumn], length);
        for (int axis = 0; axis < 3; ++axis) {
            const __m256 towards = _mm256_sub_ps(neighbour[axis], position[axis]);
            const __m256 direction = _mm256_div_ps(towards, length);
            _mm256_store_ps(&out.direction[f][axis][bufferColumn], direction);
            // From the far end: (node - neighbour) / length.
            const __m256 zero = _mm256_cmp_ps(difference[axis], _mm256_setzero_ps(), _CMP_EQ_OQ);
            const __m256 negated = _mm256_xor_ps(direction, signBit);
            _mm256_store_ps(&out.farDirection[f][axis][bufferColumn], _mm256_blendv_ps(negated, difference[axis], zero));
        }
    }
}

// The forward springs of every node of row `nodeRow`.
void evaluateForwardRow(int nodeRow, ForwardSprings& out) {
    for (int c = 0; c < gridSize; c += lanes) evaluateForwardChunk(nodeRow, c, out);
}

// Where slot k of the node at buffer column `bufferColumn` is found: its own
// forward springs for slots 4 to 7, the far ends of a neighbour's for 0 to 3.
struct SlotSource {
    int forwardSlot;
    bool previousRow;
    int columnShift;
    bool farEnd;
};
constexpr SlotSource slotSources[maxSlots] = {
    {3, true, -1, true},   // (-1, -1): the (+1, +1) spring of the node above left
    {2, true, 0, true},    // (-1, 0): the (+1, 0) spring of the node above
    {1, true, +1, true},   // (-1, +1): the (+1, -1) spring of the node above right
    {0, false, -1, true},  // (0, -1): the (0, +1) spring of the node to the left
    {0, false, 0, false}, {1, false, 0, false}, {2, false, 0, false}, {3, false, 0, false},
};

// Interior nodes (nodeRow, firstColumn) onwards, `count` of them, from the
// row buffers. Returns false, having stored nothing, where a length is zero,
// infinite or not a number.
__attribute__((always_inline)) inline bool evaluateInteriorGroup(int nodeRow, int firstColumn, int count,
                                                                 const ForwardSprings& above,
                                                                 const ForwardSprings& own) {
    const int bufferColumn = lanes + firstColumn;
    const float* lengthRows[maxSlots];
    const float* directionRows[3 * maxSlots];
    for (int k = 0; k < maxSlots; ++k) {
        const SlotSource& source = slotSources[k];
        const ForwardSprings& springs = source.previousRow ? above : own;
        const int at = bufferColumn + source.columnShift;
        lengthRows[k] = &springs.length[source.forwardSlot][at];
        for (int axis = 0; axis < 3; ++axis) {
            const auto& directions = source.farEnd ? springs.farDirection : springs.direction;
            directionRows[3 * k + axis] = &directions[source.forwardSlot][axis][at];
        }
    }

    // A length is usable where it is finite and above zero: as an integer,
    // its bits less one lie in 0 .. 0x7f7ffffe, the largest float's bits
    // less one. Zero, negatives, infinity and NaN all fall outside.
    __m256i lowest = _mm256_set1_epi32(0), highest = _mm256_set1_epi32(0);
    for (int k = 0; k < maxSlots; ++k) {
        const __m256i bits = _mm256_sub_epi32(_mm256_castps_si256(_mm256_loadu_ps(lengthRows[k])), _mm256_set1_epi32(1));
        lowest = _mm256_min_epi32(lowest, bits);
        highest = _mm256_max_epi32(highest, bits);
    }
    const __m256i outside = _mm256_or_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), lowest),
                                            _mm256_cmpgt_epi32(highest, _mm256_set1_epi32(0x7f7ffffe)));
    if ((_mm256_movemask_ps(_mm256_castsi256_ps(outside)) & ((1 << count) - 1)) != 0) return false;

    ClothNode* nodes[lanes];
    for (int n = 0; n < lanes; ++n) nodes[n] = &clothGrid[nodeRow][firstColumn + (n < count ? n : count - 1)];
    __m256 restLength[maxSlots];
    loadRows(nodes, offsetof(ClothNode, restLength), restLength);
    __m256 sum[3];
    loadForceSums(nodes, sum);

    GroupResults results;
    const __m256 negativeStiffness = _mm256_set1_ps(-stiffness);
    for (int k = 0; k < maxSlots; ++k) {
        const __m256 compression = _mm256_sub_ps(restLength[k], _mm256_loadu_ps(lengthRows[k]));
        _mm256_store_ps(results.compression[k], compression);
        for (int axis = 0; axis < 3; ++axis) {
            const __m256 direction = _mm256_loadu_ps(directionRows[3 * k + axis]);
            const __m256 force = _mm256_mul_ps(_mm256_mul_ps(negativeStiffness, direction), compression);
            _mm256_store_ps(results.springForce[3 * k + axis], force);
            sum[axis] = _mm256_add_ps(sum[axis], force);
        }
    }

    for (int block = 0; block < 3; ++block) {
        const std::size_t blockOffset = block * lanes * sizeof(float);
        storeRows(results.springForce + block * lanes, nodes, count, offsetof(ClothNode, springForce) + blockOffset,
                  lanes);
        storeRows(directionRows + block * lanes, nodes, count, offsetof(ClothNode, springDirection) + blockOffset,
                  lanes);
    }
    storeRows(lengthRows, nodes, count, offsetof(ClothNode, currentLength), lanes);
    storeRows(results.compression, nodes, count, offsetof(ClothNode, compression), lanes);
    storeForceSums(nodes, count, sum[0], sum[1], sum[2]);
    return true;
}

void accumulateInteriorAvx2() {
    constexpr GridRegion interior = interiorRegion;
    // A row's forward springs reach into the row below it.
    fillPositionPlanes(0);
    fillPositionPlanes(1);
    evaluateForwardRow(0, forwardRows[0]);
    for (int r = interior.firstRow; r <= interior.lastRow; ++r) {
        const ForwardSprings& above = forwardRows[(r - 1) & 1];
        ForwardSprings& own = forwardRows[r & 1];
        fillPositionPlanes(r + 1);
        // The forward springs are worked out a chunk of eight ahead of the
        // group that needs them (its nodes and the one after), so that their
        // divisions and roots overlap the stores of the group before.
        evaluateForwardChunk(r, 0, own);
        for (int c = interior.firstColumn; c <= interior.lastColumn; c += lanes) {
            const int count = interior.lastColumn - c + 1 < lanes ? interior.lastColumn - c + 1 : lanes;
            if (c - 1 + lanes < gridSize) evaluateForwardChunk(r, c - 1 + lanes, own);
            prefetchNextGroup(r, c);
            // A whole group is worked out with its size known to the compiler.
            const bool done = count == lanes ? evaluateInteriorGroup(r, c, lanes, above, own)
                                             : evaluateInteriorGroup(r, c, count, above, own);
            if (!done) evaluateGroup<interior>({r, c}, count);
        }
    }
}

// Every node of `region` in groups of eight along its rows, or down its
// column where it is one column wide.
template <GridRegion region>
void accumulateRegionAvx2() {
    const auto groupSize = [](int remaining) { return remaining < lanes ? remaining : lanes; };
    if constexpr (region.firstColumn != region.lastColumn) {
        for (int r = region.firstRow; r <= region.lastRow; ++r) {
            for (int c = region.firstColumn; c <= region.lastColumn; c += lanes) {
                evaluateGroup<region>({r, c}, groupSize(region.lastColumn - c + 1));
            }
        }
    } else {
        for (int r = region.firstRow; r <= region.lastRow; r += lanes) {
            evaluateGroup<region>({r, region.firstColumn}, groupSize(region.lastRow - r + 1));
        }
    }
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
    accumulateInteriorAvx2();  // fills the position planes as it goes
    accumulateRegionAvx2<interiorAndEdges[1]>();
    accumulateRegionAvx2<interiorAndEdges[2]>();
    accumulateRegionAvx2<interiorAndEdges[3]>();
    accumulateRegionAvx2<interiorAndEdges[4]>();
    leaveCountersAfter(interiorAndEdges[4]);
}

#pragma GCC pop_options
