// The slice an array window shows: fresh and normalised view data, the cell
// limit, the mapping of cells to indices (transposed or not), the texts of
// header and value cells, typed values and the title.
#include "program/ArraySlice.h"

#include "core/ArrayRecords.h"
#include "core/SettingsRecords.h"
#include "formula/ArrayRuntime.h"
#include "program/ArrayDefinition.h"

#include <gtest/gtest.h>

#include <memory>

using namespace program;

namespace {

struct OwnedArray {
    formula::ARRAYDATA array = ArrayTemplate();
    OwnedArray(std::vector<uint32_t> extents, int32_t type = 0)
    {
        array.dimensionCount = static_cast<int32_t>(extents.size());
        std::copy(extents.begin(), extents.end(), array.extents);
        array.elementType = type;
        ComputeStrides(array);
        formula::ComputeArraySize(array);
    }
    void Allocate() { ASSERT_NE(formula::AllocateArrayData(array), nullptr); }
    ~OwnedArray() { formula::FreeArrayData(array); }
};

TEST(ArraySlice, FreshViewShowsTheLastTwoDimensionsWithinTheCellLimit)
{
    OwnedArray big({4, 3000, 3000});
    const ARRAYVIEWDATA view = FreshArrayView(ArrayViewTemplate(), big.array, 5);
    EXPECT_EQ(view.arrayPosition, 5);
    EXPECT_EQ(view.shownIndexCount, 2);
    EXPECT_EQ(view.shownIndex[0], 1);
    EXPECT_EQ(view.shownIndex[1], 2);
    EXPECT_EQ(view.fixedValues[0], 0);
    EXPECT_EQ(view.start[0], 0);
    EXPECT_EQ(view.end[0], 999);
    EXPECT_EQ(view.start[1], 0);
    EXPECT_EQ(view.end[1], 999);

    OwnedArray line({5});
    const ARRAYVIEWDATA one = FreshArrayView(ArrayViewTemplate(), line.array, 0);
    EXPECT_EQ(one.shownIndexCount, 1);
    EXPECT_EQ(one.shownIndex[1], -1);
    EXPECT_EQ(one.end[0], 4);
}

TEST(ArraySlice, NormalisingClampsRangesAndShrinksToTheCellLimit)
{
    OwnedArray array({50, 100, 100});
    ARRAYVIEWDATA view = FreshArrayView(ArrayViewTemplate(), array.array, 0);
    // A start of 5 and a count of 100 for an extent of 50: end 50, count 46.
    view.shownIndex[0] = 0;
    view.startFixed[0] = 1;
    view.useMaximum[0] = 0;
    view.countFixed[0] = 1;
    view.start[0] = 4;
    ShownCounts counts = {100, 100};
    NormalizeArrayView(view, array.array, &counts);
    EXPECT_EQ(view.end[0], 49);
    EXPECT_EQ(counts[0], 46);

    // A maximum of 10 cells for two indices of 100 values with start given
    // and use maximum gives 3 x 3 values.
    view = FreshArrayView(ArrayViewTemplate(), array.array, 0);
    view.maximumCells = 10;
    NormalizeArrayView(view, array.array, &counts);
    EXPECT_EQ(counts, (ShownCounts{3, 3}));
    EXPECT_EQ(view.end[0], 2);
    EXPECT_EQ(view.end[1], 2);

    // Without a given start the range ends at the end given.
    view = FreshArrayView(ArrayViewTemplate(), array.array, 0);
    view.startFixed[1] = 0;
    view.useMaximum[1] = 0;
    view.end[1] = 500;
    counts = {100, 10};
    NormalizeArrayView(view, array.array, &counts);
    EXPECT_EQ(view.end[1], 99);
    EXPECT_EQ(view.start[1], 90);
}

TEST(ArraySlice, CellsMapToIndicesWithHeadersAndTransposition)
{
    OwnedArray array({10, 4, 8});
    array.Allocate();
    ARRAYVIEWDATA view = FreshArrayView(ArrayViewTemplate(), array.array, 0);
    view.shownIndex[0] = 0;
    view.shownIndex[1] = 2;
    view.fixedValues[1] = 2;
    NormalizeArrayView(view, array.array);
    ArraySlice slice(view, array.array);
    EXPECT_EQ(slice.Title(), "Array[1 - 10, 3, 1 - 8]");
    EXPECT_EQ(slice.headerRows(), 1);
    EXPECT_EQ(slice.headerColumns(), 1);
    EXPECT_EQ(slice.rowCount(), 11);
    EXPECT_EQ(slice.columnCount(), 9);
    EXPECT_EQ(slice.CellText(0, 0, "%g"), "");
    EXPECT_EQ(slice.CellText(0, 3, "%g"), "3"); // index No. 2 along the header row
    EXPECT_EQ(slice.CellText(7, 0, "%g"), "7"); // index No. 1 along the header column
    ASSERT_TRUE(slice.SetCellText(7, 3, "2,5", true));
    std::array<uint32_t, formula::kMaxArrayDimensions> indices{};
    ASSERT_TRUE(slice.CellIndices(7, 3, indices));
    EXPECT_EQ(indices[0], 6u);
    EXPECT_EQ(indices[1], 2u);
    EXPECT_EQ(indices[2], 2u);
    EXPECT_EQ(slice.CellText(7, 3, "%g"), "2.5");
    EXPECT_FALSE(slice.SetCellText(0, 3, "1", false)) << "a header cell holds no value";

    view.transpose = 1;
    ArraySlice transposed(view, array.array);
    EXPECT_EQ(transposed.rowCount(), 9);
    EXPECT_EQ(transposed.columnCount(), 11);
    EXPECT_EQ(transposed.CellText(3, 7, "%g"), "2.5");
    EXPECT_EQ(transposed.Title(), "Array[1 - 10, 3, 1 - 8] (transposed)");
}

TEST(ArraySlice, TypedValuesFollowTheElementType)
{
    OwnedArray shorts({5}, 4);
    shorts.Allocate();
    const ARRAYVIEWDATA view = FreshArrayView(ArrayViewTemplate(), shorts.array, 0);
    ArraySlice slice(view, shorts.array);
    EXPECT_EQ(slice.headerColumns(), 1);
    EXPECT_EQ(slice.columnCount(), 2);
    ASSERT_TRUE(slice.SetCellText(0, 1, "70000", true));
    EXPECT_EQ(slice.CellText(0, 1, "%g"), "4464");
    slice.SetCellText(1, 1, "abc", false);
    EXPECT_EQ(slice.CellText(1, 1, "%g"), "0");

    OwnedArray doubles({1});
    doubles.Allocate();
    const ARRAYVIEWDATA single = FreshArrayView(ArrayViewTemplate(), doubles.array, 0);
    ArraySlice one(single, doubles.array);
    EXPECT_EQ(one.rowCount(), 1);
    EXPECT_EQ(one.columnCount(), 1);
    one.SetCellText(0, 0, "2,5", false); // pasted: no comma replacement
    EXPECT_EQ(one.CellText(0, 0, "%g"), "2");
    // A cell copied from an array window reads back as it was; otherwise
    // the decimal number that starts a text counts, and 0 without one.
    const struct {
        const char* typed;
        const char* shown;
    } cells[] = {
        {"-1.#IND", "-1.#IND"}, {"1.#INF", "1.#INF"}, {"-1.#INF", "-1.#INF"}, {"2.5e1x", "25"},
        {"0x10", "0"},          {"inf", "0"},         {"nan", "0"},
    };
    for (const auto& cell : cells) {
        one.SetCellText(0, 0, cell.typed, false);
        EXPECT_EQ(one.CellText(0, 0, "%g"), cell.shown) << cell.typed;
    }
}

} // namespace
