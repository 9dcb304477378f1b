// The function list: OK or a double click chooses the selected row, Cancel
// none; its size stays for the next opening.
#include "graph/ui/ListDlg.h"

#include <QItemSelectionModel>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(ListDlg, ChoosesTheSelectedRowOrNone)
{
    SIZINGLAYOUT layout;
    const FunctionListContent content = FunctionListOf(3, {"measured", "fitted"});
    {
        CListDlg dialog(content, layout, nullptr);
        EXPECT_EQ(dialog.windowTitle(), "Free curves of the current graph");
        ASSERT_EQ(dialog.list().count(), 2);
        dialog.list().setCurrentRow(1);
        dialog.accept();
        EXPECT_EQ(dialog.chosen(), 1);
        dialog.resize(dialog.width() + 40, dialog.height() + 30);
    }
    {
        CListDlg dialog(content, layout, nullptr);
        EXPECT_EQ(dialog.size(), QSize(layout.clientWidth, layout.clientHeight));
        dialog.show();
        const QRect row = dialog.list().visualItemRect(dialog.list().item(0));
        QTest::mouseClick(dialog.list().viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(dialog.list().viewport(), Qt::LeftButton, {}, row.center());
        EXPECT_EQ(dialog.chosen(), 0);
    }
    {
        CListDlg dialog(content, layout, nullptr);
        dialog.list().setCurrentRow(0);
        dialog.reject();
        EXPECT_EQ(dialog.chosen(), -1);
    }
    {
        // The row the list marks as current when it takes the focus is not chosen.
        CListDlg dialog(content, layout, nullptr);
        dialog.list().selectionModel()->setCurrentIndex(dialog.list().model()->index(0, 0),
                                                        QItemSelectionModel::NoUpdate);
        dialog.accept();
        EXPECT_EQ(dialog.chosen(), -1);
    }
    CListDlg empty(FunctionListOf(1, {}), layout, nullptr);
    empty.accept();
    EXPECT_EQ(empty.chosen(), -1);
}

} // namespace
