/*
 * Takes a small dialog with two panes and a draggable divider through resizing, dragging,
 * reopening and resetting, and compares the widgets' geometry with the layout record. The fixture
 * owns the record and each dialog works on it by reference, so a size stored by one dialog is
 * there for the next one built on it. The dialog's constructor creates its widgets and registers
 * them as controls before the layout call that ends it.
 */
#include "frame/ui/SizingDialog.h"

#include "frame/testing/TestApplication.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace frame;

namespace {

// Two panes beside a vertical divider at x = 150 of a 400 x 300 dialog: the
// left control ends 10 pixels before the divider, the right one starts 10
// after it and keeps its distance from the right edge.
class TwoPaneDialog : public CSizingDialog {
public:
    explicit TwoPaneDialog(SIZINGLAYOUT& layout)
        : CSizingDialog(layout)
    {
        resize(400, 300);
        left = new QWidget(this);
        left->setGeometry(10, 10, 130, 280);
        right = new QWidget(this);
        right->setGeometry(160, 10, 230, 280);
        m_verticalPane = new CPaneHandle(*this, PaneOrientation::Vertical);
        int index = 0;
        AddControl(anchor::Start, anchor::Divider, anchor::Start, anchor::End, index, left);
        AddControl(anchor::Divider, anchor::End, anchor::Start, anchor::End, index, right);
        AddControl(anchor::Divider, anchor::Divider, anchor::Start, anchor::End, index, m_verticalPane);
        // The parameter hides the member function layout(), hence this->. The count is read after
        // the last AddControl, so a control added below this line would not be counted.
        this->layout().controlCount = static_cast<int16_t>(index);
        // The strip is 8 wide from x = 146, so its middle is 146 + 4 = 150, the divider position
        // the tests expect.
        SetupLayout(QRect(146, 0, 8, 300));
    }

    QWidget* left = nullptr;
    QWidget* right = nullptr;
};

void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& local)
{
    const QPoint global = widget->mapToGlobal(local);
    Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(local), QPointF(global), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

class SizingDialogTest : public ::testing::Test {
protected:
    void SetUp() override { testApplication(); }
    SIZINGLAYOUT record;
};

TEST_F(SizingDialogTest, ControlsFollowTheRightEdgeAndADraggedDivider)
{
    TwoPaneDialog dialog(record);
    dialog.show();
    EXPECT_EQ(record.verticalPosition, 150);
    EXPECT_EQ(record.minWidth, 400);

    dialog.resize(600, 300);
    EXPECT_EQ(record.clientWidth, 600);
    EXPECT_EQ(record.verticalPosition, 150);
    EXPECT_EQ(dialog.right->geometry(), QRect(160, 10, 430, 280));

    CPaneHandle* pane = dialog.verticalPane();
    // The pointer goes from 4 to 54 within the pane, 50 to the right, which takes the divider from
    // 150 to 200.
    sendMouse(pane, QEvent::MouseButtonPress, QPoint(4, 100));
    sendMouse(pane, QEvent::MouseMove, QPoint(54, 100));
    sendMouse(pane, QEvent::MouseButtonRelease, QPoint(54, 100));
    EXPECT_EQ(record.verticalPosition, 200);
    // QRect::right() is left + width - 1, so 1 is added to get the edge: 200 - 10 = 190.
    EXPECT_EQ(dialog.left->geometry().right() + 1, 190);
    EXPECT_EQ(dialog.right->geometry().left(), 210);
    EXPECT_EQ(pane->geometry().left(), 196);
}

TEST_F(SizingDialogTest, ASecondOpeningKeepsTheSizeAndResetRestoresTheFirst)
{
    {
        TwoPaneDialog first(record);
        first.show();
        first.resize(520, 360);
    }
    TwoPaneDialog second(record);
    second.show();
    EXPECT_EQ(second.size(), QSize(520, 360));
    // The dialog is 120 wider and 60 higher than at first: 230 + 120 = 350 and 280 + 60 = 340.
    EXPECT_EQ(second.right->geometry(), QRect(160, 10, 350, 340));

    const QPoint corner = second.geometry().topLeft();
    second.ResetWindowDimensions();
    EXPECT_EQ(second.size(), QSize(400, 300));
    // The reset keeps the top left corner, except that a negative coordinate becomes 0.
    EXPECT_EQ(second.geometry().topLeft(), QPoint(std::max(corner.x(), 0), std::max(corner.y(), 0)));
    EXPECT_EQ(second.right->geometry(), QRect(160, 10, 230, 280));
    // The window cannot become smaller than its first size.
    EXPECT_EQ(second.minimumSize(), QSize(400, 300));
}
