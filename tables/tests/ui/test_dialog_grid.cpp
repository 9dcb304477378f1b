// The grid kit of the dialogs, offscreen: check cells that toggle only on the
// focused cell, rows carrying item data, edits the owner accepts or refuses,
// series of edits, the pending-entry flag and the context menu of cells.
#include "tables/ui/GridCtrl.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One call of endEdit as the owner saw it; seriesCount is what the grid reported during that call.
struct Edit {
    int row;
    std::string text;
    bool endsSeries;
    int seriesCount;
};

// Shows a grid of three rows whose callbacks play the owner: they log each call and answer from
// `editable` or from the text. Only column 2 can be edited, and column 3 holds the checks.
class DialogGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.resize(400, 200);
        grid.SetColumns({"No.", "Name", "Value", "Use?"});
        grid.SetRowCount(3);
        for (int row = 0; row < 3; ++row) {
            grid.SetItemText(row, 1, "p" + std::to_string(row));
            grid.SetItemText(row, 2, std::to_string(row));
            grid.SetCheck(row, 3, false);
            // Distinct values that name the original row, so a test can tell whether data moved
            // along when a row is deleted.
            grid.SetItemData(row, 0, 1000 + row);
        }
        grid.SetEditableColumn(2);
        grid.SetEditPendingFlag(&pending);
        tables::CGridCtrl::Callbacks callbacks;
        callbacks.rowChanged = [this](int row) { rows.push_back(row); };
        // The grid only reports the click; the check changes because the owner sets it here.
        callbacks.checkClicked = [this](int row, int col) { grid.SetCheck(row, col, !grid.GetCheck(row, col)); };
        callbacks.beginEdit = [this](int, int) { return editable; };
        callbacks.endEdit = [this](int row, int, const std::string& text, bool ends) {
            edits.push_back({row, text, ends, grid.editSeriesCount()});
            // The text "refused" is the one entry this owner turns down, so a test chooses the
            // outcome by what it types.
            return text != "refused";
        };
        callbacks.seriesEnded = [this] { ++seriesEnded; };
        callbacks.contextMenu = [this](int row, const QPoint&) { menus.push_back(row); };
        grid.SetCallbacks(std::move(callbacks));
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    // Viewport coordinates, as the mouse and context menu events sent to the viewport need.
    QPoint CellCenter(int row, int col) { return grid.visualRect(grid.model()->index(row, col)).center(); }
    void Click(int row, int col) { QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCenter(row, col)); }
    // The open editor (a closed one may wait for its deletion, hidden).
    QLineEdit* Editor()
    {
        for (QLineEdit* editor : grid.viewport()->findChildren<QLineEdit*>())
            if (editor->isVisible())
                return editor;
        return nullptr;
    }
    // Opens the editor of (row, 2) and types `text` into it.
    void Type(int row, const QString& text)
    {
        // An ASSERT that fails in here ends only this helper, not the test that called it.
        grid.setCurrentCell(row, 2);
        ASSERT_TRUE(grid.EditCurrentCell());
        ASSERT_NE(Editor(), nullptr);
        Editor()->setText(text);
    }

    tables::CGridCtrl grid;
    int pending = 0;
    bool editable = true;
    std::vector<int> rows, menus;
    std::vector<Edit> edits;
    int seriesEnded = 0;
};

TEST_F(DialogGridTest, ACheckTogglesOnlyOnTheCellThatHadTheFocus)
{
    Click(1, 3);
    EXPECT_FALSE(grid.GetCheck(1, 3)) << "the first click only moves the focus";
    EXPECT_EQ(rows, std::vector<int>{1});
    // The cell has the focus now, so this click reaches checkClicked. The row stays the same, so
    // rowChanged is not called again and `rows` keeps its single entry.
    Click(1, 3);
    EXPECT_TRUE(grid.GetCheck(1, 3));
    EXPECT_TRUE(grid.IsCheckCell(1, 3));
    EXPECT_FALSE(grid.IsCheckCell(1, 2));
    EXPECT_EQ(grid.GetItemData(2, 0), 1002);
    // Programmatic selection tells nobody.
    grid.SelectRow(2);
    EXPECT_EQ(grid.GetCurrentRow(), 2);
    EXPECT_EQ(rows, std::vector<int>{1});
    // Row 1, with data 1001, moves up to row 0.
    grid.DeleteRow(0);
    EXPECT_EQ(grid.GetItemData(0, 0), 1001) << "item data move with their rows";
}

TEST_F(DialogGridTest, EditsAreAcceptedOrRefusedAndSeriesEndWhereTheUserLeaves)
{
    Type(0, "7");
    EXPECT_EQ(pending, 1) << "set while an editor is open";
    EXPECT_TRUE(grid.cellEditActive());
    // Tab commits "7" and opens the editor of row 1 in the same step, so the series goes on and
    // the first edit is logged with endsSeries false.
    QTest::keyClick(Editor(), Qt::Key_Tab); // on to the next row's value
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(grid.GetCurrentRow(), 1);
    Editor()->setText("refused");
    QTest::keyClick(Editor(), Qt::Key_Return);
    QApplication::processEvents(); // Enter commits by a queued call
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(pending, 0);
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits[0].text, "7");
    EXPECT_FALSE(edits[0].endsSeries);
    // The count covers the edits before the one being reported: 0 for "7", then 1 for the refused
    // text.
    EXPECT_EQ(edits[0].seriesCount, 0);
    EXPECT_TRUE(edits[1].endsSeries);
    EXPECT_EQ(edits[1].seriesCount, 1);
    // Two edits, one of them refused, make one series, and its end is reported once.
    EXPECT_EQ(seriesEnded, 1);
    EXPECT_EQ(grid.GetItemText(0, 2), "7");
    EXPECT_EQ(grid.GetItemText(1, 2), "1") << "a refused edit keeps the old text";

    // Escape drops the edit and ends the series; a refused begin opens nothing.
    Type(2, "9");
    QTest::keyClick(Editor(), Qt::Key_Escape);
    // Escape never reaches endEdit, so the log stays at two entries, while seriesEnded still rises
    // to 2.
    EXPECT_EQ(edits.size(), 2u);
    EXPECT_EQ(seriesEnded, 2);
    EXPECT_EQ(grid.GetItemText(2, 2), "2");
    editable = false;
    grid.setCurrentCell(2, 2);
    EXPECT_FALSE(grid.EditCurrentCell());
    grid.setCurrentCell(2, 1);
    // Allowed again, so that the next refusal can come only from the column and not from
    // beginEdit.
    editable = true;
    EXPECT_FALSE(grid.EditCurrentCell()) << "only the value column is edited";
}

// An editor that loses the focus ends its edit once that focus change has
// been delivered: the owner, who may refuse the text with a message, hears of
// it afterwards. A press on the grid takes the edit before it acts.
TEST_F(DialogGridTest, AnEditLeftByTheFocusIsTakenAfterTheFocusChange)
{
    // A second top-level window, so that the focus leaves the grid's window altogether.
    QLineEdit elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&grid);
    Type(0, "refused");
    Editor()->setFocus();
    QApplication::setActiveWindow(&elsewhere);
    elsewhere.setFocus();
    // Checked before events are processed: the end of the edit is still queued at this point.
    EXPECT_TRUE(edits.empty()) << "the owner heard of the edit inside the focus change";
    QApplication::processEvents();
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_TRUE(edits[0].endsSeries);
    EXPECT_EQ(grid.GetItemText(0, 2), "0") << "a refused edit keeps the old text";
    EXPECT_EQ(seriesEnded, 1);

    QApplication::setActiveWindow(&grid);
    Type(1, "5");
    Editor()->setFocus();
    // Moving to row 1 for the edit may have been logged; cleared so that only the press counts.
    rows.clear();
    Click(2, 1);
    ASSERT_EQ(edits.size(), 2u) << "taken before the press acts";
    EXPECT_EQ(edits[1].text, "5");
    EXPECT_EQ(rows, std::vector<int>{2});
    // Gives a queued end from the lost focus the chance to run; the edit already taken by the
    // press must not be reported twice.
    QApplication::processEvents();
    EXPECT_EQ(edits.size(), 2u);
    EXPECT_EQ(grid.GetItemText(1, 2), "5");
}

TEST_F(DialogGridTest, TheContextMenuBelongsToCellsAndAPendingEntryOnlyClearsItsFlag)
{
    // sendEvent delivers at once, so each result can be checked on the next line without
    // processing events.
    auto rightClick = [this](const QPoint& at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid.viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid.viewport(), &event);
    };
    // Set by hand with no editor open. The first right click is used up by clearing the flag; the
    // second one, at the same place, moves the current row to 2 and opens the menu.
    pending = 1;
    rightClick(CellCenter(2, 1));
    EXPECT_EQ(pending, 0);
    EXPECT_TRUE(menus.empty());
    rightClick(CellCenter(2, 1));
    EXPECT_EQ(menus, std::vector<int>{2});
    EXPECT_EQ(grid.GetCurrentRow(), 2);
    EXPECT_EQ(rows, std::vector<int>{2});
    rightClick(QPoint(5, grid.viewport()->height() - 2)); // below the rows
    EXPECT_EQ(menus.size(), 1u);
}

// Qt passes a context menu event that a widget ignores on to its parent. The dialog's counter
// staying at 0 shows that the event ended at the grid's header and did not climb further.
TEST(DialogGridHeader, ARightClickOnTheHeaderOpensNoMenuOfTheDialogAroundIt)
{
    // The dialog answers the right clicks that none of its controls take
    // with its own menu ("Reset window dimensions").
    struct Dialog : QWidget {
        int menus = 0;
        void contextMenuEvent(QContextMenuEvent*) override { ++menus; }
    } dialog;
    auto* grid = new tables::CGridCtrl(&dialog);
    grid->SetColumns({"No.", "Name"});
    grid->SetRowCount(1);
    dialog.resize(300, 150);
    grid->resize(300, 150);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The event goes to the header's viewport, the widget that would get a real click there.
    QWidget* header = grid->horizontalHeader()->viewport();
    const QPoint at = header->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, header->mapToGlobal(at));
    QApplication::sendEvent(header, &event);
    EXPECT_EQ(dialog.menus, 0);
}

} // namespace

// Pastes a block of three by three fields from column 1 of an unshown grid. Of the nine fields,
// three fall on read-only column 1 and one on cell (1, 3), so the owner hears of five; it refuses
// "bad", and four are stored.
TEST(DialogGridColumns, PasteWritesOnlyEditableCellsThroughTheOwnersCheck)
{
    tables::CGridCtrl grid;
    grid.resize(400, 200);
    grid.SetColumns({"No.", "ID", "Name", "Value"});
    grid.SetRowCount(3);
    grid.SetReadOnlyColumns({true, true, false, false});
    grid.SetCellReadOnly(1, 3, true);
    std::vector<std::string> ended;
    int pastes = 0;
    tables::CGridCtrl::Callbacks callbacks;
    callbacks.endEdit = [&](int row, int col, const std::string& text, bool) {
        // pasting() is true during each endEdit and false again by afterPaste, so an owner can
        // tell pasted fields from typed ones.
        EXPECT_TRUE(grid.pasting());
        ended.push_back(std::to_string(row) + ":" + std::to_string(col) + "=" + text);
        return text != "bad";
    };
    callbacks.afterPaste = [&] {
        EXPECT_FALSE(grid.pasting());
        ++pastes;
    };
    grid.SetCallbacks(std::move(callbacks));
    grid.SetItemText(2, 3, "old");
    // Starts in a read-only column on purpose: the first field of each line is dropped but still
    // takes up its column, so "a" lands in column 2.
    grid.setCurrentCell(0, 1);
    grid.PasteText("x\ta\t1\r\ny\tb\t2\r\nz\tc\tbad\r\n");
    // Column 1 is read-only, and so is cell (1, 3); the refused value keeps the old text.
    EXPECT_EQ(ended, (std::vector<std::string>{"0:2=a", "0:3=1", "1:2=b", "2:2=c", "2:3=bad"}));
    EXPECT_EQ(grid.GetItemText(0, 1), "");
    EXPECT_EQ(grid.GetItemText(1, 3), "");
    EXPECT_EQ(grid.GetItemText(2, 3), "old");
    // Called once for the whole paste, not once per cell.
    EXPECT_EQ(pastes, 1);
    EXPECT_FALSE(grid.IsCellEditable(1, 3));
    EXPECT_TRUE(grid.IsCellEditable(1, 2));
}

TEST(DialogGridColumns, ASetSwallowFlagDropsOnePress)
{
    tables::CGridCtrl grid;
    grid.resize(400, 200);
    grid.SetColumns({"No.", "Name"});
    grid.SetRowCount(3);
    // The flag belongs to the caller and the grid resets it, so one setting drops one press and
    // the next acts normally.
    int swallow = 1;
    grid.SetSwallowFlag(&swallow);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QPoint cell = grid.visualItemRect(grid.item(2, 1)).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(swallow, 0);
    EXPECT_EQ(grid.GetCurrentRow(), -1) << "the press was dropped";
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(grid.GetCurrentRow(), 2);
}
