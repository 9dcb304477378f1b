// Virtual mode and what a paint shows, offscreen.
#include "GridTestFixture.h"

#include <QImage>

namespace {

struct FillLog {
    int first = -1;
    int last = -1;
    int calls = 0;
};

// Pixels of `rect` that are not the white of a plain cell: its text.
int InkIn(const QImage& image, const QRect& rect)
{
    int ink = 0;
    for (int y = rect.top() + 1; y < rect.bottom() - 1; ++y)
        for (int x = rect.left() + 1; x < rect.right() - 1; ++x)
            ink += image.pixelColor(x, y) != QColor(Qt::white);
    return ink;
}

} // namespace

TEST_F(GridFixture, FillCallbackIsAskedForTheVisibleRowsOnly)
{
    FillLog log;
    grid_->SetRowCount(1'000'001);
    grid_->CallbackData = &log;
    grid_->RowsFillCallback = [](int first, int last, void* data) {
        auto* fill = static_cast<FillLog*>(data);
        fill->first = first;
        fill->last = last;
        ++fill->calls;
    };
    grid_->EnsureVisible(500'000, 1);
    grid_->viewport()->grab();
    EXPECT_GE(log.calls, 1);
    EXPECT_LE(log.first, 500'000);
    EXPECT_GE(log.last, 500'000);
    EXPECT_LT(log.last - log.first, 30) << "one screen of rows";

    grid_->EnsureVisible(1'000'000, 4);
    grid_->viewport()->grab();
    EXPECT_EQ(log.last, 1'000'000);
}

TEST_F(GridFixture, SelectedCellsAreHighlightedAndAnUnselectedFocusCellIsNotDrawn)
{
    const QColor highlight = grid_->palette().color(QPalette::Highlight);
    grid_->SetSelectedRange(2, 2, 2, 3);
    grid_->SetFocusCell(4, 2);
    QRect selected;
    QRect focus;
    grid_->GetCellRect(2, 3, selected);
    grid_->GetCellRect(4, 2, focus);
    const QImage image = grid_->viewport()->grab().toImage();
    EXPECT_EQ(image.pixelColor(selected.topLeft() + QPoint(2, 2)), highlight);
    EXPECT_EQ(InkIn(image, focus), 0) << "neither background nor text of the focus cell";
    QRect below;
    grid_->GetCellRect(5, 2, below);
    EXPECT_GT(InkIn(image, below), 0);

    grid_->ResetSelectedRange();
    EXPECT_GT(InkIn(grid_->viewport()->grab().toImage(), focus), 0) << "without focus the cell is drawn again";
}

// An owner that fits its columns while it fills (as a data table does after
// a refill) can move the columns the grid shows: the cells that come into
// view are filled before they are drawn, not drawn with stale texts.
TEST_F(GridFixture, CellsThatAFillBringsIntoViewAreFilledBeforeTheyAreDrawn)
{
    struct Owner {
        tables::CGridCtrl2* grid;
        bool narrowed = false;
    } owner{grid_};
    for (int row = 1; row < grid_->GetRowCount(); ++row)
        for (int col = 1; col < grid_->GetColumnCount(); ++col)
            grid_->SetItemText(row, col, "");
    for (int col = 1; col < grid_->GetColumnCount(); ++col)
        grid_->SetColumnWidth(col, 400);
    grid_->CallbackData = &owner;
    grid_->RowsFillCallback = [](int first, int last, void* data) {
        auto* fill = static_cast<Owner*>(data);
        const tables::CCellRange visible = fill->grid->GetVisibleNonFixedCellRange();
        for (int row = first; row <= last; ++row)
            for (int col = visible.minCol; col <= visible.maxCol; ++col)
                fill->grid->SetItemText(row, col, std::to_string(row) + ":" + std::to_string(col));
        if (!std::exchange(fill->narrowed, true)) {
            // The fit: every column as narrow as its texts, the scroll
            // position clamped to the narrower width.
            for (int col = 1; col < fill->grid->GetColumnCount(); ++col)
                fill->grid->SetColumnWidth(col, 60);
            fill->grid->ResetScrollBars();
        }
    };
    grid_->EnsureVisible(1, 4);
    ASSERT_GT(grid_->GetVisibleNonFixedCellRange().minCol, 1) << "scrolled to the last columns";
    const QImage image = grid_->viewport()->grab().toImage();

    const tables::CCellRange visible = grid_->GetVisibleNonFixedCellRange();
    ASSERT_EQ(visible.minCol, 1) << "the narrowed columns fit the grid";
    for (int row = visible.minRow; row <= visible.maxRow; ++row)
        for (int col = visible.minCol; col <= visible.maxCol; ++col) {
            QRect rect;
            ASSERT_TRUE(grid_->GetCellRect(row, col, rect));
            EXPECT_GT(InkIn(image, rect), 0) << "cell " << row << ":" << col << " drawn with its text";
        }
}
