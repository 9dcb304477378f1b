// Array element access: turns the index values of an array reference into a
// position (ArrayHandle.h), reads the element, remembers it as an assignment
// target, or makes a handle to the part of the array that starts there, which
// a subroutine can receive.

#include "formula/ArrayHandle.h"
#include "formula/Evaluator.h"
#include "formula/RuntimeErrors.h"

#include <cstdint>

namespace formula {

namespace {

// The built-in arrays whose first index counts from 0 (kinds count from 1:
// XL 4, I2FT 11, I2FX 12, NLFT 13, NLFX 14).
bool firstIndexFromZero(int builtInNumber)
{
    switch (builtInNumber - 1) {
    case ArrXL:
    case ArrI2FT:
    case ArrI2FX:
    case ArrNLFT:
    case ArrNLFX: return true;
    default: return false;
    }
}

// floor(v) as an int within the range that array indices can take.
int leadingIndex(double v)
{
    if (!(v > -2147483648.0 && v < 2147483647.0))
        return -1;
    int i = static_cast<int>(v);
    return v < 0 ? i - 1 : i;
}

} // namespace

EvalStatus Evaluator::accessArray(Activation& activation, int position, int arrayNumber, const FORMALDATA* formal)
{
    const OPDATA& code = *activation.frame.code;
    const Instruction& instruction = code.instructions[position];
    double* const* args = activation.args + instruction.argStart;
    auto fail = [&](int detail) {
        activation.values[instruction.resultSlot] = kNotANumber;
        RecordArrayError(detail, position, activation.frame, arrayNumber);
        return EvalStatus::Error;
    };
    ARRAYDATA* array = m_environment.array(arrayNumber);
    if (!array || !array->data)
        return fail(ArrayNotAllocated);
    const bool ragged = IsRaggedBuiltInArray(array->builtInNumber);

    int dimensionOffset = formal ? formal->dimensionOffset : 0;
    ArrayWalkStart start;
    start.dimensionOffset = ragged ? dimensionOffset & 3 : dimensionOffset;
    start.firstExtent = formal ? static_cast<std::uint32_t>(formal->firstExtent) : array->extents[0];
    start.position = formal ? formal->position : 0;
    start.firstCountsFromZero = !formal && firstIndexFromZero(array->builtInNumber);
    const int dimensions = formal ? formal->dimensionsLeft : array->dimensionCount;
    if (dimensions < 0 || dimensions > kMaxArrayDimensions || instruction.argCount < dimensions + 1)
        return fail(ArrayIndexOutOfBounds);

    const double count = *args[dimensions];
    const bool partial = count >= 0;
    int used = dimensions;
    if (partial && count + 0.5 < dimensions)
        used = static_cast<int>(count + 0.5);

    // The row of a ragged array that the first index selects, counted from 0
    // over the whole array (for XL the record, for FX the function).
    int row = 0;
    if (ragged) {
        // The third extent and the type follow the curve, formula or layer
        // that the leading indices select.
        if (start.dimensionOffset >= 2) {
            // A part of one row: the caller fixed the row. Positions count
            // from the row's start, so the extent is the part's entries plus
            // those cut off in front of it.
            array->elementType = formal && formal->kind == RefFloatArray ? ElementFloat : ElementDouble;
            array->extents[2] = start.firstExtent + static_cast<std::uint32_t>(start.position % kRaggedLeafRadix);
        } else if (used > 0) {
            double v = static_cast<double>(array->extents[start.dimensionOffset]) - start.firstExtent + *args[0] - 0.5;
            int j = 0;
            if (start.dimensionOffset == 0) {
                row = start.firstCountsFromZero ? leadingIndex(*args[0] + 0.5) : leadingIndex(v);
                j = used > 1 ? leadingIndex(*args[1] - 0.5) : 0;
            } else {
                row = dimensionOffset / 4;
                j = leadingIndex(v);
            }
            m_environment.refreshVariableArray(*array, row, j);
        }
    }

    double indexValues[kMaxArrayDimensions];
    for (int d = 0; d < used; ++d)
        indexValues[d] = *args[d];
    ArrayWalkResult walk;
    if (WalkArrayIndices(*array, start, indexValues, used, walk) != kArrayAccessOk)
        return fail(ArrayIndexOutOfBounds);

    if (!partial) {
        ArrayAccessOutcome reason = kArrayAccessOk;
        double value = 0;
        if (!ReadArrayElement(*array, walk.position, value, &reason))
            return fail(reason);
        activation.values[instruction.resultSlot] = value;
        activation.accumulator = value;
        if (instruction.targetFlag) {
            activation.target = ElementTarget{arrayNumber, walk.position};
            return EvalStatus::Done;
        }
        if (instruction.storeFlag)
            return storeIntoTarget(activation, position);
        return EvalStatus::Done;
    }

    // A handle to the part of the array from the selected element on: the
    // dimensions before the last given index are fixed, and in the last
    // given one the leading entries are cut off.
    double value = PositionToSlotValue(walk.position);
    activation.values[instruction.resultSlot] = value;
    activation.accumulator = value;
    const int fixed = start.dimensionOffset + (used > 1 ? used - 1 : 0);
    int newOffset = dimensionOffset + (used > 1 ? used - 1 : 0);
    std::int64_t last = used > 0 ? walk.lastIndex : 0;
    std::int64_t elementOffset;
    if (!ragged) {
        elementOffset = used < 2 ? static_cast<std::int64_t>(array->extents[fixed]) - start.firstExtent + last : last;
    } else {
        // The row travels in the upper bits of the dimension offset.
        if (fixed == 1 && start.dimensionOffset == 0)
            newOffset = 1 + 4 * row;
        std::int64_t remaining = used < 2 ? start.firstExtent - last : array->extents[fixed] - last;
        elementOffset = 2 * remaining + (fixed == 2 && array->elementType == ElementFloat ? 1 : 0);
    }
    writeRefWord(activation.values + instruction.resultSlot + code.nSlots,
                 REFWORD::make(RefArray, arrayNumber, newOffset, static_cast<std::int32_t>(elementOffset)));
    if (instruction.storeFlag)
        return storeIntoTarget(activation, position);
    return EvalStatus::Done;
}

EvalStatus Evaluator::storeIntoTarget(Activation& activation, int position)
{
    const ElementTarget& target = activation.target;
    if (target.arrayNumber < 0)
        return EvalStatus::Done;
    if (target.arrayNumber >= m_environment.userArrayCount()) {
        RecordArrayError(ArrayReadOnly, position, activation.frame, target.arrayNumber);
        return EvalStatus::Error;
    }
    ARRAYDATA* array = m_environment.array(target.arrayNumber);
    ArrayAccessOutcome reason = kArrayNotAllocated;
    if (!array || !WriteArrayElement(*array, target.position, activation.accumulator, &reason)) {
        RecordArrayError(reason, position, activation.frame, target.arrayNumber);
        return EvalStatus::Error;
    }
    return EvalStatus::Done;
}

} // namespace formula
