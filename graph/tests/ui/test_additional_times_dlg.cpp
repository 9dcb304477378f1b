// The additional times dialog's widgets: its lists with the empty entry, the
// buttons on the empty entry, and the abscissa choice that OK hands back.
#include "graph/ui/AdditionalTimesDlg.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(AdditionalTimesDlg, ListsEndWithTheEmptyEntryAndOkKeepsTheChosenAbscissas)
{
    AdditionalTimes times;
    times.singleTimes = {1, 3};
    times.datasets = {{5, 1}};
    CAdditionalTimesDlg dialog(times, {{2, "A", {"X1 (\"a\")"}}, {5, "B", {"X1 (\"b\")", "X2 (\"c\")"}}}, 5, "%g");
    EXPECT_EQ(dialog.graphList().count(), 2);
    EXPECT_EQ(dialog.graphList().currentRow(), 1) << "the active time graph";
    ASSERT_EQ(dialog.datasetList().count(), 2);
    EXPECT_TRUE(dialog.datasetList().item(1)->isSelected());
    ASSERT_EQ(dialog.timeList().count(), 3);
    EXPECT_EQ(dialog.timeList().item(1)->text(), "t2 = 3");
    EXPECT_TRUE(dialog.timeList().item(2)->text().isEmpty());
    EXPECT_EQ(dialog.timeSetList().count(), 1);

    dialog.timeList().setCurrentRow(2);
    dialog.OnDeleteTime();
    dialog.OnChangeTime(); // nothing to change on the empty entry
    EXPECT_EQ(dialog.timeList().count(), 3);
    dialog.timeList().setCurrentRow(0);
    dialog.OnDeleteTime();
    EXPECT_EQ(dialog.timeList().item(0)->text(), "t1 = 3");

    dialog.graphList().setCurrentRow(0);
    dialog.datasetList().item(0)->setSelected(true);
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.times().singleTimes, std::vector<double>{3});
    ASSERT_EQ(dialog.times().datasets.size(), 2u);
    EXPECT_EQ(dialog.times().datasets[0].graph, 5);
    EXPECT_EQ(dialog.times().datasets[1].graph, 2);
}
