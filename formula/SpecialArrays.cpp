// Invert, Size, Size2, Find, Find2, Hist and Hist2: built-ins that take arrays
// by reference and reach their elements through the array handles.

#include "formula/ArrayElementTypes.h"
#include "formula/ArrayHandle.h"
#include "formula/MatrixInversion.h"
#include "formula/NumericRoutines.h"
#include "formula/RuntimeErrors.h"
#include "formula/SpecialArguments.h"
#include "formula/SpecialHandlers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <new>
#include <tuple>
#include <vector>

namespace formula::special {

namespace {

enum InvertDetail { InvertNotDouble = 1, InvertNotSquare = 2, InvertNoMemory = 3 };
constexpr int kSize2NotArray = 1;
// Hist uses details 1 to 3 for the number of the argument that is not floating-point, so this one
// follows them.
constexpr int kHistNotSorted = 4;
constexpr int kFindBisectionFrom = 40;

int ClampToInt(std::int64_t value)
{
    // Clamping first keeps the cast in range: a negative length becomes 0, a huge one INT_MAX.
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, INT_MAX));
}

// Gathers the n x n matrix of a two-dimensional reference, inverts it and
// stores it back; works for every storage layout.
EvalStatus InvertMatrix(const Call& call, const ArrayArgument& matrix, int n)
{
    const ARRAYDATA& array = *matrix.array;
    const int rowDimension = array.dimensionCount - 2;
    const std::int64_t rowStep = ArrayDimensionStep(array, rowDimension);
    const std::int64_t columnStep = ArrayDimensionStep(array, rowDimension + 1);
    std::vector<double> elements;
    std::vector<std::int32_t> pivots;
    try {
        elements.resize(static_cast<std::size_t>(n) * n);
        // One allocation serves as two integer work arrays of n entries each, split in the
        // GaussJordanSolve call.
        pivots.resize(2 * static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        return call.fail(InvertNoMemory);
    }
    // Counts from the referenced element, not the array's start: with rowStep 3 and columnStep 1,
    // element (2, 1) is at position + 7.
    auto at = [&](int i, int j) { return matrix.position + i * rowStep + j * columnStep; };
    // The whole matrix is read before anything is written, so a failing read leaves the user's
    // array as it was.
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            ArrayAccessOutcome reason = kArrayAccessOk;
            if (!ReadArrayElement(array, at(i, j), elements[i * n + j], &reason))
                return call.failArray(reason, matrix.number);
        }
    }
    double determinant = 0;
    // Works in place on the gathered copy, which is then stored back; the determinant becomes the
    // built-in's value.
    GaussJordanSolve(elements.data(), n, determinant, pivots.data(), pivots.data() + n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            WriteArrayElement(*matrix.array, at(i, j), elements[i * n + j]);
    call.setResult(determinant);
    return EvalStatus::Done;
}

} // namespace

EvalStatus InvertHandler(Evaluator& evaluator, Activation& activation, int opcode, int position)
{
    const Call call{evaluator, activation, opcode, position};
    ArrayArgument matrix;
    // Without a reference word the number stays -1, and the error is recorded with that.
    if (!ReadArrayArgument(call, 1, matrix) || !matrix.array)
        return call.failArray(ArrayNotAllocated, matrix.number);
    // User arrays are numbered first and built-in ones follow; Invert overwrites its argument, so
    // it takes only the former.
    if (matrix.number >= evaluator.environment().userArrayCount())
        return call.failArray(ArrayReadOnly, matrix.number);
    const ARRAYDATA& array = *matrix.array;
    if (array.elementType != ElementDouble)
        return call.fail(InvertNotDouble);
    if (array.dimensionCount < 2)
        return call.fail(InvertNotSquare);
    const std::int64_t n = array.extents[array.dimensionCount - 1];
    // The reference offset counts rows here: a 5 x 3 array referenced from row 2 leaves 3 rows and
    // passes as a 3 x 3 matrix.
    const std::int64_t rows =
        static_cast<std::int64_t>(array.extents[array.dimensionCount - 2]) - matrix.word.elementOffset;
    if (rows != n)
        return call.fail(InvertNotSquare);
    // Tested after type and shape, so an unallocated array with the wrong shape reports the shape.
    if (!array.data)
        return call.failArray(ArrayNotAllocated, matrix.number);
    // 46340 squared is 2147395600, which still fits an int; 46341 squared does not, and
    // InvertMatrix indexes with i * n + j in int.
    if (n > 46340)
        return call.fail(InvertNoMemory); // n * n elements must be countable
    return InvertMatrix(call, matrix, static_cast<int>(n));
}

EvalStatus SizeHandler(Evaluator& evaluator, Activation& activation, int opcode, int position)
{
    const Call call{evaluator, activation, opcode, position};
    ArrayArgument argument;
    // The return value can be ignored: each false return comes before the length is set, so a
    // non-array has size 0.
    ReadArrayArgument(call, 1, argument);
    call.setResult(static_cast<double>(argument.length));
    return EvalStatus::Done;
}

EvalStatus SizeOfDimensionHandler(Evaluator& evaluator, Activation& activation, int opcode, int position)
{
    const Call call{evaluator, activation, opcode, position};
    ArrayArgument argument;
    if (!ReadArrayArgument(call, 1, argument))
        return call.fail(kSize2NotArray);
    const double d = call.value(2);
    // Written as a negation so that NaN also gives 0.
    if (!(d >= 0.5) || !argument.array) {
        call.setResult(0);
        return EvalStatus::Done;
    }
    const ARRAYDATA& array = *argument.array;
    const bool ragged = IsRaggedBuiltInArray(array.builtInNumber);
    const int offset = ragged ? argument.word.dimensionOffset() & 3 : argument.word.dimensionOffset();
    // Zero-based dimension from the reference on: d = 1 gives 0, d = 1.5 gives 1. It stays a
    // double until the bound check has passed, so a huge d cannot overflow the cast.
    const double k = std::trunc(d - 0.5);
    double size = 0;
    if (offset + k < array.dimensionCount) {
        const int dimension = offset + static_cast<int>(k);
        // Later dimensions count in full. Just the first is shortened by the reference offset:
        // extent 10 from element 4 gives 6.
        if (k > 0) {
            size = array.extents[dimension];
        } else if (ragged) {
            // The lowest bit is the float flag, so the length starts one bit higher.
            size = static_cast<std::uint32_t>(argument.word.elementOffset) >> 1;
        } else {
            size = static_cast<std::uint32_t>(array.extents[dimension] -
                                              static_cast<std::uint32_t>(argument.word.elementOffset));
        }
    }
    call.setResult(size);
    return EvalStatus::Done;
}

// Find and Find2: the interval of a value in an ascending array; NaN for a
// NaN value and for arrays whose elements are not floating-point numbers.
EvalStatus FindHandler(Evaluator& evaluator, Activation& activation, int opcode, int position)
{
    const Call call{evaluator, activation, opcode, position};
    const double x = call.value(1);
    ArrayArgument argument;
    ElementRun run;
    if (std::isnan(x) || !ReadArrayArgument(call, 2, argument) || !IsFloatingType(argument.elementType)) {
        call.setResult(kNotANumber);
        return EvalStatus::Done;
    }
    int n = ClampToInt(argument.length);
    int threshold = kFindBisectionFrom;
    if (opcode == OpFind2) {
        const double c = call.value(4);
        // Argument 4 of Find2 limits the search but cannot extend it here: 2.5 gives at most 3
        // elements. Below 0.5 or NaN keeps the full length.
        if (c > 0.5)
            n = std::min(n, ClampToInt(RoundHalfUp(c)));
        else if (c == 0.5)
            n = 1;
        threshold = call.value(5) >= 1.5 ? 0 : n + 1;
    }
    // The one-based hint becomes zero-based: 3 gives 2, and 0 gives 0 because -0.5 truncates to 0.
    const int hint = TruncateToInt32(call.value(3) - 0.5);
    // The search takes a plain pointer, so the elements must be adjacent. Testing n first means an
    // empty part gives 0, even when the array has no data, while a part that cannot be resolved
    // gives NaN.
    if (n <= 0 || ResolveElementRun(argument, n, run) != 0 ||
        run.stepBytes != static_cast<std::int64_t>(GetElementSize(run.type))) {
        call.setResult(n <= 0 ? 0.0 : kNotANumber);
        return EvalStatus::Done;
    }
    const int i = run.type == ElementDouble
        ? LocateInSortedArray(x, reinterpret_cast<const double*>(run.base), n, hint, threshold)
        : LocateInSortedFloatArray(x, reinterpret_cast<const float*>(run.base), n, hint, threshold);
    // Back to a one-based number; adding in double avoids integer overflow.
    call.setResult(i + 1.0);
    return EvalStatus::Done;
}

// Hist and Hist2: counts the data values into the bins that the ascending
// edges bound (bin j takes E[j-1] < y <= E[j]; NaN goes to bin 0).
EvalStatus HistogramHandler(Evaluator& evaluator, Activation& activation, int opcode, int position)
{
    const Call call{evaluator, activation, opcode, position};
    ArrayArgument arrays[3];
    std::int64_t lengths[3] = {};
    for (int a = 0; a < 3; ++a) {
        ArrayArgument& argument = arrays[a];
        // The arguments are data, edges and counts in that order; only the counts are written, so
        // only they must be a user array.
        if (!ReadArrayArgument(call, a + 1, argument) || !argument.array)
            return call.failArray(ArrayNotAllocated, argument.number);
        if (a == 2 && argument.number >= evaluator.environment().userArrayCount())
            return call.failArray(ArrayReadOnly, argument.number);
        if (!IsFloatingType(argument.elementType))
            return call.fail(a + 1);
        if (!argument.array->data)
            return call.failArray(ArrayNotAllocated, argument.number);
        lengths[a] = argument.length;
    }
    std::int64_t nd = lengths[0];
    if (opcode == OpHist2) {
        const std::int32_t m = RoundHalfUp(call.value(4));
        // A limit of 5 on 8 values uses the first 5; zero, a negative limit or one above the
        // length uses them all.
        if (m > 0 && nd >= m)
            nd = m;
    }
    // A bin needs both an edge and a counter: 6 edges with 5 counters make 5 bins.
    const std::int64_t ne = std::min(lengths[1], lengths[2]);
    ElementRun data, edges, counts;
    for (auto [run, a, count] : {std::tuple{&data, 0, nd}, std::tuple{&edges, 1, ne}, std::tuple{&counts, 2, ne}}) {
        if (int reason = ResolveElementRun(arrays[a], count, *run))
            return call.failArray(reason, arrays[a].number);
    }
    // Equal neighbours and NaN fail too, since neither compares greater. This runs before the
    // counts are cleared, so an error leaves them untouched.
    for (std::int64_t j = 1; j < ne; ++j)
        if (!(edges.get(j) > edges.get(j - 1)))
            return call.fail(kHistNotSorted);
    const bool accumulate = opcode == OpHist2 && RoundHalfUp(call.value(5)) != 0;
    if (!accumulate)
        for (std::int64_t j = 0; j < ne; ++j)
            counts.set(j, 0);
    std::int64_t counted = 0;
    // Without bins nothing is counted; the test also protects bin 0, which NaN values use without
    // looking at an edge.
    for (std::int64_t i = 0; i < nd && ne > 0; ++i) {
        const double y = data.get(i);
        std::int64_t bin = 0;
        if (!std::isnan(y)) {
            // With edges 1, 2, 3 the value 2 stops at bin 1, and 3.5 passes them all and is
            // dropped.
            while (bin < ne && !(y <= edges.get(bin)))
                ++bin;
            if (bin == ne)
                continue;
        }
        counts.set(bin, counts.get(bin) + 1);
        ++counted;
    }
    // Values above the last edge are not included, so the result can be smaller than the number of
    // values read.
    call.setResult(static_cast<double>(counted));
    return EvalStatus::Done;
}

} // namespace formula::special
