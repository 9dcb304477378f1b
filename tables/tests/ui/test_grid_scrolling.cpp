// The scroll bars follow the grid's own steps, offscreen.
#include "GridTestFixture.h"

#include <QScrollBar>

using tables::CCellID;

TEST_F(GridFixture, ScrollBarStepsMoveByWholeRowsAndStopAtTheEnds)
{
    grid_->SetRowCount(1000);
    QScrollBar* bar = grid_->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar->value(), 19) << "one row height, not the bar's own step";
    EXPECT_EQ(grid_->GetTopLeftNonFixedCell().row, 2);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(bar->value(), 0);

    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(grid_->GetVisibleNonFixedCellRange().maxRow, 999);
    const int end = bar->value();
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar->value(), end);
}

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
    Click(last - 1, 1);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(grid_->GetFocusCell().row, last + 1);
    EXPECT_TRUE(grid_->IsCellVisible(last + 1, 1));
    QRect rect;
    grid_->GetCellRect(last + 1, 1, rect);
    EXPECT_LE(rect.bottom(), grid_->viewport()->height()) << "the whole cell is in view";
}
