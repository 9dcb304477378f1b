// The one-value dialog: an empty start for "no value", and OK that keeps
// the dialog open until a number is typed.
#include "graph/SpecValueEntry.h"
#include "graph/ui/SpecValueDlg.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// The dialog works through a pointer to the caller's variable, so the test reads that variable
// after each OK: unchanged after the refusal, 2.5 after the accepted entry.
TEST(SpecValueDlg, OkWithTheEmptyEditOfNoValueReportsTheFormatErrorAndStays)
{
    ScriptedMessageBoxes boxes;
    double value = graph::NoSpecValue();
    CSpecValueDlg dialog(&value, "t =", "Additional time", "%g");
    EXPECT_EQ(dialog.windowTitle(), "Additional time");
    EXPECT_TRUE(dialog.edit().text().isEmpty());
    dialog.show();

    dialog.okButton().click();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Additional time: Incorrect number format.");
    EXPECT_EQ(value, graph::NoSpecValue());

    // A decimal comma is accepted as well as a point, so this reads as 2.5.
    dialog.edit().setText("2,5");
    dialog.okButton().click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(value, 2.5);
}

TEST(SpecValueDlg, ShowsTheValueInTheProjectFormatWithoutLeadingBlanks)
{
    double value = 0.25;
    // The format pads 0.25 to ten characters, five blanks and then 0.250; the edit must show only
    // the last five.
    CSpecValueDlg dialog(&value, "t =", "Current time", "%10.3f");
    EXPECT_EQ(dialog.edit().text(), "0.250");
    // The whole text starts selected, so the first key typed replaces it.
    EXPECT_EQ(dialog.edit().selectedText(), "0.250");
}
