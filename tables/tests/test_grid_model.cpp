/*
 * Checks how the two grid models keep row and column sizes, cell texts and the selection. A test
 * builds a grid through the setters, changes it and reads the state back, with no window involved.
 * The counts come first, because cells outside them are refused and a new column count clears
 * every cell. GridModel clamps its row heights, while IndividualGridModel stores them unclamped
 * and can give each row its own.
 */
#include "tables/GridModel.h"

#include "tables/testing/LimitedMemory.h"

#include <gtest/gtest.h>

using tables::CCellRange;
using tables::GridModel;
using tables::IndividualGridModel;

TEST(GridModel, UniformHeightsAreClampedToLimitsAndToTheTotalCap)
{
    struct Case {
        int rows;
        int height;
        int stored;
    } const cases[] = {
        {5, 1000, 200},         // above the maximum
        {5, 5, 10},             // below the minimum
        {5, 50, 50},            // inside
        {100'000'000, 100, 20}, // 2,000,000,000 / rows
    };
    for (const Case& c : cases) {
        GridModel grid;
        grid.SetRowCount(c.rows);
        grid.SetColumnCount(2);
        grid.SetFixedRowCount(1);
        // A height beyond the limits is clamped, not refused, so the setter still returns true.
        // With 100,000,000 rows the total cap gives 2,000,000,000 / 100,000,000 = 20, which wins
        // over the 100 asked for.
        ASSERT_TRUE(grid.SetRowHeight(c.rows - 1, c.height));
        EXPECT_EQ(grid.GetRowHeight(c.rows - 1), c.stored) << c.rows << " rows, " << c.height;
        EXPECT_EQ(grid.GetRowHeight(0), 19) << "the fixed row keeps its own height";
        EXPECT_LE(grid.GetVirtualHeight(), 2'010'000'000);
    }
}

TEST(GridModel, SizeSettersRefuseOutsideRowsAndNegativeSizes)
{
    GridModel grid;
    grid.SetRowCount(5);
    grid.SetColumnCount(3);
    EXPECT_FALSE(grid.SetRowHeight(5, 30));
    EXPECT_FALSE(grid.SetRowHeight(-1, 30));
    EXPECT_FALSE(grid.SetRowHeight(2, -1));
    EXPECT_FALSE(grid.SetColumnWidth(3, 30));
    EXPECT_EQ(grid.GetRowHeight(2), 19);
    // Since negative sizes are refused, -1 can't be a stored size and is free to mean an index
    // outside the grid.
    EXPECT_EQ(grid.GetRowHeight(5), -1);
    EXPECT_EQ(grid.GetColumnWidth(-1), -1);
}

TEST(GridModel, FixedSizesSumAndVirtualExtentsCount)
{
    GridModel grid;
    grid.SetRowCount(10);
    grid.SetColumnCount(4);
    grid.SetFixedRowCount(2);
    grid.SetFixedColumnCount(1);
    // The fixed rows share one height, so setting row 0 makes both 25 and the fixed part 50. The
    // other 8 rows keep 19, which gives 50 + 152 = 202.
    grid.SetRowHeight(0, 25);
    EXPECT_EQ(grid.GetFixedRowHeight(), 50);
    EXPECT_EQ(grid.GetFixedColumnWidth(), 50);
    EXPECT_EQ(grid.GetVirtualHeight(), 2 * 25 + 8 * 19);
    EXPECT_EQ(grid.GetVirtualWidth(), 50 + 3 * 143);
}

TEST(GridModel, RowCountKeepsTextsColumnCountResetsEveryCell)
{
    GridModel grid;
    grid.SetRowCount(4);
    grid.SetColumnCount(3);
    grid.SetItemText(1, 1, "kept");
    grid.SetItemText(3, 2, "a text longer than eight bytes");
    grid.SetCellSelected(3, 2, true);
    // Row 3 has to be emptied here and not just hidden by the smaller count, or its old text would
    // show up again when the count returns to 4.
    grid.SetRowCount(3);
    EXPECT_EQ(grid.GetItemText(1, 1), "kept");
    EXPECT_EQ(grid.GetSelectedCount(), 0) << "a cell that went away leaves the selection";
    grid.SetRowCount(4);
    EXPECT_EQ(grid.GetItemText(3, 2), "") << "a row that comes back is empty";

    grid.SetCellSelected(1, 1, true);
    // Unlike a new row count, this wipes even cells that lie inside both the old and the new grid,
    // such as (1, 1).
    grid.SetColumnCount(4);
    EXPECT_EQ(grid.GetItemText(1, 1), "");
    EXPECT_FALSE(grid.IsCellSelected(1, 1));
    EXPECT_EQ(grid.GetSelectedCount(), 0);
}

TEST(GridModel, TextsOutsideTheGridAreEmptyAndRefused)
{
    GridModel grid;
    grid.SetRowCount(2);
    grid.SetColumnCount(2);
    EXPECT_EQ(grid.GetItemText(-1, 0), "");
    EXPECT_FALSE(grid.SetItemText(2, 0, "x"));
    EXPECT_TRUE(grid.SetItemText(1, 1, "x"));
}

TEST(GridModel, DeselectingMovesTheLastEntryIntoTheFreedPlace)
{
    GridModel grid;
    grid.SetRowCount(3);
    grid.SetColumnCount(3);
    grid.SetCellSelected(0, 0, true);
    grid.SetCellSelected(1, 1, true);
    grid.SetCellSelected(2, 2, true);
    grid.SetCellSelected(1, 1, true); // already selected: nothing changes
    ASSERT_EQ(grid.GetSelectedCount(), 3);

    // The list holds (0, 0), (1, 1), (2, 2). The last entry fills the gap at index 0 instead of
    // the rest shifting down, so the order of selection is not kept across a deselection.
    grid.SetCellSelected(0, 0, false);
    EXPECT_EQ(grid.GetSelectedCount(), 2);
    EXPECT_EQ(grid.SelectedCells()[0], (tables::CCellID{2, 2}));
    EXPECT_FALSE(grid.IsCellSelected(0, 0));
    EXPECT_TRUE(grid.IsCellSelected(2, 2));
    // The entry that has just moved must be found at its new index 0; its old index 2 is now past
    // the end of the list.
    grid.SetCellSelected(2, 2, false);
    grid.SetCellSelected(0, 0, false); // not selected: nothing changes
    EXPECT_EQ(grid.SelectedCells().size(), 1u);
    EXPECT_TRUE(grid.IsCellSelected(1, 1));
    EXPECT_FALSE(grid.SetCellSelected(3, 0, true));
}

TEST(GridModel, SelectedRangeOfNothingIsInvalid)
{
    GridModel grid;
    grid.SetRowCount(5);
    grid.SetColumnCount(4);
    // With nothing selected, the minimums are the row and column counts and the maximums are -1,
    // so a caller has to ask IsValid before using the range.
    const CCellRange none = grid.GetSelectedCellRange();
    EXPECT_EQ(none, (CCellRange{5, 4, -1, -1}));
    EXPECT_FALSE(grid.IsValid(none));
    grid.SetCellSelected(3, 1, true);
    grid.SetCellSelected(1, 2, true);
    EXPECT_EQ(grid.GetSelectedCellRange(), (CCellRange{1, 1, 3, 2}));
}

TEST(GridModel, SelectedRangeKeepsOutOfFixedCellsAndRestoresKeptCells)
{
    GridModel grid;
    grid.SetRowCount(6);
    grid.SetColumnCount(4);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    grid.KeptCells().push_back({5, 3});
    std::vector<tables::CCellID> repainted;
    const CCellRange visible{1, 1, 3, 3};
    // The range begins in the fixed row and column, so only rows 1 to 2 and columns 1 to 2 are
    // selected. The kept cell (5, 3) joins them and widens the selected range, but it lies below
    // the visible rows 1 to 3 and is not repainted.
    grid.SetSelectedRange({0, 0, 2, 2}, true, true, visible, [&](int row, int col) {
        repainted.push_back({row, col});
    });
    EXPECT_EQ(grid.GetSelectedCellRange(), (CCellRange{1, 1, 5, 3}));
    EXPECT_EQ(grid.GetSelectedCount(), 4 + 1);
    EXPECT_FALSE(grid.IsCellSelected(0, 0));
    EXPECT_EQ(repainted.size(), 4u) << "only visible cells are repainted";

    grid.SetSelectedRange({-1, -1, -1, -1}, true, true, visible, {});
    EXPECT_EQ(grid.GetSelectedCount(), 0) << "a range with a negative bound restores nothing";
}

TEST(GridModel, ReadOnlyFlagsPastTheListCountAsWritable)
{
    GridModel grid;
    grid.SetRowCount(2);
    grid.SetColumnCount(3);
    grid.readOnlyColumns = {0, 1};
    EXPECT_TRUE(grid.IsCellEditable(1, 0));
    EXPECT_FALSE(grid.IsCellEditable(1, 1));
    EXPECT_TRUE(grid.IsCellEditable(1, 2));
    grid.editable = false;
    EXPECT_FALSE(grid.IsCellEditable(1, 2));
}

TEST(GridModel, RowsNeverWrittenOrSelectedCostNoCellMemory)
{
    GridModel grid;
    grid.SetColumnCount(20);
    grid.SetRowCount(1'000'000);
    const size_t empty = grid.AllocatedBytes();
    EXPECT_LT(empty, 1'000'000u * 20 / 10) << "well under a byte per cell";
    for (int row = 500'000; row < 500'040; ++row)
        for (int col = 0; col < 20; ++col)
            grid.SetItemText(row, col, "1.234");
    // The 40 rows hold 800 written cells and the bound is 128 * 20 * 16 = 40,960 bytes, so memory
    // has to grow with the rows in use and not with the million rows of the grid.
    EXPECT_LT(grid.AllocatedBytes() - empty, 128u * 20 * 16) << "one page of cells";
}

TEST(GridModel, RunningOutOfMemoryLeavesTheGridAsItWas)
{
    // Declared before the grid, so it is destroyed after the grid that allocates from it.
    LimitedMemory memory;
    GridModel grid(&memory);
    grid.SetColumnCount(3);
    grid.SetRowCount(10);
    grid.SetItemText(9, 2, "kept");
    memory.limit = 8;
    EXPECT_THROW(grid.SetRowCount(100'000), std::bad_alloc);
    EXPECT_EQ(grid.GetRowCount(), 10);
    EXPECT_EQ(grid.GetItemText(9, 2), "kept");
    EXPECT_THROW(grid.SetItemText(0, 0, "a text too long for the cell itself"), std::bad_alloc);
    EXPECT_EQ(grid.GetItemText(0, 0), "");
    // A column change that succeeds clears the cells, so a failing one must not give up the old
    // cells before it has the new ones.
    EXPECT_THROW(grid.SetColumnCount(400), std::bad_alloc);
    EXPECT_EQ(grid.GetColumnCount(), 3);
    EXPECT_EQ(grid.GetItemText(9, 2), "kept");
}

TEST(IndividualGridModel, SharedHeightIsSetThroughTheFirstNonFixedRowOnly)
{
    IndividualGridModel grid(false);
    grid.SetRowCount(6);
    grid.SetColumnCount(2);
    grid.SetFixedRowCount(2);
    grid.SetRowHeight(2, 17);
    EXPECT_EQ(grid.GetRowHeight(5), 17);
    // True does not mean that the height was stored, only that the call was not refused.
    EXPECT_TRUE(grid.SetRowHeight(4, 40));
    EXPECT_EQ(grid.GetRowHeight(4), 17) << "a later non-fixed row stores nothing";
    grid.SetRowHeight(1, 1000);
    EXPECT_EQ(grid.GetRowHeight(1), 1000) << "no clamping";
    EXPECT_EQ(grid.GetFixedRowHeight(), 1000);
}

TEST(IndividualGridModel, NewColumnsStartOnePixelWideAndHeightsCap)
{
    IndividualGridModel grid(true);
    grid.SetRowCount(3);
    grid.SetColumnCount(2);
    grid.SetColumnWidth(0, 80);
    // A new count resets the existing columns too, so column 0 loses its 80; widths have to be set
    // after the count.
    grid.SetColumnCount(3);
    for (int col = 0; col < 3; ++col)
        EXPECT_EQ(grid.GetColumnWidth(col), 1);
    EXPECT_EQ(grid.GetRowHeight(2), 1);

    IndividualGridModel tall(false);
    tall.SetColumnCount(1);
    tall.SetRowCount(1'000'000);
    // The plain sum, 1,000,000 * 5000 = 5,000,000,000, would not fit a 32-bit int, hence the cap.
    tall.SetRowHeight(0, 5000);
    EXPECT_EQ(tall.GetVirtualHeight(), 2'010'000'000);
}
