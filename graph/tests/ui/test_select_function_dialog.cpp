// "Model functions": the list grows with the dialog, which comes back at the
// size the user left; a right press on an entry offers that function's
// format, and beside the entries no menu opens.
#include "graph/ui/SelectFunctionDialog.h"

#include "frame/testing/TestApplication.h"
#include "graph/testing/RightPressMenu.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Both dialogs get the same layout object, and the inner scope destroys the first dialog before
// the second is built, so the size has to outlive the window that set it.
TEST(SelectFunctionDialog, TheListGrowsWithTheDialogWhichKeepsItsSizeForTheNextOpening)
{
    testApplication();
    SIZINGLAYOUT layout;
    const std::vector<std::string> entries = {"1\tCharge", "2\tCurrent"};
    QSize left;
    {
        CSelectFunctionDialog dialog(true, entries, {1}, {}, layout);
        dialog.show();
        // Compare with the opening height here, before the resize below changes it.
        EXPECT_EQ(dialog.minimumHeight(), dialog.height() / 2);
        const QRect list = dialog.list().geometry();
        const QRect format = dialog.curveFormatButton().geometry();
        const QRect deselect = dialog.deselectAllButton().geometry();
        dialog.resize(dialog.width() + 60, dialog.height() + 80);
        EXPECT_EQ(dialog.list().geometry(), list.adjusted(0, 0, 60, 80));
        EXPECT_EQ(dialog.curveFormatButton().geometry(), format.translated(0, 80));
        // Both buttons move down by the full 80 pixels of added height. Sideways they differ: the
        // format button keeps its x, while this one moves by 30, half of the 60 pixels of added
        // width.
        EXPECT_EQ(dialog.deselectAllButton().geometry(), deselect.translated(30, 80));
        // Copied out because the dialog no longer exists when the next one is compared with it.
        left = dialog.size();
    }
    CSelectFunctionDialog again(false, entries, {}, {}, layout);
    EXPECT_EQ(again.size(), left);
    EXPECT_EQ(again.windowTitle(), "Model f(x,t=const) functions");
}

TEST(SelectFunctionDialog, ARightPressOnAnEntryOffersItsFormatAndBesideTheEntriesNothing)
{
    testApplication();
    SIZINGLAYOUT layout;
    std::vector<int32_t> formatted;
    CSelectFunctionDialog dialog(
        true, {"1\tCharge", "2\tCurrent", "3\tField"}, {0},
        [&](int32_t f) -> std::optional<std::string> {
            // Records each call, so the test can tell which entry was asked for and that no second
            // call follows.
            formatted.push_back(f);
            return "3\tElectric field";
        },
        layout);
    dialog.show();
    QListWidget& list = dialog.list();
    // The rectangle is in viewport coordinates, which is why the presses go to the viewport and
    // not to the list itself.
    const QPoint onThird = list.visualItemRect(list.item(2)).center();
    using Popups = std::vector<std::vector<std::string>>;
    EXPECT_EQ(RightPressMenus(*list.viewport(), onThird, true), (Popups{{"Curve format and name..."}}));
    // The callback gets the row counted from zero: 2 for the entry whose text starts with 3.
    EXPECT_EQ(formatted, (std::vector<int32_t>{2}));
    EXPECT_EQ(list.item(2)->text(), "3\tElectric field");
    // The press moved the caret only: the choice is as it was.
    EXPECT_EQ(list.currentRow(), 2);
    EXPECT_EQ(dialog.chosen(), (std::vector<int32_t>{0}));

    const QPoint below(onThird.x(), list.visualItemRect(list.item(2)).bottom() + 20);
    // Guards the check that follows: a point under the viewport's lower edge would miss the list,
    // and the absence of a menu would prove nothing.
    ASSERT_LT(below.y(), list.viewport()->height());
    EXPECT_EQ(RightPressMenus(*list.viewport(), below, false), Popups{});
    EXPECT_EQ(formatted.size(), 1u);
    EXPECT_EQ(dialog.chosen(), (std::vector<int32_t>{0}));
}

} // namespace
