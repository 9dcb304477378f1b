/*
 * Checks how cells map to pixels and back, how the scroll bars are sized and how scrolling moves
 * through rows and columns. A geometry reads its sizes from a model, so each test sets up the
 * model first, then the scroll ranges, then the client size, and only then asks or scrolls. Small
 * grids give positions that can be worked out by hand. Random grids with fixed seeds compare many
 * steps with single ones and test a general rule for bringing columns into view. Further cases
 * cover hidden, very wide and very many cells.
 */
#include "tables/GridGeometry.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using tables::CCellID;
using tables::CCellRange;
using tables::CellRect;
using tables::GridGeometry;
using tables::GridModel;
using tables::IndividualGridModel;
using tables::ScrollAxis;

namespace {

// 20 rows of 10 pixels under one fixed row of 15, 6 columns of 30 after one
// fixed column of 20, in a client area of 100 x 65 without scroll bars.
struct SmallGrid {
    // Declared before the geometry, which is constructed from it; members are initialized in the
    // order of their declaration.
    GridModel model;
    GridGeometry geometry{model};

    SmallGrid()
    {
        // Both counts include the fixed row and column: 1 + 20 and 1 + 6.
        model.SetRowCount(21);
        model.SetColumnCount(7);
        model.SetFixedRowCount(1);
        model.SetFixedColumnCount(1);
        model.SetUniformSizes(10, 15, 30, 20);
        // The geometry was constructed over a model without cells, so it is told of the change
        // before any range is computed.
        geometry.Invalidate();
        geometry.ResetScrollBars(100, 65, 0, 0);
        geometry.SetClientSize(100, 65);
    }
};

} // namespace

TEST(GridGeometry, VisibleRangeCountsCellsThatStartInsideTheClient)
{
    SmallGrid grid;
    CellRect area;
    // Below the fixed row 65 - 15 = 50 pixels hold rows 1 to 5. Beside the fixed column 100 - 20 =
    // 80 pixels hold two columns and 20 pixels of the third, which counts too.
    EXPECT_EQ(grid.geometry.GetVisibleNonFixedCellRange(&area), (CCellRange{1, 1, 5, 3}));
    EXPECT_EQ(area.right, 99) << "the third column is cut off by the client edge";
    EXPECT_EQ(area.bottom, 64);

    grid.geometry.Rows().SetPosition(25); // half of row 3 scrolled out
    EXPECT_EQ(grid.geometry.GetTopLeftNonFixedCell(), (CCellID{4, 1})) << "a partly hidden row is not the first shown";
    CellRect rect;
    // Row 4 lies directly below the fixed row, at 15, although the position 25 is in the middle of
    // row 3: drawing starts with the first row not cut off. Column 2 starts at 20 + 30 = 50, and
    // right and bottom are the last pixels inside the cell.
    ASSERT_TRUE(grid.geometry.GetCellRect(4, 2, rect));
    EXPECT_EQ(rect.left, 50);
    EXPECT_EQ(rect.top, 15);
    EXPECT_EQ(rect.right, 79);
    EXPECT_EQ(rect.bottom, 24);
    EXPECT_FALSE(grid.geometry.GetCellRect(3, 2, rect)) << "scrolled out above";
    EXPECT_TRUE(grid.geometry.GetCellRect(0, 0, rect)) << "fixed cells never scroll out";
}

TEST(GridGeometry, HitTestsFixedAndScrolledCells)
{
    SmallGrid grid;
    // Column 1 is scrolled out, so x = 20 hits column 2 and x = 99 column 4, (99 - 20) / 30 = 2
    // further on. A point outside in one direction gets -1 for that coordinate only: x = 500 at y
    // = 30 still names row 2. With fixed cells not allowed, a hit on one gives -1 for both.
    grid.geometry.Columns().SetPosition(30);
    struct Case {
        int x, y;
        bool allowFixed;
        CCellID cell;
    } const cases[] = {
        {5, 5, true, {0, 0}},    {5, 5, false, {-1, -1}}, {20, 15, true, {1, 2}},   {19, 14, true, {0, 0}},
        {-1, 30, true, {2, -1}}, {99, 64, true, {5, 4}},  {500, 30, true, {2, -1}}, {25, 500, true, {-1, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid.geometry.GetCellFromPt(c.x, c.y, c.allowFixed), c.cell) << c.x << "," << c.y;
}

TEST(GridGeometry, ScrollBarsAppearOnlyWhenTheCellsDoNotFit)
{
    SmallGrid grid;
    const tables::ScrollBarLayout both = grid.geometry.ResetScrollBars(100, 65, 10, 10);
    EXPECT_TRUE(both.vertical);
    EXPECT_TRUE(both.horizontal);
    // The range is what the scrolled cells need less the room left by the bar and the fixed cells:
    // 200 - 40 = 160 down and 180 - 70 = 110 across.
    EXPECT_EQ(both.verticalMax, 200 - (65 - 10 - 15));
    EXPECT_EQ(both.horizontalMax, 180 - (100 - 10 - 20));

    const tables::ScrollBarLayout none = grid.geometry.ResetScrollBars(400, 400, 10, 10);
    EXPECT_FALSE(none.vertical || none.horizontal);
    EXPECT_TRUE(none.verticalShown) << "the vertical bar stays, disabled";
    // The client, 15 wide, is narrower than the fixed column of 20.
    const tables::ScrollBarLayout tooSmall = grid.geometry.ResetScrollBars(15, 400, 10, 10);
    EXPECT_FALSE(tooSmall.vertical || tooSmall.horizontal || tooSmall.verticalShown)
        << "no room beside the fixed cells";

    // 200 pixels of columns fit 205 without bars, but not beside the disabled vertical bar.
    const tables::ScrollBarLayout besideBar = grid.geometry.ResetScrollBars(205, 400, 10, 10);
    EXPECT_FALSE(besideBar.vertical);
    EXPECT_TRUE(besideBar.horizontal);
    // Beside the bar 195 pixels remain for 200, so the range is just 5.
    EXPECT_EQ(besideBar.horizontalMax, 180 - (205 - 10 - 20));
}

TEST(GridGeometry, LineAndPageStepsStopAtTheEnds)
{
    SmallGrid grid;
    tables::ScrollAxis& rows = grid.geometry.Rows();
    EXPECT_FALSE(rows.LinesBack(1)) << "at the top";
    EXPECT_TRUE(rows.LinesForward(1));
    EXPECT_EQ(rows.Position(), 10);
    // A page is the client less the fixed row, 65 - 15 = 50 pixels, which takes position 10 to 60.
    EXPECT_TRUE(rows.PageForward(65));
    EXPECT_EQ(rows.Position(), 60);
    rows.SetPosition(rows.MaxPosition());
    EXPECT_FALSE(rows.LinesForward(1));
    EXPECT_FALSE(rows.PageForward(65));
    EXPECT_TRUE(rows.PageBack(65));
    // Paging back from the end moves by the same 50 pixels.
    EXPECT_EQ(rows.Position(), rows.MaxPosition() - 50);

    tables::ScrollAxis& cols = grid.geometry.Columns();
    cols.SetPosition(10); // the first column is partly scrolled out
    EXPECT_EQ(cols.First(), 2);
    // Stepping back from inside column 1 returns to its start instead of going a whole column
    // further.
    EXPECT_TRUE(cols.LinesBack(1));
    EXPECT_EQ(cols.Position(), 0);
    cols.SetPosition(0);
    EXPECT_FALSE(cols.LinesBack(1));
}

TEST(GridGeometry, ManyLineStepsLandWhereSingleStepsWould)
{
    // A fixed seed gives the same grids in each run, so a failure can be repeated.
    std::mt19937 random(11);
    for (bool individual : {false, true}) {
        for (int trial = 0; trial < 100; ++trial) {
            // Both models are built in each trial and the reference below picks one. The uniform
            // one keeps its default heights, as the loop that sets them does not run for it.
            IndividualGridModel sized(true);
            GridModel uniform;
            GridModel& model = individual ? static_cast<GridModel&>(sized) : uniform;
            model.SetRowCount(300);
            model.SetColumnCount(1);
            model.SetFixedRowCount(2);
            for (int row = 0; individual && row < 300; ++row)
                model.SetRowHeight(row, random() % 4 == 0 ? 0 : 1 + random() % 40);
            // Every third trial with own heights ends in a row of 250 pixels, more than the
            // client's 200, so the end of the range falls inside a row.
            const bool tall = individual && trial % 3 == 0;
            if (tall) {
                // A last row taller than the page, then hidden ones.
                model.SetRowHeight(297, 250);
                model.SetRowHeight(298, 0);
                model.SetRowHeight(299, 0);
            }
            GridGeometry many(model);
            GridGeometry single(model);
            for (GridGeometry* g : {&many, &single}) {
                // The bars are 5 thick, so the client set next is 45 wide, the 50 less the
                // vertical bar.
                g->ResetScrollBars(50, 200, 5, 5);
                g->SetClientSize(45, 200);
            }
            // With the tall row, from inside it.
            const int start = tall ? many.Rows().MaxPosition() - random() % 40 : random() % many.Rows().MaxPosition();
            // Up to 120 steps among 300 rows, some of them hidden, so many trials run into an end,
            // where the remaining single steps must leave the position alone.
            const int steps = 1 + random() % 120;
            const bool forward = random() % 2;
            many.Rows().SetPosition(start);
            single.Rows().SetPosition(start);
            // One call with all steps against the same number of calls with one step: however the
            // long move is computed, hidden rows, a cut-off first row and the ends must count as
            // they do singly.
            forward ? many.Rows().LinesForward(steps) : many.Rows().LinesBack(steps);
            for (int i = 0; i < steps; ++i)
                forward ? single.Rows().LinesForward(1) : single.Rows().LinesBack(1);
            ASSERT_EQ(many.Rows().Position(), single.Rows().Position())
                << (individual ? "individual" : "uniform") << " from " << start << (forward ? " +" : " -") << steps;
        }
    }
}

TEST(GridGeometry, EnsureVisibleBringsTheCellInsideWithAtMostOneExtraStep)
{
    SmallGrid grid;
    grid.geometry.ResetScrollBars(100, 65, 0, 0);
    EXPECT_TRUE(grid.geometry.EnsureVisible(15, 6));
    EXPECT_TRUE(grid.geometry.IsCellVisible(15, 6));
    CellRect rect;
    grid.geometry.GetCellRect(15, 6, rect);
    // The bottom is the last pixel inside, so 64 is the largest value for a row that shows whole
    // in 65 pixels.
    EXPECT_LE(rect.bottom, 64);
    // Column 6 is the last one, and bringing it in takes the columns to the end of their range.
    EXPECT_EQ(grid.geometry.Columns().Position(), grid.geometry.Columns().MaxPosition());

    // Going back puts the target first, directly beside the fixed cells. The return value tells
    // whether anything moved, hence the false below for a cell already in view.
    EXPECT_TRUE(grid.geometry.EnsureVisible(2, 1));
    EXPECT_EQ(grid.geometry.GetTopLeftNonFixedCell(), (CCellID{2, 1}));
    EXPECT_FALSE(grid.geometry.EnsureVisible(3, 2)) << "already visible";
}

namespace {

// One fixed row over columns of the given widths, the first `fixed` of them
// fixed, in a client area `clientWidth` wide without scroll bars.
struct ColumnsGrid {
    IndividualGridModel model{false};
    GridGeometry geometry{model};
    int clientWidth;

    // `widths` lists the fixed columns too, and `fixed` says how many at its front they are. Row 1
    // is the only scrollable row, which is why the tests ask for cells of row 1.
    ColumnsGrid(int fixed, const std::vector<int>& widths, int clientWidth)
        : clientWidth(clientWidth)
    {
        model.SetRowCount(2);
        model.SetColumnCount(static_cast<int>(widths.size()));
        model.SetFixedRowCount(1);
        model.SetFixedColumnCount(fixed);
        for (int col = 0; col < static_cast<int>(widths.size()); ++col)
            model.SetColumnWidth(col, widths[col]);
        model.SetRowHeight(0, 20);
        model.SetRowHeight(1, 20);
        geometry.ResetScrollBars(clientWidth, 100, 0, 0);
        geometry.SetClientSize(clientWidth, 100);
    }

    // Asking from one past the end includes the last column itself; the answer is -1 when all are
    // hidden.
    int LastVisibleColumn() const { return model.ColumnSizes().PrevVisible(model.GetColumnCount()); }
};

// A column that fits beside the fixed ones shows whole; a wider one shows
// its start right of the fixed columns.
::testing::AssertionResult ShowsAsMuchAsFits(const ColumnsGrid& grid, int col)
{
    const int64_t fixedWidth = grid.model.GetFixedColumnWidth();
    CellRect rect;
    if (!grid.geometry.GetCellRect(1, col, rect))
        return ::testing::AssertionFailure() << "column " << col << " is scrolled out to the left";
    const bool fits = rect.Width() <= grid.clientWidth - fixedWidth;
    // A column may never start under the fixed ones. `right` is the last pixel inside, so reaching
    // `clientWidth` means one pixel is cut off. A column too wide to fit must begin exactly beside
    // the fixed ones.
    if (rect.left < fixedWidth || (fits ? rect.right >= grid.clientWidth : rect.left != fixedWidth))
        return ::testing::AssertionFailure()
            << "column " << col << " lies at " << rect.left << ".." << rect.right << " in a client of "
            << grid.clientWidth << " after " << fixedWidth << " fixed pixels";
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(GridGeometry, WideColumnsShowWholeAtTheEndAndWhenBroughtIntoView)
{
    const struct Case {
        const char* what;
        int fixed;
        std::vector<int> widths;
        int clientWidth;
        int target;
        int firstAfterEnsure; // the first column shown after EnsureVisible from the left end
    } cases[] = {
        {"last column wider than the remainder", 1, {20, 30, 30, 30, 30, 30, 30, 30, 30, 150}, 200, 9, 8},
        {"last column wider than the view", 1, {20, 30, 30, 30, 30, 30, 30, 30, 30, 250}, 200, 9, 9},
        {"a wide column before narrow ones", 1, {20, 30, 30, 30, 160, 30, 30, 30, 30, 30}, 200, 4, 4},
        {"two fixed columns", 2, {25, 35, 30, 30, 30, 30, 30, 30, 120, 30, 30, 30}, 220, 8, 7},
        {"hidden columns between and after", 1, {20, 30, 0, 30, 0, 30, 200, 0, 0}, 200, 6, 6},
        {"hidden columns before a wide last one", 1, {20, 30, 0, 30, 30, 0, 140}, 200, 6, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ColumnsGrid grid(c.fixed, c.widths, c.clientWidth);
        EXPECT_TRUE(grid.geometry.EnsureVisible(1, c.target));
        // The view starts as far left as the target allows. In the first case 180 pixels are left
        // beside the fixed column, and columns 8 and 9 take 30 + 150, so 8 is first. With two
        // fixed columns 160 are left: 120 + 30 fits, another 30 would not, so 7 is first.
        EXPECT_EQ(grid.geometry.Columns().First(), c.firstAfterEnsure);
        EXPECT_TRUE(ShowsAsMuchAsFits(grid, c.target));
        // A column wider than the view never shows whole, but must still count as shown, or each
        // call would scroll again.
        EXPECT_FALSE(grid.geometry.EnsureVisible(1, c.target)) << "shown already";

        // The scroll bar's end, and line steps until they stop, show the last column.
        const int last = grid.LastVisibleColumn();
        grid.geometry.Columns().SetPosition(grid.geometry.Columns().MaxPosition());
        EXPECT_TRUE(ShowsAsMuchAsFits(grid, last));
        EXPECT_GE(grid.geometry.GetVisibleNonFixedCellRange().maxCol, last);
        grid.geometry.Columns().SetPosition(0);
        int steps = 0;
        // LinesForward returns false once nothing moves; the limit of 100, far above the number of
        // columns, keeps a step that never settles from hanging the test.
        while (grid.geometry.Columns().LinesForward(1) && steps < 100)
            ++steps;
        EXPECT_EQ(grid.geometry.Columns().Position(), grid.geometry.Columns().MaxPosition());
        EXPECT_TRUE(ShowsAsMuchAsFits(grid, last));
    }
}

TEST(GridGeometry, GridsWithoutScrollableColumnsStayPut)
{
    const struct Case {
        const char* what;
        std::vector<int> widths;
    } cases[] = {{"only a fixed column", {20}}, {"every other column hidden", {20, 0, 0}}, {"no columns", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without columns there is none to fix, so the fixed count drops to 0.
        ColumnsGrid grid(c.widths.empty() ? 0 : 1, c.widths, 200);
        // The fixed column and hidden ones are asked for as well; none of them may cause
        // scrolling.
        for (int col = 0; col < static_cast<int>(c.widths.size()); ++col)
            EXPECT_FALSE(grid.geometry.EnsureVisible(1, col));
        EXPECT_FALSE(grid.geometry.Columns().LinesForward(1));
        EXPECT_EQ(grid.geometry.Columns().Position(), 0);
    }
}

// Random widths (some hidden, some wider than the view), fixed columns,
// starting positions and targets.
TEST(GridGeometry, AnyColumnBroughtIntoViewShowsAsMuchAsFits)
{
    std::mt19937 random(5);
    for (int trial = 0; trial < 400; ++trial) {
        const int fixed = random() % 3;
        // At least one column is left to scroll, so the choice of a target below never divides by
        // zero.
        const int count = fixed + 1 + random() % 12;
        const int clientWidth = 120 + random() % 200;
        std::vector<int> widths(count);
        // A fifth of the columns is hidden; the others are 10 to `clientWidth` + 69 wide, so some
        // exceed the view.
        for (int& width : widths)
            width = random() % 5 == 0 ? 0 : 10 + random() % (clientWidth + 60);
        // At most two fixed columns of 40 take 80 of at least 120 pixels, which leaves room for
        // the scrolled ones.
        for (int col = 0; col < fixed; ++col)
            widths[col] = std::min(widths[col], 40);
        ColumnsGrid grid(fixed, widths, clientWidth);
        const int target = fixed + static_cast<int>(random() % (count - fixed));
        // The added 1 lets the trial start at the very end and keeps the divisor above zero when
        // all columns fit.
        const int start = random() % (grid.geometry.Columns().MaxPosition() + 1);
        grid.geometry.Columns().SetPosition(start);
        grid.geometry.EnsureVisible(1, target);
        // A hidden target is still brought into view, to show the call copes with it, but has no
        // extent to check.
        if (widths[target] > 0) {
            ASSERT_TRUE(ShowsAsMuchAsFits(grid, target))
                << "trial " << trial << " from " << start << " fixed " << fixed << " client " << clientWidth
                << " target " << target << " widths " << ::testing::PrintToString(widths);
        }
        grid.geometry.Columns().SetPosition(grid.geometry.Columns().MaxPosition());
        // When no scrollable column is visible, the last visible one is a fixed column or -1, and
        // the rule for scrolled columns does not apply.
        if (grid.LastVisibleColumn() >= fixed) {
            ASSERT_TRUE(ShowsAsMuchAsFits(grid, grid.LastVisibleColumn())) << "trial " << trial << " at the end";
        }
    }
}

TEST(GridGeometry, UniformColumnsWiderThanTheViewStepToTheEnd)
{
    GridModel model;
    model.SetRowCount(2);
    model.SetColumnCount(4);
    model.SetFixedColumnCount(1);
    // Beside the fixed column 150 - 20 = 130 pixels remain, less than the 190 of one column, so no
    // column ever shows whole.
    model.SetUniformSizes(20, 20, 190, 20);
    GridGeometry geometry(model);
    geometry.ResetScrollBars(150, 100, 0, 0);
    geometry.SetClientSize(150, 100);
    ScrollAxis& columns = geometry.Columns();
    columns.SetPosition(columns.MaxPosition() - 10); // inside the last column
    EXPECT_EQ(columns.First(), 3);
    // There is no further column to step to, yet the step must count as a move and finish at the
    // end of the range.
    EXPECT_TRUE(columns.LinesForward(1));
    EXPECT_EQ(columns.Position(), columns.MaxPosition());
}

TEST(GridGeometry, HundredMillionRowsAnswerAtTheEnd)
{
    GridModel model;
    model.SetColumnCount(3);
    // At 20 pixels each these rows take about 2,000,000,000 pixels, just within a signed 32-bit
    // number; at 100 they would not.
    model.SetRowCount(100'000'000);
    model.SetFixedRowCount(1);
    model.SetRowHeight(5, 100); // capped to 20 by the row count
    GridGeometry geometry(model);
    geometry.ResetScrollBars(400, 300, 10, 10);
    geometry.SetClientSize(390, 290);
    ASSERT_TRUE(geometry.EnsureVisible(99'999'999, 2));
    EXPECT_EQ(geometry.GetVisibleNonFixedCellRange().maxRow, 99'999'999);
    // The way back from a pixel near the bottom must name the same last row, so both directions
    // agree at the far end.
    const CCellID hit = geometry.GetCellFromPt(60, 270);
    EXPECT_EQ(hit.row, 99'999'999);
}
