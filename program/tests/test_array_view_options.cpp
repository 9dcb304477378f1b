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

} // namespace
