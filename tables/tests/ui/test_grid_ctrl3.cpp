// The grid with individual sizes: fitting, hidden columns and running out of memory.
#include "GridTestFixture.h"
#include "tables/testing/LimitedMemory.h"

#include "platform/StringTable.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tables/ui/GridCtrl3.h"

#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>

using tables::CGridCtrl3;

namespace {

// Builds the grid through its setters and passes it to Place, so grid3_ and grid_ are the same
// object and the base helpers drive it. Columns of 60 pixels and two rows of 20 give the tests
// known sizes to compare with.
class Grid3Fixture : public GridFixture {
protected:
    void SetUp() override
    {
        grid3_ = new CGridCtrl3(false);
        grid3_->SetRowCount(10);
        grid3_->SetColumnCount(5);
        grid3_->SetFixedRowCount(1);
        grid3_->SetFixedColumnCount(1);
        Place(grid3_);
        for (int col = 0; col < 5; ++col)
            grid3_->SetColumnWidth(col, 60);
        grid3_->SetRowHeight(0, 20);
        grid3_->SetRowHeight(1, 20);
    }
    CGridCtrl3* grid3_ = nullptr;
};

} // namespace

TEST_F(Grid3Fixture, NewGridHasOnePixelColumnsUntilFitted)
{
    // Not passed through SetUp, so its widths are still those of a new grid.
    CGridCtrl3 fresh;
    fresh.SetRowCount(3);
    fresh.SetColumnCount(4);
    for (int col = 0; col < 4; ++col)
        EXPECT_EQ(fresh.GetColumnWidth(col), 1);
}

TEST_F(Grid3Fixture, AutoFitWidensColumnsForWiderTexts)
{
    const std::string wide = "a text much wider than sixty pixels";
    // In mode 1 SetItemText returns 2 when it had to widen the column and 1 when the text already
    // fits. Mode -1 widens too but returns 1, and mode 0 leaves the 60 pixels alone.
    grid3_->AutoFitMode = 1;
    EXPECT_EQ(grid3_->SetItemText(2, 2, wide), 2);
    EXPECT_GE(grid3_->GetColumnWidth(2), grid3_->MeasureCell(2, 2, 0).width());
    EXPECT_EQ(grid3_->SetItemText(3, 2, "1"), 1) << "narrow enough already";

    grid3_->AutoFitMode = -1;
    EXPECT_EQ(grid3_->SetItemText(2, 3, wide), 1);
    EXPECT_GT(grid3_->GetColumnWidth(3), 60);
    grid3_->AutoFitMode = 0;
    EXPECT_EQ(grid3_->SetItemText(2, 4, wide), 1);
    EXPECT_EQ(grid3_->GetColumnWidth(4), 60);
}

TEST_F(Grid3Fixture, HeaderRowGrowsToItsWrappedTextAndKeepsItsWidths)
{
    grid3_->SetItemText(0, 2, "several words that wrap in a narrow column");
    // A last argument of 0 sets no height limit: the row may grow past three text lines, where 40
    // further down caps it.
    grid3_->FitColumnsToRowText(0, true, -1, 0);
    EXPECT_LT(grid3_->GetColumnWidth(2), 70) << "the column keeps about its width";
    EXPECT_GT(grid3_->GetRowHeight(0), 3 * grid3_->fontMetrics().height());

    grid3_->SetItemText(0, 3, "unbreakablelongheaderword");
    // Wrapping cannot break a single word, so its column has to widen, which the return value 2
    // reports.
    EXPECT_EQ(grid3_->FitColumnsToRowText(0, true, -1, 40), 2) << "one word wider than its column";
    EXPECT_GT(grid3_->GetColumnWidth(3), 60);
    EXPECT_EQ(grid3_->GetRowHeight(0), 40) << "limited by maxHeight";

    grid3_->SetRowHeight(1, 0);
    EXPECT_EQ(grid3_->FitColumnsToRowText(1, true, -1, 0), 0) << "a hidden row is left alone";
}

TEST_F(Grid3Fixture, FitCellsToTextSizesColumnsAndTheSharedRowHeight)
{
    grid3_->SetItemText(1, 3, "a rather long cell text");
    // Longer than the text in row 1, so a fit that looked at all rows would give a wider column.
    grid3_->SetItemText(5, 3, "a text of a later row that stands for nothing");
    grid3_->FitCellsToText(0, true);
    EXPECT_EQ(grid3_->GetColumnWidth(3), grid3_->MeasureCell(1, 3, 0).width())
        << "the first non-fixed row stands for all";
    EXPECT_EQ(grid3_->GetRowHeight(5), grid3_->GetRowHeight(9)) << "one shared height";
}

TEST_F(Grid3Fixture, HiddenColumnIsNeitherCopiedNorCleared)
{
    // Width 0 hides the column. A hidden cell leaves no empty field in the copied text, unlike an
    // unselected one: "3:1" is followed directly by "3:3".
    grid3_->SetColumnWidth(2, 0);
    grid3_->SetSelectedRange(3, 1, 4, 3);
    grid3_->OnEditCopy();
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data("text/plain"), QByteArray("3:1\t3:3\r\n4:1\t4:3"));
    grid3_->ClearCells(3, 1, 4, 3);
    EXPECT_EQ(grid3_->GetItemText(3, 2), "3:2");
    EXPECT_EQ(grid3_->GetItemText(3, 3), "");
}

TEST_F(Grid3Fixture, AWideLastColumnReachedByTheKeyboardShowsWhole)
{
    for (int col = 1; col < 4; ++col)
        grid3_->SetColumnWidth(col, 200);
    // The columns add up to 60 + 600 + 500 = 1160 pixels in a grid 760 wide. Column 4 fits beside
    // the fixed column only after scrolling.
    grid3_->SetColumnWidth(4, 500);
    ASSERT_TRUE(grid3_->horizontalScrollBar()->isVisible());
    // Whole means clear of the fixed column on the left and inside the viewport on the right; a
    // cell without a rectangle counts as not shown.
    auto showsWhole = [this](int col) {
        QRect rect;
        return grid3_->GetCellRect(1, col, rect) && rect.left() >= grid3_->GetFixedColumnWidth() &&
            rect.right() < grid3_->viewport()->width();
    };
    Click(1, 1);
    for (int step = 0; step < 3; ++step)
        Key(Qt::Key_Right);
    EXPECT_EQ(grid3_->GetFocusCell(), (tables::CCellID{1, 4}));
    EXPECT_TRUE(showsWhole(4)) << "the right arrow scrolls as far as the column needs";
    Key(Qt::Key_Home);
    EXPECT_FALSE(showsWhole(4));
    Key(Qt::Key_End);
    EXPECT_TRUE(showsWhole(4));
    Key(Qt::Key_Left);
    EXPECT_TRUE(showsWhole(3));
}

TEST(GridOutOfMemory, ResizingReportsTheMessageAndKeepsTheGrid)
{
    ScriptedMessageBoxes boxes;
    // Declared before the grid, so it is destroyed after the grid that allocates from it.
    LimitedMemory memory;
    CGridCtrl3 grid(false, nullptr, &memory);
    grid.SetColumnCount(3);
    grid.SetRowCount(10);
    grid.SetItemText(9, 1, "kept");
    // Lowered only now, so that the ten rows and their text are stored without hindrance and just
    // the big resize fails.
    memory.limit = 8;
    EXPECT_FALSE(grid.SetRowCount(10'000'000));
    EXPECT_EQ(grid.GetRowCount(), 10);
    EXPECT_EQ(grid.GetItemText(9, 1), "kept");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Out of memory");
    EXPECT_EQ(boxes.shown[0].text, platform::loadString(2815));
    EXPECT_EQ(boxes.shown[0].type & platform::mb::IconMask, platform::mb::IconStop);
}
