// Element access by index and the handles that stand for elements and parts
// of arrays: bounds, layouts, references passed on with leading indices, and
// the built-in arrays whose rows differ in length.
#include "ArrayFixture.h"

#include "formula/ArrayHandle.h"
#include "formula/RuntimeErrors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace formula;
using formula::testing::Layout;
using formula::testing::MakeArray;
using formula::testing::OwnedArray;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr Layout kLayouts[] = {Layout::Contiguous, Layout::BlockTree};

// Only the first extent has to be filled in, because the bound of the first index comes from the
// start and not from the record. Parts of arrays use this to shorten that dimension. The value is
// copied, so a start built before the extents change keeps the old bound.
ArrayWalkStart WholeArray(const ARRAYDATA& array)
{
    ArrayWalkStart start;
    start.firstExtent = array.extents[0];
    return start;
}

TEST(ArrayHandles, OutcomesAreTheRuntimeErrorDetails)
{
    // The two sets of constants must keep equal values, so that an outcome can stand as an error
    // detail without translation.
    EXPECT_EQ(kArrayIndexOutOfBounds, ArrayIndexOutOfBounds);
    EXPECT_EQ(kArrayNotAllocated, ArrayNotAllocated);
}

TEST(ArrayHandles, IndicesCountFromOneAndRoundToTheNearestElement)
{
    struct Case {
        double index;
        double value; // element i holds 10 i; 0: out of bounds
    };
    // The bounds check applies to the rounded index: 5.49 becomes 5 and is valid, 5.5 becomes 6
    // and is not, and 0.49 becomes 0, which lies before the first element.
    const Case cases[] = {{1, 10},   {1.4, 10}, {1.5, 20}, {5, 50}, {5.49, 50}, {0, 0},
                          {0.49, 0}, {5.5, 0},  {6, 0},    {-1, 0}, {kNaN, 0}};
    for (Layout layout : kLayouts) {
        OwnedArray array({5}, ElementInt16, layout);
        for (double i = 1; i <= 5; ++i)
            array.set({i}, 10 * i);
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "index " << c.index);
            ArrayWalkResult walk;
            const ArrayAccessOutcome outcome =
                WalkArrayIndices(array.record, WholeArray(array.record), &c.index, 1, walk);
            // Zero can mark the refused cases because the stored values run from 10 to 50.
            if (c.value == 0) {
                EXPECT_EQ(outcome, kArrayIndexOutOfBounds);
                continue;
            }
            ASSERT_EQ(outcome, kArrayAccessOk);
            double value = 0;
            ASSERT_TRUE(ReadArrayElement(array.record, walk.position, value));
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(ArrayHandles, FirstIndexCanCountFromZero)
{
    OwnedArray array({3, 2}, ElementDouble, Layout::BlockTree);
    array.set({1, 2}, 7);
    ArrayWalkStart start = WholeArray(array.record);
    // The flag changes the first index only. The pair {0, 2} therefore means element (1, 2), the
    // one set to 7 above, while the second index still counts from one.
    start.firstCountsFromZero = true;
    const double indices[] = {0, 2};
    ArrayWalkResult walk;
    ASSERT_EQ(WalkArrayIndices(array.record, start, indices, 2, walk), kArrayAccessOk);
    double value = 0;
    ASSERT_TRUE(ReadArrayElement(array.record, walk.position, value));
    EXPECT_EQ(value, 7.0);
    // Counted from zero the first index ends at 2, so 3 is refused although it would be the last
    // valid row when counting from one.
    const double beyond[] = {3, 1};
    EXPECT_EQ(WalkArrayIndices(array.record, start, beyond, 2, walk), kArrayIndexOutOfBounds);
}

TEST(ArrayHandles, ArrayWithoutStorageIsNotAllocated)
{
    // MakeArray fills in the record but gives it no storage. Position 0 lies inside the shape, so
    // the reason must name the missing storage and not the bounds.
    ARRAYDATA array = MakeArray({4}, ElementDouble, Layout::Contiguous);
    ArrayAccessOutcome reason = kArrayAccessOk;
    double value = 0;
    EXPECT_FALSE(ReadArrayElement(array, 0, value, &reason));
    EXPECT_EQ(reason, kArrayNotAllocated);
    EXPECT_FALSE(WriteArrayElement(array, 0, 1.0, &reason));
    EXPECT_EQ(reason, kArrayNotAllocated);
}

TEST(ArrayHandles, PositionsOutsideTheStorageDoNotResolve)
{
    for (Layout layout : kLayouts) {
        OwnedArray array({3, 4}, ElementDouble, layout);
        ArrayAccessOutcome reason = kArrayAccessOk;
        // A 3 x 4 array has the positions 0 to 11 in both layouts, which makes 11 the last that
        // resolves and 12 the first that does not. The reason argument may be left out.
        EXPECT_NE(ResolveArrayPosition(array.record, 11), nullptr);
        EXPECT_EQ(ResolveArrayPosition(array.record, 12, &reason), nullptr);
        EXPECT_EQ(reason, kArrayIndexOutOfBounds);
        EXPECT_EQ(ResolveArrayPosition(array.record, -1), nullptr);
    }
}

TEST(ArrayHandles, TooManyIndicesAreOutOfBounds)
{
    OwnedArray array({3}, ElementDouble, Layout::Contiguous);
    // Both values would be valid for a dimension of extent 3; the second is refused because there
    // is no dimension left for it.
    const double indices[] = {1, 1};
    ArrayWalkResult walk;
    EXPECT_EQ(WalkArrayIndices(array.record, WholeArray(array.record), indices, 2, walk), kArrayIndexOutOfBounds);
}

// A 3 x 4 array passed on with leading indices: the part keeps the fixed
// dimensions and cuts the leading entries of the last given one.
TEST(ArrayHandles, PartOfAnArrayStartsAtTheSelectedElement)
{
    for (Layout layout : kLayouts) {
        SCOPED_TRACE(layout == Layout::Contiguous ? "contiguous" : "block tree");
        OwnedArray array({3, 4}, ElementDouble, layout);
        for (double i = 1; i <= 3; ++i)
            for (double j = 1; j <= 4; ++j)
                array.set({i, j}, 10 * i + j);

        // One index, 2: a 2 x 4 array from row 2 on.
        const double row[] = {2};
        ArrayWalkResult part;
        ASSERT_EQ(WalkArrayIndices(array.record, WholeArray(array.record), row, 1, part), kArrayAccessOk);
        ArrayWalkStart rows;
        // The offset names the dimension the next first index applies to. Zero makes it the row
        // dimension again, so the part still has two dimensions.
        rows.dimensionOffset = 0;
        // lastIndex counts from zero: index 2 leaves lastIndex 1, and 3 - 1 = 2 rows remain.
        // Without this cut, indices past the end of the part would pass the bounds check.
        rows.firstExtent = array.record.extents[0] - part.lastIndex;
        // The walk adds to this position. Row 2 starts after the four elements of row 1, at
        // position 4, so (1, 1) of the part lands on (2, 1) of the whole array.
        rows.position = part.position;
        const double first[] = {1, 1};
        const double last[] = {2, 4};
        // Row 3 of the part would be row 4 of the whole array.
        const double outside[] = {3, 1};
        ArrayWalkResult walk;
        double value = 0;
        ASSERT_EQ(WalkArrayIndices(array.record, rows, first, 2, walk), kArrayAccessOk);
        ASSERT_TRUE(ReadArrayElement(array.record, walk.position, value));
        EXPECT_EQ(value, 21.0);
        ASSERT_EQ(WalkArrayIndices(array.record, rows, last, 2, walk), kArrayAccessOk);
        ASSERT_TRUE(ReadArrayElement(array.record, walk.position, value));
        // Element (2, 4) of the part is (3, 4) of the whole array, which holds 10 * 3 + 4.
        EXPECT_EQ(value, 34.0);
        EXPECT_EQ(WalkArrayIndices(array.record, rows, outside, 2, walk), kArrayIndexOutOfBounds);

        // Two indices, 2 and 3: a one-dimensional array of (2, 3) and (2, 4).
        const double element[] = {2, 3};
        ASSERT_EQ(WalkArrayIndices(array.record, WholeArray(array.record), element, 2, part), kArrayAccessOk);
        ArrayWalkStart tail;
        // With two indices given, the last one belongs to the second dimension. The next index
        // starts there, and the row stays fixed through the position.
        tail.dimensionOffset = 1;
        // Index 3 leaves lastIndex 2, so 4 - 2 = 2 elements remain in the row.
        tail.firstExtent = array.record.extents[1] - part.lastIndex;
        tail.position = part.position;
        for (double i : {1.0, 2.0}) {
            ASSERT_EQ(WalkArrayIndices(array.record, tail, &i, 1, walk), kArrayAccessOk);
            ASSERT_TRUE(ReadArrayElement(array.record, walk.position, value));
            // Index 1 reads (2, 3), which holds 23, and index 2 reads (2, 4), which holds 24.
            EXPECT_EQ(value, 22.0 + i);
        }
        const double three = 3;
        EXPECT_EQ(WalkArrayIndices(array.record, tail, &three, 1, walk), kArrayIndexOutOfBounds);
    }
}

TEST(ArrayHandles, PositionsTravelExactlyInSlotValues)
{
    struct Case {
        double slot;
        bool valid;
        int64_t position;
    };
    // A slot value is rounded before it is checked, so -0.4 becomes the valid position 0 while -1
    // is refused. The value 9007199254740991 is 2^53 - 1, still exact in a double, and must not be
    // rounded up.
    const Case cases[] = {{0, true, 0},
                          {41.6, true, 42},
                          {41.4, true, 41},
                          {-0.4, true, 0},
                          {-1, false, 0},
                          {kNaN, false, 0},
                          {9007199254740991.0, true, 9007199254740991},
                          {1e300, false, 0}};
    for (const Case& c : cases) {
        // No case expects -7, so a conversion that reports success without writing the position is
        // noticed.
        int64_t position = -7;
        EXPECT_EQ(SlotValueToPosition(c.slot, position), c.valid) << c.slot;
        if (c.valid) {
            EXPECT_EQ(position, c.position) << c.slot;
        }
    }
    int64_t back = 0;
    // From 2^52 on, doubles are one apart, so rounding by adding a half would turn 2^52 + 3 into
    // 2^52 + 4. The round trip shows that the position comes back unchanged.
    ASSERT_TRUE(SlotValueToPosition(PositionToSlotValue((int64_t{1} << 52) + 3), back));
    EXPECT_EQ(back, (int64_t{1} << 52) + 3);
}

TEST(ArrayHandles, TableEntryOfABlockTreeIsTheEntryOnTheWay)
{
    // Three dimensions give two levels of pointer tables above the leaf blocks: one table of 2
    // entries, then 2 tables of 3 entries.
    OwnedArray array({2, 3, 4}, ElementDouble, Layout::BlockTree);
    const double indices[] = {2, 3, 1};
    ArrayWalkResult walk;
    ASSERT_EQ(WalkArrayIndices(array.record, WholeArray(array.record), indices, 3, walk), kArrayAccessOk);
    void** top = ResolveArrayTableEntry(array.record, walk.position, 0);
    ASSERT_NE(top, nullptr);
    // The first index is 2, so the entry is the second in the top table.
    EXPECT_EQ(top, static_cast<void**>(array.record.data) + 1);
    void** second = ResolveArrayTableEntry(array.record, walk.position, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second, static_cast<void**>(*top) + 2);
    // The last index is 1, so the address of the element is also the address of its leaf block,
    // which the table entry holds.
    EXPECT_EQ(*second, ResolveArrayPosition(array.record, walk.position));
    EXPECT_EQ(ResolveArrayTableEntry(array.record, walk.position, 2), nullptr); // the leaf is no table
}

// A hand-built XL: records x stored times x nodes, rows of different length,
// one of them missing.
struct RaggedFixture : ::testing::Test {
    float row0[2] = {0.5f, 1.5f};
    float row1[5] = {0, 1, 2, 3, 4};
    void* times0[2] = {row0, row1};
    void* times1[2] = {nullptr, row0};
    void* records[2] = {times0, times1};
    // The last extent starts at 0 because the rows share no common length; read() sets it before
    // each access.
    ARRAYDATA xl = MakeArray({2, 2, 0}, ElementFloat, Layout::BlockTree, "XL");

    void SetUp() override
    {
        // This number marks the array as one with rows of different length. The storage consists
        // of members of the fixture, so nothing may free it through the record.
        xl.builtInNumber = 4;
        xl.data = records;
    }
    ArrayAccessOutcome read(double i, double j, double k, uint32_t rowLength, double& value)
    {
        // This has to precede the walk, which checks the third index against the extent.
        xl.extents[2] = rowLength; // what the evaluator's refresh does per access
        const double indices[] = {i, j, k};
        ArrayWalkResult walk;
        const ArrayAccessOutcome outcome = WalkArrayIndices(xl, WholeArray(xl), indices, 3, walk);
        if (outcome != kArrayAccessOk)
            return outcome;
        // A refusal can come from the walk or from the read, and both are passed on in the same
        // form, so the tests need not know which step found it.
        ArrayAccessOutcome reason = kArrayAccessOk;
        return ReadArrayElement(xl, walk.position, value, &reason) ? kArrayAccessOk : reason;
    }
};

TEST_F(RaggedFixture, RowsOfDifferentLengthResolveThroughTheirOwnLeaf)
{
    EXPECT_TRUE(IsRaggedBuiltInArray(4));
    EXPECT_FALSE(IsRaggedBuiltInArray(3));
    EXPECT_EQ(ArrayDimensionStep(xl, 2), 1);
    // The step between rows is a fixed radix and not the current row length. Otherwise the same
    // position would mean another element as soon as the last extent is set for a different row.
    EXPECT_EQ(ArrayDimensionStep(xl, 1), kRaggedLeafRadix);
    double value = 0;
    ASSERT_EQ(read(1, 1, 2, 2, value), kArrayAccessOk);
    EXPECT_EQ(value, 1.5);
    // The second node has five entries, so index 5 reaches row1[4].
    ASSERT_EQ(read(1, 2, 5, 5, value), kArrayAccessOk);
    EXPECT_EQ(value, 4.0);
    EXPECT_EQ(read(1, 2, 6, 5, value), kArrayIndexOutOfBounds);
    // A missing row is an empty block: out of bounds, never a null read.
    EXPECT_EQ(read(2, 1, 1, 3, value), kArrayIndexOutOfBounds);
}

} // namespace
