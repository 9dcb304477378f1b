// The additional times dialog's widgets: its lists with the empty entry, the
// buttons on the empty entry, the abscissa choice that OK hands back, the
// time lists' right-click menus and the size kept between openings.
#include "graph/ui/AdditionalTimesDlg.h"

#include "graph/ui/SpecValueDlg.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// A right click on row `row` of `list`: the items of the menu it opens, if
// any. `choose` picks the first item and runs `then` once the menu closed.
QStringList RightClick(QListWidget& list, int row, bool choose, std::function<void()> then = {})
{
    // Sending the context menu event below blocks while a menu is open, so the result has to be
    // collected from inside, by a timer that fires in the menu's own event loop.
    QStringList items;
    // Owned here, so that it never fires after a click that opened no menu.
    QTimer menuTimer;
    menuTimer.setSingleShot(true);
    QObject::connect(&menuTimer, &QTimer::timeout, [&] {
        // No popup is up when the timer fires without a menu, and the list of items then stays
        // empty.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            items << action->text();
        if (!choose) {
            menu->close();
            return;
        }
        // Queued before the key press, because the chosen action may open a modal dialog that
        // blocks; the queued call then runs inside that dialog's event loop and can answer it.
        if (then)
            QTimer::singleShot(0, then);
        menu->setActiveAction(menu->actions().front());
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // Started before the event is sent, since nothing after the send runs until the menu has
    // closed.
    menuTimer.start(0);
    // The row's centre is in viewport coordinates, so the event goes to the viewport and carries
    // the global position mapped from there.
    const QPoint at = list.visualItemRect(list.item(row)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list.viewport(), &event);
    return items;
}

// Answers the one-value dialog that the time lists open with `text` and OK,
// once it is up.
std::function<void()> TypeIntoValueDialog(const char* text)
{
    // Captures the pointer and not the characters, so `text` must outlive the returned function;
    // the string literals passed here do.
    return [text] {
        auto* value = dynamic_cast<CSpecValueDlg*>(QApplication::activeModalWidget());
        // Leaves the lambda when no value dialog is up, so the lines below never use a null
        // pointer.
        ASSERT_NE(value, nullptr);
        value->edit().setText(text);
        value->okButton().click();
    };
}

AdditionalTimes SingleTimes(std::vector<double> values)
{
    AdditionalTimes times;
    times.singleTimes = std::move(values);
    return times;
}

} // namespace

TEST(AdditionalTimesDlg, ListsEndWithTheEmptyEntryAndOkKeepsTheChosenAbscissas)
{
    AdditionalTimes times;
    times.singleTimes = {1, 3};
    // Graph 5 with its second abscissa, counted from zero: this is the row found selected below,
    // "X2 ("c")".
    times.datasets = {{5, 1}};
    SIZINGLAYOUT layout;
    CAdditionalTimesDlg dialog(times, {{2, "A", {"X1 (\"a\")"}}, {5, "B", {"X1 (\"b\")", "X2 (\"c\")"}}}, 5, "%g",
                               layout);
    EXPECT_EQ(dialog.graphList().count(), 2);
    EXPECT_EQ(dialog.graphList().currentRow(), 1) << "the active time graph";
    ASSERT_EQ(dialog.datasetList().count(), 2);
    EXPECT_TRUE(dialog.datasetList().item(1)->isSelected());
    ASSERT_EQ(dialog.timeList().count(), 3);
    EXPECT_EQ(dialog.timeList().item(1)->text(), "t2 = 3");
    EXPECT_TRUE(dialog.timeList().item(2)->text().isEmpty());
    // No time sets were given, so the single row is the empty entry.
    EXPECT_EQ(dialog.timeSetList().count(), 1);

    dialog.timeList().setCurrentRow(2);
    dialog.OnDeleteTime();
    dialog.OnChangeTime(); // nothing to change on the empty entry
    EXPECT_EQ(dialog.timeList().count(), 3);
    // Deleting row 0 of {1, 3} moves 3 up and renumbers it, so its label changes from "t2 = 3" to
    // "t1 = 3".
    dialog.timeList().setCurrentRow(0);
    dialog.OnDeleteTime();
    EXPECT_EQ(dialog.timeList().item(0)->text(), "t1 = 3");

    // Choosing in graph 2 must not drop what was chosen in graph 5; OK returns both, graph 5
    // first.
    dialog.graphList().setCurrentRow(0);
    dialog.datasetList().item(0)->setSelected(true);
    // The OK button is looked up by its object name, "1".
    dialog.findChild<QPushButton*>("1")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.times().singleTimes, std::vector<double>{3});
    ASSERT_EQ(dialog.times().datasets.size(), 2u);
    EXPECT_EQ(dialog.times().datasets[0].graph, 5);
    EXPECT_EQ(dialog.times().datasets[1].graph, 2);
}

TEST(AdditionalTimesDlg, TheTimeListsMenuChangesTheEntryUnderThePointer)
{
    AdditionalTimes times;
    times.singleTimes = {1, 3, 7};
    SIZINGLAYOUT layout;
    CAdditionalTimesDlg dialog(times, {}, -1, "%g", layout);
    dialog.show();
    QListWidget& list = dialog.timeList();

    // Row 3 follows the three times. A right click there opens no menu but still makes the row
    // current.
    EXPECT_TRUE(RightClick(list, 3, true).isEmpty()) << "the empty entry has no menu";
    EXPECT_EQ(list.currentRow(), 3);

    // "Change time value..." opens the time's own dialog: 1 becomes 8.
    EXPECT_EQ(RightClick(list, 0, true, TypeIntoValueDialog("8")), QStringList{"Change time value..."});
    // Replacing 1 in {1, 3, 7} by 8 puts the new value last, and the current row follows it from 0
    // to 2. The result is read without pressing OK.
    EXPECT_EQ(dialog.times().singleTimes, (std::vector<double>{3, 7, 8}));
    EXPECT_EQ(list.currentRow(), 2);

    times.timeSets = {{5, 0.0, 1.0}};
    CAdditionalTimesDlg sets(times, {}, -1, "%g", layout);
    // The menu is only read and then closed, so no dialog opens that would need an answer.
    EXPECT_EQ(RightClick(sets.timeSetList(), 0, false), QStringList{"Change time values..."});
}

TEST(AdditionalTimesDlg, ARefusedTimeIsSelectedWhileItsMessageIsShown)
{
    SIZINGLAYOUT layout;
    CAdditionalTimesDlg dialog(SingleTimes({1, 3, 7}), {}, -1, "%g", layout);
    dialog.show();
    QListWidget& list = dialog.timeList();

    std::vector<int> selectedAtMessage;
    // The earlier handler is kept and put back below, because this one refers to locals of the
    // test.
    const platform::MessageBoxHandler previous =
        platform::setMessageBoxHandler([&](const platform::MessageBoxRequest&) {
            selectedAtMessage.push_back(list.currentRow());
            return platform::answer::Ok;
        });
    list.setCurrentRow(2);
    // Queued first, as OnAddTime does not return until its value dialog has been answered.
    QTimer::singleShot(0, TypeIntoValueDialog("3"));
    dialog.OnAddTime();
    // Changing 1 to 7 collides with row 2, yet row 0 stays selected: for a change the entry being
    // edited is shown, while for an addition it is the existing duplicate, here 3 in row 1.
    list.setCurrentRow(0);
    QTimer::singleShot(0, TypeIntoValueDialog("7"));
    dialog.OnChangeTime();
    platform::setMessageBoxHandler(previous);

    EXPECT_EQ(selectedAtMessage, (std::vector<int>{1, 0})) << "the time that is already there; the time being changed";
    EXPECT_EQ(dialog.times().singleTimes, (std::vector<double>{1, 3, 7}));
}

TEST(AdditionalTimesDlg, ASecondOpeningComesBackAtTheSizeTheFirstWasLeftAt)
{
    SIZINGLAYOUT layout;
    QSize first;
    {
        // The inner scope destroys this dialog before the next is built, which leaves `layout` as
        // the only thing that can carry the size over.
        CAdditionalTimesDlg dialog({}, {}, -1, "%g", layout);
        dialog.show();
        first = dialog.size();
        dialog.resize(first + QSize(200, 100));
        EXPECT_GT(dialog.timeSetList().width(), 288) << "the sets list grows to the middle";
        EXPECT_EQ(dialog.timeList().width(), 288) << "the times list keeps its width";
        // QRect::bottom() is the last row inside the rectangle, so height - 73 leaves 72 pixel
        // rows under the list, at the enlarged size here and again after reopening.
        EXPECT_EQ(dialog.timeList().geometry().bottom(), dialog.height() - 73);
    }
    CAdditionalTimesDlg again({}, {}, -1, "%g", layout);
    again.show();
    EXPECT_EQ(again.size(), first + QSize(200, 100));
    EXPECT_EQ(again.timeList().geometry().bottom(), again.height() - 73);
}
