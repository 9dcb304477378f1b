/*
 * Turns index values into positions inside an array, and positions into element addresses, for
 * both storage layouts. WalkArrayIndices builds a position by adding index × ArrayDimensionStep
 * per dimension; WalkTree takes it apart again by dividing through the same steps, so a change to
 * the steps must suit both directions. Contiguous storage needs no division, because there the
 * position is already the element offset. A position holds no address: storage and extents are
 * looked up on each access, and a failed access gives null or false with an outcome code.
 */
#include "formula/ArrayHandle.h"

namespace formula {

namespace {

// A count outside 1 to kMaxArrayDimensions becomes 0, so loops bounded by the result do not run
// past the record's extents and strides.
int DimensionCount(const ARRAYDATA& array)
{
    const int n = array.dimensionCount;
    return n >= 1 && n <= kMaxArrayDimensions ? n : 0;
}

bool UsesRaggedSteps(const ARRAYDATA& array)
{
    return array.isBlockTree() && array.dimensionCount == 3 && IsRaggedBuiltInArray(array.builtInNumber);
}

// Writes the reason on failure only; after a success the caller's variable still holds its old
// value, so test the returned pointer or bool first.
void* Fail(ArrayAccessOutcome detail, ArrayAccessOutcome* reason)
{
    if (reason)
        *reason = detail;
    return nullptr;
}

// Contiguous storage: the position is the element offset; it must lie inside
// the block the extents describe.
void* ResolveContiguous(const ARRAYDATA& array, int n, int64_t position, ArrayAccessOutcome* reason)
{
    int64_t elements = 1;
    // Stops as soon as the product passes the position. With extents 3 × 4, position 11 gives 1,
    // 3, 12 and is accepted, while position 12 is refused.
    for (int d = 0; d < n && elements <= position; ++d)
        elements *= array.extents[d];
    if (position >= elements)
        return Fail(kArrayIndexOutOfBounds, reason);
    return ElementAddress(array.data, array.elementType, position);
}

// Block tree: splits the position into one index per dimension and follows
// the pointer tables down to `stopDepth`; returns the table (stopDepth < n − 1
// gives the table at that depth) with the index into it.
void* WalkTree(const ARRAYDATA& array, int64_t position, int stopDepth, uint32_t& index, ArrayAccessOutcome* reason)
{
    void* node = array.data;
    int64_t rest = position;
    // With extents 2 × 3 × 4 the steps are 12, 4 and 1, so position 17 splits into index 1 (rest
    // 5), 1 (rest 1) and 1.
    for (int d = 0; d <= stopDepth; ++d) {
        const int64_t step = ArrayDimensionStep(array, d);
        const int64_t i = step > 0 ? rest / step : 0;
        rest = step > 0 ? rest % step : 0;
        if (i >= array.extents[d])
            return Fail(kArrayIndexOutOfBounds, reason);
        index = static_cast<uint32_t>(i);
        // Returns before the entry is read, so a table entry that is itself null can still be
        // located.
        if (d == stopDepth)
            return node;
        node = static_cast<void**>(node)[i];
        if (!node)
            return Fail(kArrayIndexOutOfBounds, reason);
    }
    return node;
}

} // namespace

bool IsRaggedBuiltInArray(int32_t builtInNumber)
{
    // Built-in kinds count from 1: XC 1, FC 2, XL 4, FX 6, XF 16, FA 17.
    switch (builtInNumber) {
    case 1:
    case 2:
    case 4:
    case 6:
    case 16:
    case 17: return true;
    default: return false;
    }
}

int64_t ArrayDimensionStep(const ARRAYDATA& array, int dimension)
{
    const int n = DimensionCount(array);
    if (dimension < 0 || dimension >= n)
        return 0;
    if (!array.isBlockTree())
        return array.strides[dimension];
    if (UsesRaggedSteps(array)) {
        if (dimension == 2)
            return 1;
        // With extents[1] = 5, indices 1, 2, 7 give (5 + 2) × 2^24 + 7, whatever the last extent
        // is.
        return dimension == 1 ? kRaggedLeafRadix : kRaggedLeafRadix * array.extents[1];
    }
    int64_t step = 1;
    for (int d = dimension + 1; d < n; ++d)
        step *= array.extents[d];
    return step;
}

// On failure the result keeps the sum of the indices accepted so far; use it only after
// kArrayAccessOk. A count of 0 returns the start position unchanged.
ArrayAccessOutcome WalkArrayIndices(const ARRAYDATA& array, const ArrayWalkStart& start, const double* indexValues,
                                    int count, ArrayWalkResult& result)
{
    const int n = DimensionCount(array);
    result.position = start.position;
    result.lastIndex = 0;
    for (int k = 0; k < count; ++k) {
        const int dimension = start.dimensionOffset + k;
        if (dimension < 0 || dimension >= n)
            return kArrayIndexOutOfBounds;
        const uint32_t extent = k == 0 ? start.firstExtent : array.extents[dimension];
        // Index value 3 becomes 2.5 and so entry 2; a first index that counts from zero turns 2
        // into 2.5, the same entry.
        const double shifted = k == 0 && start.firstCountsFromZero ? indexValues[k] + 0.5 : indexValues[k] - 0.5;
        uint32_t index = 0;
        if (!IndexFromShiftedValue(shifted, extent, index))
            return kArrayIndexOutOfBounds;
        result.position += static_cast<int64_t>(index) * ArrayDimensionStep(array, dimension);
        result.lastIndex = index;
    }
    return kArrayAccessOk;
}

void* ResolveArrayPosition(const ARRAYDATA& array, int64_t position, ArrayAccessOutcome* reason)
{
    // Tested before the position, so that missing storage is reported as such even when the
    // position is bad too.
    if (!array.data)
        return Fail(kArrayNotAllocated, reason);
    const int n = DimensionCount(array);
    if (n == 0 || position < 0 || !IsValidElementType(array.elementType))
        return Fail(kArrayIndexOutOfBounds, reason);
    if (!array.isBlockTree())
        return ResolveContiguous(array, n, position, reason);
    uint32_t index = 0;
    // Stopping at the last dimension yields the leaf block, with `index` counting elements inside
    // it.
    void* leaf = WalkTree(array, position, n - 1, index, reason);
    return leaf ? ElementAddress(leaf, array.elementType, index) : nullptr;
}

void** ResolveArrayTableEntry(const ARRAYDATA& array, int64_t position, int depth, ArrayAccessOutcome* reason)
{
    if (!array.data)
        return static_cast<void**>(Fail(kArrayNotAllocated, reason));
    const int n = DimensionCount(array);
    // The last dimension has no pointer table, so a tree of one dimension has no valid depth here.
    // The element type is not needed, since the walk ends above the leaves.
    if (!array.isBlockTree() || depth < 0 || depth >= n - 1 || position < 0)
        return static_cast<void**>(Fail(kArrayIndexOutOfBounds, reason));
    uint32_t index = 0;
    void* table = WalkTree(array, position, depth, index, reason);
    return table ? static_cast<void**>(table) + index : nullptr;
}

bool ReadArrayElement(const ARRAYDATA& array, int64_t position, double& value, ArrayAccessOutcome* reason)
{
    // `value` stays untouched when the position does not resolve.
    const void* address = ResolveArrayPosition(array, position, reason);
    if (!address)
        return false;
    value = GetTypedValue(address, array.elementType);
    return true;
}

bool WriteArrayElement(ARRAYDATA& array, int64_t position, double value, ArrayAccessOutcome* reason)
{
    void* address = ResolveArrayPosition(array, position, reason);
    if (!address)
        return false;
    SetTypedValue(value, address, array.elementType);
    return true;
}

} // namespace formula
