#include "tables/GridGeometry.h"

#include <gtest/gtest.h>

#include <random>

using tables::CCellID;
using tables::CCellRange;
using tables::CellRect;
using tables::GridGeometry;
using tables::GridModel;
using tables::IndividualGridModel;

namespace {

// 20 rows of 10 pixels under one fixed row of 15, 6 columns of 30 after one
// fixed column of 20, in a client area of 100 x 65 without scroll bars.
struct SmallGrid {
    GridModel model;
    GridGeometry geometry{model};

    SmallGrid()
    {
        model.SetRowCount(21);
        model.SetColumnCount(7);
        model.SetFixedRowCount(1);
        model.SetFixedColumnCount(1);
        model.SetUniformSizes(10, 15, 30, 20);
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
    EXPECT_EQ(grid.geometry.GetVisibleNonFixedCellRange(&area), (CCellRange{1, 1, 5, 3}));
    EXPECT_EQ(area.right, 99) << "the third column is cut off by the client edge";
    EXPECT_EQ(area.bottom, 64);

    grid.geometry.Rows().SetPosition(25); // half of row 3 scrolled out
    EXPECT_EQ(grid.geometry.GetTopLeftNonFixedCell(), (CCellID{4, 1})) << "a partly hidden row is not the first shown";
    CellRect rect;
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
    EXPECT_EQ(both.verticalMax, 200 - (65 - 10 - 15));
    EXPECT_EQ(both.horizontalMax, 180 - (100 - 10 - 20));

    const tables::ScrollBarLayout none = grid.geometry.ResetScrollBars(400, 400, 10, 10);
    EXPECT_FALSE(none.vertical || none.horizontal);
    const tables::ScrollBarLayout tooSmall = grid.geometry.ResetScrollBars(15, 400, 10, 10);
    EXPECT_FALSE(tooSmall.vertical || tooSmall.horizontal) << "no room beside the fixed cells";
}

TEST(GridGeometry, LineAndPageStepsStopAtTheEnds)
{
    SmallGrid grid;
    tables::ScrollAxis& rows = grid.geometry.Rows();
    EXPECT_FALSE(rows.LinesBack(1)) << "at the top";
    EXPECT_TRUE(rows.LinesForward(1));
    EXPECT_EQ(rows.Position(), 10);
    EXPECT_TRUE(rows.PageForward(65));
    EXPECT_EQ(rows.Position(), 60);
    rows.SetPosition(rows.MaxPosition());
    EXPECT_FALSE(rows.LinesForward(1));
    EXPECT_FALSE(rows.PageForward(65));
    EXPECT_TRUE(rows.PageBack(65));
    EXPECT_EQ(rows.Position(), rows.MaxPosition() - 50);

    tables::ScrollAxis& cols = grid.geometry.Columns();
    cols.SetPosition(10); // the first column is partly scrolled out
    EXPECT_EQ(cols.First(), 2);
    EXPECT_TRUE(cols.LinesBack(1));
    EXPECT_EQ(cols.Position(), 0);
    cols.SetPosition(0);
    EXPECT_FALSE(cols.LinesBack(1));
}

TEST(GridGeometry, ManyLineStepsLandWhereSingleStepsWould)
{
    std::mt19937 random(11);
    for (bool individual : {false, true}) {
        for (int trial = 0; trial < 100; ++trial) {
            IndividualGridModel sized(true);
            GridModel uniform;
            GridModel& model = individual ? static_cast<GridModel&>(sized) : uniform;
            model.SetRowCount(300);
            model.SetColumnCount(1);
            model.SetFixedRowCount(2);
            for (int row = 0; individual && row < 300; ++row)
                model.SetRowHeight(row, random() % 4 == 0 ? 0 : 1 + random() % 40);
            GridGeometry many(model);
            GridGeometry single(model);
            for (GridGeometry* g : {&many, &single}) {
                g->ResetScrollBars(50, 200, 5, 5);
                g->SetClientSize(45, 200);
            }
            const int start = random() % many.Rows().MaxPosition();
            const int steps = 1 + random() % 120;
            const bool forward = random() % 2;
            many.Rows().SetPosition(start);
            single.Rows().SetPosition(start);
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
    EXPECT_LE(rect.bottom, 64);
    EXPECT_EQ(grid.geometry.Columns().Position(), grid.geometry.Columns().MaxPosition());

    EXPECT_TRUE(grid.geometry.EnsureVisible(2, 1));
    EXPECT_EQ(grid.geometry.GetTopLeftNonFixedCell(), (CCellID{2, 1}));
    EXPECT_FALSE(grid.geometry.EnsureVisible(3, 2)) << "already visible";
}

TEST(GridGeometry, HundredMillionRowsAnswerAtTheEnd)
{
    GridModel model;
    model.SetColumnCount(3);
    model.SetRowCount(100'000'000);
    model.SetFixedRowCount(1);
    model.SetRowHeight(5, 100); // capped to 20 by the row count
    GridGeometry geometry(model);
    geometry.ResetScrollBars(400, 300, 10, 10);
    geometry.SetClientSize(390, 290);
    ASSERT_TRUE(geometry.EnsureVisible(99'999'999, 2));
    EXPECT_EQ(geometry.GetVisibleNonFixedCellRange().maxRow, 99'999'999);
    const CCellID hit = geometry.GetCellFromPt(60, 270);
    EXPECT_EQ(hit.row, 99'999'999);
}
