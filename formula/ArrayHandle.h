#pragma once
// Element access by index and the handles that stand for array elements in
// compiled code. The language never hands raw addresses around: a reference
// to an element or to a part of an array is an ArrayHandle, the array number
// plus a position inside that array. A position is the sum of index × step
// over the dimensions, with
// - contiguous storage: the step of a dimension is its stride, so the
//   position is the element offset from the start of the block;
// - block-tree storage: row-major steps from the extents, so the position is
//   the element's number in index order, which ResolveArrayPosition turns
//   into a walk down the pointer tables;
// - the six built-in arrays whose last extent differs from row to row (XC,
//   FC, XL, FX, XF, FA): the last dimension has step 1, the second the fixed
//   radix kRaggedLeafRadix, the first extents[1] × kRaggedLeafRadix, so a
//   position does not depend on the length of the row it lies in.
// Because steps are additive, a reference that fixes some leading indices is
// just a start position; indices given later through a subroutine's formal
// parameter add to it.

#include "formula/ArrayData.h"
#include "formula/ArrayElementTypes.h"

#include <cstdint>

namespace formula {

// Outcome of an access: 0, or the detail code of run-time error kind 1 that
// the evaluator records (RuntimeErrors.h): 1 index out of bounds, 2 array not
// allocated.
using ArrayAccessOutcome = int32_t;
inline constexpr ArrayAccessOutcome kArrayAccessOk = 0;
inline constexpr ArrayAccessOutcome kArrayIndexOutOfBounds = 1;
inline constexpr ArrayAccessOutcome kArrayNotAllocated = 2;

// Leaf length limit of the six ragged built-in arrays' positions: a free
// curve, formula or profile of more points cannot be addressed beyond it.
inline constexpr int64_t kRaggedLeafRadix = int64_t(1) << 24;

// Built-in kinds (ARRAYDATA::builtInNumber) of XC, FC, XL, FX, XF and FA.
bool IsRaggedBuiltInArray(int32_t builtInNumber);

// A reference to an element or to the part of an array that starts there.
struct ArrayHandle {
    int32_t array = -1;   // array number: user arrays first, then the 18 built-in ones
    int64_t position = 0; // see above
};

// Position distance between two consecutive values of index `dimension`.
int64_t ArrayDimensionStep(const ARRAYDATA& array, int dimension);

// Turns one index value of the language into a 0-based index of a dimension
// of `extent` entries. `shifted` is the index value minus 0.5 (plus 0.5 for
// the first index of XL, I2FT, I2FX, NLFT and NLFX, which counts from 0):
// valid when 0 <= shifted < extent, so a fraction of one half selects the
// higher index. NaN is out of bounds.
inline bool IndexFromShiftedValue(double shifted, uint32_t extent, uint32_t& index)
{
    if (!(shifted >= 0.0) || !(shifted < static_cast<double>(extent)))
        return false;
    index = static_cast<uint32_t>(shifted);
    return true;
}

// Where an index walk starts: a whole array (dimension offset 0, first extent
// = extent 0, start 0) or the part bound to a formal parameter.
struct ArrayWalkStart {
    int32_t dimensionOffset = 0;      // leading dimensions already fixed
    uint32_t firstExtent = 0;         // entries left in the first remaining dimension
    int64_t position = 0;             // position of the part's first element
    bool firstCountsFromZero = false; // the walk's first index counts from 0
};

struct ArrayWalkResult {
    int64_t position = 0;
    uint32_t lastIndex = 0; // 0-based value of the last index walked (0 when none)
};

// Walks `count` index values of the language (1-based, or 0-based for the
// first when the start says so) from `start`: checks each against its extent
// (the first against start.firstExtent) and adds index × step. Returns
// kArrayAccessOk or kArrayIndexOutOfBounds (also for an index beyond the
// array's dimensions).
ArrayAccessOutcome WalkArrayIndices(const ARRAYDATA& array, const ArrayWalkStart& start, const double* indexValues,
                                    int count, ArrayWalkResult& result);

// The address of the element at `position`, or null with the reason:
// kArrayNotAllocated when the array has no storage, kArrayIndexOutOfBounds when
// the position lies outside the current extents or leads to an empty block of
// a block tree.
void* ResolveArrayPosition(const ARRAYDATA& array, int64_t position, ArrayAccessOutcome* reason = nullptr);

// For a block tree: the address of the pointer-table entry at `depth` (0 to
// n − 2) on the way to `position` (what a reference that stops above the
// leaves denotes for a user library); null as ResolveArrayPosition.
void** ResolveArrayTableEntry(const ARRAYDATA& array, int64_t position, int depth,
                              ArrayAccessOutcome* reason = nullptr);

// Typed element read and write at a position; false with the reason when the
// position does not resolve.
bool ReadArrayElement(const ARRAYDATA& array, int64_t position, double& value, ArrayAccessOutcome* reason = nullptr);
bool WriteArrayElement(ARRAYDATA& array, int64_t position, double value, ArrayAccessOutcome* reason = nullptr);

// A position travels in a double value slot; positions up to 2^53 are exact.
inline double PositionToSlotValue(int64_t position)
{
    return static_cast<double>(position);
}
// The position in a slot value (rounded half up, as addresses in slots are);
// false for a negative, non-finite or too large value.
inline bool SlotValueToPosition(double value, int64_t& position)
{
    if (!(value > -0.5 && value < 9007199254740992.0))
        return false;
    // value + 0.5 would itself round above 2^52; the fraction is exact.
    const int64_t whole = static_cast<int64_t>(value);
    position = value - static_cast<double>(whole) >= 0.5 ? whole + 1 : whole;
    return true;
}

} // namespace formula
