// The view options' column width and row height: the typed sizes within
// what the shown counts allow and within the grid's smallest and largest
// cell sizes.
#include "program/ArrayViewOptionsLogic.h"

#include "core/ArrayRecords.h"
#include "core/SettingsRecords.h"
#include "program/ArrayDefinition.h"
#include "program/ArraySlice.h"

#include <gtest/gtest.h>

using namespace program;

namespace {

TEST(ArrayViewOptions, TypedSizesKeepWithinTheGridsSizesAndTheShownCounts)
{
    formula::ARRAYDATA array = ArrayTemplate();
    array.dimensionCount = 2;
    array.extents[0] = 20000000;
    array.extents[1] = 3;
    ComputeStrides(array);
    ARRAYVIEWDATA view = FreshArrayView(ArrayViewTemplate(), array, 0);
    view.maximumCells = 2000000000;
    NormalizeArrayView(view, array);
    const ArrayViewOptionsLogic options(array, view);
    struct Case {
        double typed;
        bool transpose;
        int columnWidth;
        int rowHeight;
    } cases[] = {
        {5000, false, 200, 100}, // 20000000 rows of at most 100 pixels
        {150, false, 150, 100},  {3, false, 20, 10},
        {-7, false, 20, 10},     {5000, true, 100, 200}, // transposed, the long index runs along the columns
    };
    for (const Case& c : cases) {
        EXPECT_EQ(options.ColumnWidthFor(c.typed, c.transpose), c.columnWidth) << c.typed;
        EXPECT_EQ(options.RowHeightFor(c.typed, c.transpose), c.rowHeight) << c.typed;
    }
}

// A typed number is the decimal number that starts the text; text that is
// no number counts as 0.
TEST(ArrayViewOptions, TypedNumbersAreDecimal)
{
    const struct {
        const char* typed;
        double value;
    } cases[] = {
        {"12", 12}, {" 2.5e1 cells", 25}, {"-3", -3}, {"1,5", 1}, {"", 0},
        {"x", 0},   {"0x10", 0},          {"inf", 0}, {"nan", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArrayViewOptionsLogic::TypedNumber(c.typed), c.value) << c.typed;
}

// A size typed while few values were shown gives way, after a recompute that
// shows more, to what their count allows; a size within it stays as typed.
TEST(ArrayViewOptions, SizesAboveWhatTheShownCountsAllowComeDownAfterARecompute)
{
    formula::ARRAYDATA array = ArrayTemplate();
    array.extents[0] = 20000000;
    ComputeStrides(array);
    ArrayViewOptionsLogic options(array, FreshArrayView(ArrayViewTemplate(), array, 0));
    EXPECT_EQ(options.SizeWithinCounts(150, false, false), 150) << "1000000 rows of 150 pixels";
    options.TypeMaximumCells(2e9);
    EXPECT_EQ(options.SizeWithinCounts(150, false, false), 100) << "20000000 rows";
    EXPECT_EQ(options.SizeWithinCounts(150, true, false), 150) << "one column";
    EXPECT_EQ(options.SizeWithinCounts(150, true, true), 100) << "transposed, the rows run along the columns";
    EXPECT_EQ(options.SizeWithinCounts(7, false, false), 7) << "below the grid's smallest size, left to its own check";
}

} // namespace
