// Mouse selection, header clicks and column sizing, offscreen.
#include "GridTestFixture.h"

using tables::CCellID;
using tables::CCellRange;
using namespace tables::notify;

// The plain click sets the corner that the Shift click extends from, while the focus moves on to
// the cell clicked last.
TEST_F(GridFixture, ClickSelectsAndShiftClickExtends)
{
    Click(2, 1);
    Click(4, 3, Qt::ShiftModifier);
    EXPECT_EQ(grid_->GetSelectedCellRange(), (CCellRange{2, 1, 4, 3}));
    // Rows 2 to 4 by columns 1 to 3 make 3 * 3 = 9 cells.
    EXPECT_EQ(grid_->GetSelectedCount(), 9);
    EXPECT_EQ(grid_->GetFocusCell(), (CCellID{4, 3}));
    // The full scope is needed: a plain Click here names the fixture's helper called above.
    const RecordingOwner::Notice click{tables::notify::Click, 4, 3};
    EXPECT_EQ(owner_.notices.back(), click);
    // The wait runs the event loop until both commands have arrived, so they need not be sent
    // within the release itself.
    EXPECT_TRUE(QTest::qWaitFor([this] { return owner_.commands == 2; })) << "a command after each release";
}

TEST_F(GridFixture, DragSelectsTheRectangleFromThePressedCell)
{
    QTest::mousePress(grid_->viewport(), Qt::LeftButton, {}, CentreOf(3, 3));
    // The drag runs down and to the left, from column 3 to column 1, so the range must come out
    // ordered, with its smaller column first.
    QTest::mouseMove(grid_->viewport(), CentreOf(5, 1));
    QTest::mouseRelease(grid_->viewport(), Qt::LeftButton, {}, CentreOf(5, 1));
    EXPECT_EQ(grid_->GetSelectedCellRange(), (CCellRange{3, 1, 5, 3}));
}

TEST_F(GridFixture, CtrlClickAddsAndOnASelectedCellOnlyMovesTheFocus)
{
    Click(2, 1);
    Click(4, 3, Qt::ControlModifier);
    EXPECT_EQ(grid_->GetSelectedCount(), 2);
    Click(2, 1, Qt::ControlModifier);
    EXPECT_EQ(grid_->GetSelectedCount(), 2);
    EXPECT_EQ(grid_->GetFocusCell(), (CCellID{2, 1}));

    // The same gesture on a selected cell now takes it out of the selection instead of only moving
    // the focus.
    grid_->CtrlClickDeselects = true;
    Click(4, 3, Qt::ControlModifier);
    EXPECT_FALSE(grid_->IsCellSelected(4, 3));
}

TEST_F(GridFixture, HeaderClicksSelectWholeColumnsAndRows)
{
    Click(0, 2);
    EXPECT_EQ(grid_->GetSelectedCellRange(), (CCellRange{1, 2, 9, 2}));
    EXPECT_EQ(grid_->GetFocusCell(), (CCellID{1, 2}));
    Click(3, 0);
    EXPECT_EQ(grid_->GetSelectedCellRange(), (CCellRange{3, 1, 3, 4}));
    // The release is over (4, 3), yet all 9 rows and 4 columns stay selected and the focus is at
    // the first body cell.
    QTest::mousePress(grid_->viewport(), Qt::LeftButton, {}, CentreOf(0, 0));
    QTest::mouseMove(grid_->viewport(), CentreOf(4, 3));
    QTest::mouseRelease(grid_->viewport(), Qt::LeftButton, {}, CentreOf(4, 3));
    EXPECT_EQ(grid_->GetSelectedCount(), 9 * 4) << "the corner selects everything";
    EXPECT_EQ(grid_->GetFocusCell(), (CCellID{1, 1})) << "dragging from the corner moves no focus";
}

TEST_F(GridFixture, DraggingAHeaderDividerSizesAllColumnsWithinLimits)
{
    // The second pass starts from the 200 the first one left: 200 - 400 would be negative, so the
    // lower limit of 20 holds.
    for (const auto& [offset, expected] : {std::pair{500, 200}, std::pair{-400, 20}}) {
        QRect header;
        // The rectangle is read again in each pass because the divider has moved with the width.
        ASSERT_TRUE(grid_->GetCellRect(0, 2, header));
        const QPoint divider(header.right() - 1, header.center().y());
        const QPoint target(divider.x() + offset, divider.y());
        QTest::mouseMove(grid_->viewport(), divider);
        QTest::mousePress(grid_->viewport(), Qt::LeftButton, {}, divider);
        QTest::mouseMove(grid_->viewport(), target);
        QTest::mouseRelease(grid_->viewport(), Qt::LeftButton, {}, target);
        EXPECT_EQ(grid_->GetColumnWidth(2), expected);
        EXPECT_EQ(grid_->GetColumnWidth(4), expected) << "all non-fixed columns share the width";
    }
}

TEST_F(GridFixture, BusyOwnerTakesThePressInstead)
{
    // The grid keeps the addresses of both locals, so they must outlive the click; the press
    // clears the flag, runs the callback once and selects nothing.
    int busy = 1;
    int called = 0;
    grid_->OwnerBusyFlag = &busy;
    grid_->OwnerBusyCallback = [](void* data) { ++*static_cast<int*>(data); };
    grid_->CallbackData = &called;
    Click(3, 3);
    EXPECT_EQ(busy, 0);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(grid_->GetSelectedCount(), 0);
}
