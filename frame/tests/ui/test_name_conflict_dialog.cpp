/*
 * Builds the dialog that lists conflicting names and checks its texts, buttons, layout and result.
 * Kind codes and names come as two parallel lists, and the last argument chooses between asking,
 * with Ignore and Cancel, and informing, with OK alone. The tests then click a button and read
 * result, which is what tells the user's answer.
 */
#include "frame/ui/NameConflictDialog.h"

#include "frame/testing/TestApplication.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace frame;

class NameConflictDialogTest : public ::testing::Test {
protected:
    void SetUp() override { testApplication(); }
};

TEST_F(NameConflictDialogTest, ConflictDialogAsksOrInformsAndOpensAtItsFirstSize)
{
    // Codes and names pair up by position: 3 makes Alpha a subroutine, and 1 makes beta a global
    // parameter.
    CNameConflictDialog ask({3, 1}, {"Alpha", "beta"},
                            "The entered name coincides with the following identifiers:", true);
    // Shown first, because isVisible is false for children of a dialog that is not on screen.
    ask.show();
    ASSERT_EQ(ask.list()->topLevelItemCount(), 2);
    EXPECT_EQ(ask.list()->topLevelItem(0)->text(0), QStringLiteral("Subroutine"));
    EXPECT_EQ(ask.list()->topLevelItem(0)->text(1), QStringLiteral("Alpha"));
    EXPECT_EQ(ask.list()->topLevelItem(1)->text(0), QStringLiteral("Global parameter"));
    EXPECT_TRUE(ask.ignoreButton()->isVisible());
    EXPECT_TRUE(ask.cancelButton()->isVisible());
    EXPECT_FALSE(ask.okButton()->isVisible());
    EXPECT_TRUE(ask.ignoreButton()->isDefault());
    const QSize first = ask.size();
    // Of the added 100 by 80 only the height counts below: the list goes from 150 to 230, the
    // button's top from 264 to 344.
    ask.resize(first + QSize(100, 80));
    // The list grows, the buttons keep their distance from the bottom.
    EXPECT_EQ(ask.list()->height(), 150 + 80);
    EXPECT_EQ(ask.ignoreButton()->geometry().top(), 264 + 80);
    ask.ignoreButton()->click();
    EXPECT_EQ(ask.result(), QDialog::Accepted);

    CNameConflictDialog again({5}, {"A"},
                              "Names of some pasted arrays coincide with the following identifiers of "
                              "existing objects:",
                              false);
    again.show();
    // The first dialog was enlarged before this one opened, so its new size must not carry over,
    // nor may the longer header change the size.
    EXPECT_EQ(again.size(), first);
    EXPECT_TRUE(again.okButton()->isVisible());
    EXPECT_FALSE(again.ignoreButton()->isVisible());
    EXPECT_FALSE(again.cancelButton()->isVisible());

    // With no header given, the dialog supplies its own text, checked below by its opening words.
    CNameConflictDialog builtIn({0, 2}, {"T", "Sum"});
    EXPECT_EQ(builtIn.list()->topLevelItem(0)->text(0), QStringLiteral("System variable"));
    EXPECT_EQ(builtIn.list()->topLevelItem(1)->text(0), QStringLiteral("Built-in function"));
    EXPECT_TRUE(builtIn.headerText()->text().startsWith(QStringLiteral("Names of some user-defined")));
    EXPECT_TRUE(builtIn.note()->text().contains(QStringLiteral("appending an underscore")));
    builtIn.show();
    builtIn.okButton()->click();
    EXPECT_EQ(builtIn.result(), QDialog::Accepted);
}

TEST_F(NameConflictDialogTest, CancelInTheAskingConflictDialogRejects)
{
    CNameConflictDialog ask({4}, {"f"}, "header", true);
    ask.show();
    ask.cancelButton()->click();
    // Ignore gives Accepted in the same kind of dialog, so result alone separates the two answers.
    EXPECT_EQ(ask.result(), QDialog::Rejected);
}
