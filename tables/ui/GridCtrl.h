#pragma once
// The grid kit of the dialogs (fitting, datasets, X datasets, link and array
// view options): a QTableWidget behind the calls those dialogs make. One
// header row (the horizontal header) and no fixed column; whole rows are
// selected; a cell holds a text, an integer of item data and, as a check
// cell, a check mark that only the owner sets. At most one column is edited
// in place, and the owner accepts or refuses each edit.
//
// Edits come in series: an edit that ends by moving on to the next cell
// (Tab, Shift+Tab) continues the series, any other end (Enter, a click
// elsewhere, the focus leaving) ends it; Escape drops the edit and ends the
// series. The owner hears the end of every edit with whether it ends the
// series, and once more when a series has ended.
//
// Data rows are numbered from 0; the header row is not counted.
#include <QTableWidget>

namespace frame {
class LeavingCheck;
}

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tables {

class CGridCtrl : public QTableWidget {
    Q_OBJECT

public:
    struct Callbacks {
        // The user made `row` the current row (not called for SelectRow).
        std::function<void(int row)> rowChanged;
        // A click (or Space) on a check cell that already had the focus: the
        // owner decides and sets the check with SetCheck.
        std::function<void(int row, int col)> checkClicked;
        std::function<void(int row, int col)> doubleClicked;
        // A right click on a cell (not on the header nor outside the cells);
        // the row is current by then. `global` is the cursor on the screen.
        std::function<void(int row, const QPoint& global)> contextMenu;
        // Whether an edit of the cell may begin; none: every edit may.
        std::function<bool(int row, int col)> beginEdit;
        // The edited cell shows `text` while this runs; false refuses the
        // edit and puts the old text back. The owner may rewrite the cell.
        std::function<bool(int row, int col, const std::string& text, bool endsSeries)> endEdit;
        // A series of edits has ended.
        std::function<void()> seriesEnded;
        // Text was pasted into cells (each cell through beginEdit and
        // endEdit, with pasting() set).
        std::function<void()> afterPaste;
    };

    explicit CGridCtrl(QWidget* parent = nullptr);

    void SetCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }
    // The owner's int that the grid sets while it has an edit open and
    // clears when the edit closes.
    void SetEditPendingFlag(int* flag) { m_editPending = flag; }
    // The column edited in place, -1 for none.
    void SetEditableColumn(int col) { m_editableColumn = col; }
    // Grids whose cells are edited in many columns: a read-only flag per
    // column (every other column may be edited, and pasted into with
    // Ctrl+V), and per cell.
    void SetReadOnlyColumns(std::vector<bool> readOnly) { m_readOnlyColumns = std::move(readOnly); }
    void SetCellReadOnly(int row, int col, bool readOnly);
    bool IsCellEditable(int row, int col) const;
    // An int shared by several grids: while it is non-zero a left or right
    // press on the grid only clears it (the press ended an edit whose
    // refusal was just shown).
    void SetSwallowFlag(int* flag) { m_swallow = flag; }
    // Rows may be selected as a range (Shift, Ctrl) instead of one row.
    void SetRowRangeSelection(bool range);
    // The selected rows, ascending.
    std::vector<int> SelectedRows() const;
    // Column `col` takes the width the others leave over (FitColumnWidths).
    void SetStretchColumn(int col) { m_stretchColumn = col; }
    // Data rows `rowHeight` high, the header row `headerHeight`.
    void SetRowHeights(int rowHeight, int headerHeight);

    // Columns with their header texts; the rows are kept.
    void SetColumns(const std::vector<std::string>& headers);
    // Widens every column but the last to its header and texts; with a
    // stretched column, every column, and that one fills what is left.
    void FitColumnWidths();
    int GetColumnCount() const { return columnCount(); }
    int GetRowCount() const { return rowCount(); }
    // Rows grow or shrink at the end; new cells are empty texts.
    void SetRowCount(int rows);
    // Inserts an empty row before `before` (-1: at the end); its index.
    int InsertRow(int before = -1);
    void DeleteRow(int row);

    void SetItemText(int row, int col, const std::string& text);
    std::string GetItemText(int row, int col) const;
    void SetItemData(int row, int col, int64_t data);
    int64_t GetItemData(int row, int col) const;
    // Makes the cell a check cell with the mark given.
    void SetCheck(int row, int col, bool checked);
    bool GetCheck(int row, int col) const;
    bool IsCheckCell(int row, int col) const;

    // Makes `row` current and selected (-1: no current row), without
    // telling rowChanged.
    void SelectRow(int row);
    // The current row, -1 for none.
    int GetCurrentRow() const;
    void EnsureRowVisible(int row);

    // Edits ended so far in the series under way (0 at the end of its first).
    int editSeriesCount() const { return m_seriesCount; }
    // A cell editor is open.
    bool cellEditActive() const { return m_editActive; }
    // Opens the editor of the current cell when it may be edited.
    bool EditCurrentCell();
    // Pastes tab-separated rows of text from the current cell on, into the
    // cells that may be edited.
    void PasteText(const std::string& text);
    // A paste is under way: the edit that ends comes from it.
    bool pasting() const { return m_pasting; }
    // The edit that ends was ended by Enter, Tab or an arrow key.
    bool endedByKey() const { return m_endedByKey; }

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Taking the focus makes no row current by itself.
    void focusInEvent(QFocusEvent* event) override;
    // The stretched column keeps filling the width.
    void resizeEvent(QResizeEvent* event) override;

private:
    QTableWidgetItem* Cell(int row, int col);
    const QTableWidgetItem* Cell(int row, int col) const;
    // The owner takes the text of an edit that ended, or refuses it (the
    // cell gets `old` back); false then.
    bool TakeEdit(int row, int col, const QString& old, const QString& text, bool byKey, bool endsSeries);
    // An edit whose editor lost the focus is taken once that focus change
    // has been delivered (a press on the grid takes it before it acts).
    bool TakeLeftEdit();
    void EndSeries();
    // The stretched column takes the width the others leave, at least its own.
    void StretchColumn();
    void SetPending(bool pending);

    Callbacks m_callbacks;
    int* m_editPending = nullptr;
    int m_editableColumn = -1;
    std::vector<bool> m_readOnlyColumns;
    int* m_swallow = nullptr;
    int m_stretchColumn = -1;
    bool m_pasting = false;
    bool m_endedByKey = false;
    bool m_editActive = false;
    bool m_inSeries = false;
    int m_seriesCount = 0;
    bool m_silent = false;
    // The text the editor handed over before it closed.
    bool m_committed = false;
    QString m_committedText;
    // An edit that ended as its editor lost the focus, not taken yet.
    struct LeftEdit {
        int row = -1;
        int col = -1;
        QString old;
        QString text;
    };
    LeftEdit m_leftEdit;
    frame::LeavingCheck* m_leftEditCheck = nullptr;
};

} // namespace tables
