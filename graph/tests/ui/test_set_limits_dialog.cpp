// The limits dialog's widgets: a pending entry is read before the dialog
// ends, and a refused one keeps it open.
#include "graph/ui/SetLimitsDialog.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using graph::LimitsEdit;

namespace {

graph::GraphLimitValues Values()
{
    graph::GraphLimitValues v;
    v.xMax = 10;
    v.sliderMax = 10;
    v.currentTime = 2;
    return v;
}

// The dialog shown for a coordinate graph with the given model time range.
class SetLimitsDialogTest : public ::testing::Test {
protected:
    SetLimitsDialogTest()
        : dialog(Values(), false, "%g", graph::InitialApplyBoxes(false, 1, 2), [](double& low, double& high) {
            low = 0.5;
            high = 8;
        })
    {
        dialog.show();
        dialog.activateWindow();
        active = QTest::qWaitForWindowActive(&dialog);
    }
    // Types `text` into `edit`, which keeps the focus.
    void type(LimitsEdit which, const char* text)
    {
        QLineEdit& edit = dialog.edit(which);
        edit.setFocus();
        edit.selectAll();
        QTest::keyClicks(&edit, text);
    }

    ScriptedMessageBoxes boxes;
    CSetLimitsDialog dialog;
    bool active = false;
};

} // namespace

TEST_F(SetLimitsDialogTest, EnterOnARefusedEntryKeepsTheDialogOpen)
{
    ASSERT_TRUE(active);
    type(LimitsEdit::CurrentTime, "2x");
    QTest::keyClick(&dialog.edit(LimitsEdit::CurrentTime), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(boxes.shown.size(), 1u) << "one message for one refusal";

    type(LimitsEdit::CurrentTime, "3");
    QTest::keyClick(&dialog.edit(LimitsEdit::CurrentTime), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.values().currentTime, 3);
}

TEST_F(SetLimitsDialogTest, EscapeOnARefusedEntryClosesTheDialogWithoutAnotherMessage)
{
    ASSERT_TRUE(active);
    type(LimitsEdit::CurrentTime, "2x");
    QTest::keyClick(&dialog.edit(LimitsEdit::CurrentTime), Qt::Key_Return);
    ASSERT_EQ(boxes.shown.size(), 1u);
    QTest::keyClick(&dialog.edit(LimitsEdit::CurrentTime), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(SetLimitsDialogTest, OkReadsThePendingEntryAndChecksTheMultipliers)
{
    ASSERT_TRUE(active);
    dialog.optimalButton().click();
    EXPECT_EQ(dialog.edit(LimitsEdit::SliderMin).text(), "0.5");
    EXPECT_EQ(dialog.values().sliderMax, 8);

    // X limits 0 .. 1e149 with an X multiplier of 100 reach 1e151.
    type(LimitsEdit::XMax, "1e149");
    type(LimitsEdit::XMultiplier, "100");
    dialog.okButton().click();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Axis multiplier is too large: axis limits must be between -1e150 and 1e150.");

    type(LimitsEdit::XMultiplier, "10");
    dialog.syncBox().setChecked(true);
    dialog.okButton().click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.values().xMultiplier, 10);
    EXPECT_TRUE(dialog.values().timeSynced);
    // The only other coordinate graph is reached whatever the user does.
    EXPECT_TRUE(dialog.applyBoxes()[static_cast<size_t>(graph::ApplyBox::ExistingXGraphs)].checked);
}
