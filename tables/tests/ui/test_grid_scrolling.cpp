// The scroll bars follow the grid's own steps, offscreen.
#include "GridTestFixture.h"

#include <QScreen>
#include <QScrollBar>

#include <string>

using tables::CCellID;

// The bar's value counts pixels while its steps go by rows: one step down from 0 gives 19 and
// makes row 2 the top row.
TEST_F(GridFixture, ScrollBarStepsMoveByWholeRowsAndStopAtTheEnds)
{
    QScrollBar* bar = grid_->verticalScrollBar();
    EXPECT_TRUE(bar->isVisible() && !bar->isEnabled()) << "the rows fit: the bar stays, disabled";
    EXPECT_FALSE(grid_->horizontalScrollBar()->isVisible());
    grid_->SetRowCount(1000);
    ASSERT_TRUE(bar->isVisible() && bar->isEnabled());
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar->value(), 19) << "one row height, not the bar's own step";
    EXPECT_EQ(grid_->GetTopLeftNonFixedCell().row, 2);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    // The second step up starts at 0 already and must stay there.
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(bar->value(), 0);

    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    // Rows count from 0 with the heading included, so the last of 1000 is 999.
    EXPECT_EQ(grid_->GetVisibleNonFixedCellRange().maxRow, 999);
    const int end = bar->value();
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar->value(), end);
}

// The focus keeps its place on the screen: if the top row went from 1 to 9, the focus would go
// from row 3 to 11.
TEST_F(GridFixture, PageDownMovesTheFocusByTheRowsScrolled)
{
    grid_->SetRowCount(1000);
    Click(3, 2);
    const int top = grid_->GetTopLeftNonFixedCell().row;
    Key(Qt::Key_PageDown);
    const int scrolled = grid_->GetTopLeftNonFixedCell().row - top;
    EXPECT_GT(scrolled, 5);
    EXPECT_EQ(grid_->GetFocusCell(), (CCellID{3 + scrolled, 2}));
    EXPECT_TRUE(grid_->IsCellVisible(3 + scrolled, 2));
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid_->GetFocusCell(), (CCellID{1, 1}));
    EXPECT_EQ(grid_->verticalScrollBar()->value(), 0);
}

TEST_F(GridFixture, DownArrowAtTheBottomScrollsOneRow)
{
    grid_->SetRowCount(1000);
    const int last = grid_->GetVisibleNonFixedCellRange().maxRow;
    // Starting one row above the last visible one, the first key reaches that row and the second
    // goes one beyond it, so the grid has to scroll.
    Click(last - 1, 1);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(grid_->GetFocusCell().row, last + 1);
    EXPECT_TRUE(grid_->IsCellVisible(last + 1, 1));
    QRect rect;
    grid_->GetCellRect(last + 1, 1, rect);
    EXPECT_LE(rect.bottom(), grid_->viewport()->height()) << "the whole cell is in view";
}

// After each scroll the pixels in the window are compared with a fresh paint of the whole
// viewport, so a strip moved wrongly or left unpainted shows up as a difference.
TEST_F(GridFixture, AScrolledImageShowsWhatAWholePaintShows)
{
    grid_->SetRowCount(1000);
    grid_->SetColumnCount(40);
    for (int row = 1; row < 1000; ++row)
        for (int col = 1; col < 40; ++col)
            grid_->SetItemText(row, col, std::to_string(row * 100 + col));
    // Uneven sizes, a hidden row and a selection make the scrolled distances and the moved
    // contents differ from step to step.
    grid_->SetRowHeight(3, 40);
    grid_->SetRowHeight(6, 0);
    grid_->SetColumnWidth(4, 150);
    grid_->SetSelectedRange(2, 2, 8, 3);
    // Delivers the repaints still pending from the set-up; left in the queue, they could redraw
    // the view after the first scroll and hide its mistakes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QScrollBar* rows = grid_->verticalScrollBar();
    QScrollBar* columns = grid_->horizontalScrollBar();
    // The steps build on each other: each starts where the previous one left the grid, so their
    // order matters.
    const struct {
        const char* what;
        QScrollBar* bar;
        QAbstractSlider::SliderAction action;
    } steps[] = {
        {"line down", rows, QAbstractSlider::SliderSingleStepAdd},
        {"line down over a taller row", rows, QAbstractSlider::SliderSingleStepAdd},
        {"line down over a hidden row", rows, QAbstractSlider::SliderSingleStepAdd},
        {"line up", rows, QAbstractSlider::SliderSingleStepSub},
        {"page down", rows, QAbstractSlider::SliderPageStepAdd},
        {"column right", columns, QAbstractSlider::SliderSingleStepAdd},
        {"column right over a wider column", columns, QAbstractSlider::SliderSingleStepAdd},
        {"column left", columns, QAbstractSlider::SliderSingleStepSub},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.bar->triggerAction(step.action);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        // The window is grabbed in its own coordinates, so the viewport's origin is mapped to them
        // first.
        const QPoint at = grid_->viewport()->mapTo(&window_, QPoint(0, 0));
        const QSize size = grid_->viewport()->size();
        // This reads the pixels as they stand in the window, whereas the viewport's own grab below
        // paints them anew.
        const QImage shown =
            window_.screen()->grabWindow(window_.winId(), at.x(), at.y(), size.width(), size.height()).toImage();
        const QImage painted = grid_->viewport()->grab().toImage();
        // Images of different formats compare unequal whatever they show, so both are converted to
        // one.
        EXPECT_TRUE(shown.convertToFormat(QImage::Format_RGB32) == painted.convertToFormat(QImage::Format_RGB32));
    }
}
