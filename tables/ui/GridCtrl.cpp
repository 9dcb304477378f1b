/*
 * Runs a row-selecting Qt table whose in-place edits pass through the owner's callbacks. edit()
 * asks beginEdit and opens the editor, commitData() merely stores the typed text, and
 * closeEditor() shows it in the cell and hands it to TakeEdit(), which restores the old text on a
 * refusal. An edit whose editor lost the focus waits in m_leftEdit for TakeLeftEdit(). m_silent
 * mutes rowChanged while SelectRow, InsertRow and DeleteRow work, and m_inSeries with
 * m_seriesCount spans edits chained by Tab.
 */
#include "tables/ui/GridCtrl.h"

#include "frame/ui/FieldLeaving.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QResizeEvent>

#include <algorithm>
#include <utility>

namespace tables {

namespace {

// Each kind of private cell data has its own role from Qt::UserRole up, so none of them overwrites
// the text or the check state that Qt draws.
constexpr int kItemDataRole = Qt::UserRole;
constexpr int kCheckCellRole = Qt::UserRole + 1;
constexpr int kReadOnlyRole = Qt::UserRole + 2;

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

CGridCtrl::CGridCtrl(QWidget* parent)
    : QTableWidget(parent)
    , m_leftEditCheck(new frame::LeavingCheck(*this, [this] { return TakeLeftEdit(); }))
{
    m_leftEditCheck->DropWhenItsWindowCloses();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // With this off, Tab pressed in the grid moves the focus on to the next widget; inside an
    // editor Tab still reaches closeEditor as EditNextItem.
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(false);
    // A right click on the header opens no menu, neither its own nor the
    // dialog's around the grid.
    horizontalHeader()->setContextMenuPolicy(Qt::PreventContextMenu);
    // A move within one row and the loss of the current row (row -1) are not reported, nor is any
    // move made while m_silent is set.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        if (!m_silent && row != previousRow && row >= 0 && m_callbacks.rowChanged)
            m_callbacks.rowChanged(row);
    });
}

void CGridCtrl::SetRowHeights(int rowHeight, int headerHeight)
{
    // The minimum comes first: the style's own minimum section size could otherwise keep a small
    // row height from taking effect.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(std::max(rowHeight, 1));
    horizontalHeader()->setFixedHeight(std::max(headerHeight, 1));
}

void CGridCtrl::SetColumns(const std::vector<std::string>& headers)
{
    const int rows = rowCount();
    setColumnCount(static_cast<int>(headers.size()));
    QStringList labels;
    for (const std::string& header : headers)
        labels << Q(header);
    setHorizontalHeaderLabels(labels);
    // Headers padded with blanks give their columns the width they ask for.
    for (int col = 0; col < columnCount(); ++col)
        setColumnWidth(col, horizontalHeader()->sectionSizeHint(col));
    SetRowCount(rows);
}

void CGridCtrl::FitColumnWidths()
{
    // Without a stretched column the last one is left out, since the header stretches it by
    // itself.
    const int fitted = m_stretchColumn >= 0 ? columnCount() : columnCount() - 1;
    for (int col = 0; col < fitted; ++col)
        setColumnWidth(col, std::max(horizontalHeader()->sectionSizeHint(col), sizeHintForColumn(col)));
    StretchColumn();
}

void CGridCtrl::StretchColumn()
{
    if (m_stretchColumn < 0 || m_stretchColumn >= columnCount())
        return;
    // The header's own stretching of the last section has to go, or it would change a width that
    // is counted below.
    horizontalHeader()->setStretchLastSection(false);
    int others = 0;
    for (int col = 0; col < columnCount(); ++col)
        if (col != m_stretchColumn)
            others += columnWidth(col);
    const int least =
        std::max(horizontalHeader()->sectionSizeHint(m_stretchColumn), sizeHintForColumn(m_stretchColumn));
    // With a viewport 400 wide and other columns of 100 and 120, the column gets 180. If its
    // header or texts need 200 it gets 200, and the columns together are then wider than the view.
    setColumnWidth(m_stretchColumn, std::max(viewport()->width() - others, least));
}

void CGridCtrl::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    StretchColumn();
}

// The mark counts only in grids that have set read-only columns; with a single editable column
// IsCellEditable does not look at it.
void CGridCtrl::SetCellReadOnly(int row, int col, bool readOnly)
{
    if (QTableWidgetItem* cell = Cell(row, col))
        cell->setData(kReadOnlyRole, readOnly);
}

// Two modes: with no read-only flags set, only m_editableColumn can be edited. Otherwise the flags
// decide, and a column beyond them is not editable: with flags {true, false}, column 0 is closed,
// column 1 is open unless the cell itself is marked, and column 2 is closed. A cell that has no
// item yet is not editable in this mode.
bool CGridCtrl::IsCellEditable(int row, int col) const
{
    if (m_readOnlyColumns.empty())
        return col == m_editableColumn;
    if (col < 0 || static_cast<size_t>(col) >= m_readOnlyColumns.size() || m_readOnlyColumns[static_cast<size_t>(col)])
        return false;
    const QTableWidgetItem* cell = Cell(row, col);
    return cell && !cell->data(kReadOnlyRole).toBool();
}

void CGridCtrl::SetRowRangeSelection(bool range)
{
    setSelectionMode(range ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

std::vector<int> CGridCtrl::SelectedRows() const
{
    std::vector<int> rows;
    // The selection lists cells, not rows: rows 0 and 2 selected across three columns give
    // 0,0,0,2,2,2 in some order, hence the sort before unique.
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// The current cell is the top left of the paste, and what falls outside the grid or on a closed
// cell is dropped without shifting the rest. Without a current cell nothing happens, and
// afterPaste is not called either.
void CGridCtrl::PasteText(const std::string& text)
{
    const QModelIndex focus = currentIndex();
    if (!focus.isValid())
        return;
    // Text that ends in a line break leaves an empty last piece, which is no row. "1\t2\r\n3\r\n"
    // splits into three pieces, of which two remain; each loses its carriage return below, giving
    // the cells 1 and 2, then 3.
    QStringList lines = Q(text).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().trimmed().isEmpty())
        lines.removeLast();
    m_pasting = true;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringList cells = line.split(QLatin1Char('\t'));
        for (int j = 0; j < cells.size(); ++j) {
            const int row = focus.row() + i, col = focus.column() + j;
            if (row >= rowCount() || col >= columnCount() || !IsCellEditable(row, col))
                continue;
            if (m_callbacks.beginEdit && !m_callbacks.beginEdit(row, col))
                continue;
            QTableWidgetItem* cell = Cell(row, col);
            const QString old = cell->text();
            cell->setText(cells[j]);
            // Each pasted cell is reported as ending its series. The cell is looked up again after
            // a refusal because the owner may have rebuilt the rows inside endEdit, which would
            // leave the old pointer dangling.
            if (m_callbacks.endEdit && !m_callbacks.endEdit(row, col, cells[j].toStdString(), true))
                if ((cell = Cell(row, col)))
                    cell->setText(old);
        }
    }
    // Cleared before afterPaste, so pasting() is already false when the owner hears that the paste
    // is over.
    m_pasting = false;
    if (m_callbacks.afterPaste)
        m_callbacks.afterPaste();
}

// New rows get their items at once, because the const lookup never creates one and would report
// such cells as missing. A negative count becomes 0.
void CGridCtrl::SetRowCount(int rows)
{
    const int before = rowCount();
    setRowCount(std::max(rows, 0));
    for (int row = before; row < rowCount(); ++row)
        for (int col = 0; col < columnCount(); ++col)
            Cell(row, col);
}

int CGridCtrl::InsertRow(int before)
{
    // Any position outside 0 to rowCount() means the end, not just -1.
    const int row = before < 0 || before > rowCount() ? rowCount() : before;
    // The earlier value is put back instead of false, so a caller that had already silenced the
    // grid stays silenced.
    const bool keep = m_silent;
    m_silent = true;
    insertRow(row);
    m_silent = keep;
    for (int col = 0; col < columnCount(); ++col)
        Cell(row, col);
    return row;
}

void CGridCtrl::DeleteRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // Removing the current row makes Qt choose another one; the owner is not told of that through
    // rowChanged.
    const bool keep = m_silent;
    m_silent = true;
    removeRow(row);
    m_silent = keep;
}

// Creates the item on first use, and the table owns it from setItem on. It starts without
// Qt::ItemIsEditable, so Qt opens no editor on it until edit() has asked the owner and added that
// flag. Null is returned only outside the grid.
QTableWidgetItem* CGridCtrl::Cell(int row, int col)
{
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount())
        return nullptr;
    QTableWidgetItem* cell = item(row, col);
    if (!cell) {
        cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        setItem(row, col, cell);
    }
    return cell;
}

// Unlike the other overload this one never creates an item, so a cell inside the grid can give
// null too; its callers then fall back to an empty text, 0 or false.
const QTableWidgetItem* CGridCtrl::Cell(int row, int col) const
{
    return row < 0 || col < 0 || row >= rowCount() || col >= columnCount() ? nullptr : item(row, col);
}

void CGridCtrl::SetItemText(int row, int col, const std::string& text)
{
    if (QTableWidgetItem* cell = Cell(row, col))
        cell->setText(Q(text));
}

std::string CGridCtrl::GetItemText(int row, int col) const
{
    const QTableWidgetItem* cell = Cell(row, col);
    return cell ? cell->text().toStdString() : std::string();
}

void CGridCtrl::SetItemData(int row, int col, int64_t data)
{
    if (QTableWidgetItem* cell = Cell(row, col))
        cell->setData(kItemDataRole, QVariant::fromValue<qlonglong>(data));
}

int64_t CGridCtrl::GetItemData(int row, int col) const
{
    const QTableWidgetItem* cell = Cell(row, col);
    return cell ? cell->data(kItemDataRole).toLongLong() : 0;
}

void CGridCtrl::SetCheck(int row, int col, bool checked)
{
    // GetCheck answers false both for an unchecked cell and for one that is no check cell; the
    // mark under kCheckCellRole is what tells them apart for IsCheckCell.
    QTableWidgetItem* cell = Cell(row, col);
    if (!cell)
        return;
    // Not user-checkable: the view never toggles it by itself.
    cell->setData(kCheckCellRole, true);
    cell->setData(Qt::CheckStateRole, checked ? Qt::Checked : Qt::Unchecked);
}

bool CGridCtrl::GetCheck(int row, int col) const
{
    const QTableWidgetItem* cell = Cell(row, col);
    return cell && cell->data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

bool CGridCtrl::IsCheckCell(int row, int col) const
{
    const QTableWidgetItem* cell = Cell(row, col);
    return cell && cell->data(kCheckCellRole).toBool();
}

void CGridCtrl::SelectRow(int row)
{
    const bool keep = m_silent;
    m_silent = true;
    if (row < 0 || row >= rowCount()) {
        setCurrentIndex(QModelIndex());
        clearSelection();
    } else {
        // The current column is kept when there is one. Otherwise column 1 is taken, or column 0
        // in a grid of a single column.
        const int col = currentColumn() >= 0 ? currentColumn() : std::min(1, columnCount() - 1);
        setCurrentCell(row, col);
        selectRow(row);
    }
    m_silent = keep;
}

int CGridCtrl::GetCurrentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void CGridCtrl::EnsureRowVisible(int row)
{
    if (const QTableWidgetItem* cell = Cell(row, 0))
        scrollToItem(cell);
}

bool CGridCtrl::EditCurrentCell()
{
    // AllEditTriggers makes the request count as triggered in edit() whatever triggers the grid
    // has enabled; beginEdit can still refuse it.
    return currentIndex().isValid() && edit(currentIndex(), QAbstractItemView::AllEditTriggers, nullptr);
}

// Qt also calls this for events that are no enabled trigger, such as a plain click. These are
// turned away before beginEdit, so the owner is asked only when an editor is really about to open.
// The editable flag must be on the item before the base call, which refuses an item without it.
bool CGridCtrl::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!index.isValid() || !IsCellEditable(index.row(), index.column()) || state() == QAbstractItemView::EditingState)
        return QTableWidget::edit(index, trigger, event);
    const bool triggered = trigger == QAbstractItemView::AllEditTriggers || (editTriggers() & trigger);
    if (!triggered)
        return false;
    if (m_callbacks.beginEdit && !m_callbacks.beginEdit(index.row(), index.column()))
        return false;
    if (QTableWidgetItem* cell = Cell(index.row(), index.column()))
        cell->setFlags(cell->flags() | Qt::ItemIsEditable);
    if (!QTableWidget::edit(index, trigger, event))
        return false;
    m_editActive = true;
    m_inSeries = true;
    m_committed = false;
    SetPending(true);
    return true;
}

// The base version, which would write to the model, is deliberately not called. Qt's delegate
// commits before it closes, so closeEditor finds the text here; Escape closes without a commit and
// m_committed stays false.
void CGridCtrl::commitData(QWidget* editor)
{
    // The text goes into the cell only once the owner has accepted it.
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        m_committedText = line->text();
        m_committed = true;
    }
}

void CGridCtrl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const QModelIndex index = currentIndex();
    const bool committed = m_committed;
    m_committed = false;
    const bool continues =
        committed && (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem);
    // The delegate closes an editor that lost the focus inside that focus
    // change: the owner, who may refuse the text with a message, takes it
    // once the change has been delivered.
    const bool left = hint == QAbstractItemDelegate::NoHint && editor && !editor->hasFocus();
    // Qt gets NoHint in place of the real hint, or it would move to a neighbouring cell and open
    // an editor there by itself. The moving on is done below.
    QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    m_editActive = false;
    SetPending(false);
    if (committed && index.isValid()) {
        const int row = index.row(), col = index.column();
        QTableWidgetItem* cell = Cell(row, col);
        const QString old = cell ? cell->text() : QString();
        if (cell)
            cell->setText(m_committedText);
        if (left) {
            // The old text travels along so that a late refusal can still restore it. The series
            // stays open until TakeLeftEdit ends it.
            m_leftEdit = {row, col, old, m_committedText};
            m_leftEditCheck->LeftByFocusChange();
            return;
        }
        TakeEdit(row, col, old, m_committedText, hint != QAbstractItemDelegate::NoHint, !continues);
        if (continues) {
            // The move goes down or up the same column, not sideways: from row 4, Tab opens row 5
            // and Shift+Tab row 3. At the edge of the grid, or when no editor opens, control falls
            // through to EndSeries.
            const int next = row + (hint == QAbstractItemDelegate::EditNextItem ? 1 : -1);
            if (next >= 0 && next < rowCount()) {
                setCurrentCell(next, col);
                if (EditCurrentCell())
                    return;
            }
        }
    }
    EndSeries();
}

// m_endedByKey holds only while endEdit runs. The count rises after the callback, so for Tab, Tab,
// Enter the owner reads 0, 1 and 2 in editSeriesCount(). On a refusal the cell is looked up
// afresh, since the owner may have changed the rows.
bool CGridCtrl::TakeEdit(int row, int col, const QString& old, const QString& text, bool byKey, bool endsSeries)
{
    m_endedByKey = byKey;
    const bool accepted = !m_callbacks.endEdit || m_callbacks.endEdit(row, col, text.toStdString(), endsSeries);
    m_endedByKey = false;
    if (QTableWidgetItem* cell = accepted ? nullptr : Cell(row, col))
        cell->setText(old);
    ++m_seriesCount;
    return accepted;
}

bool CGridCtrl::TakeLeftEdit()
{
    // The stored edit is emptied before the owner is called, so a second call meanwhile finds row
    // -1, no cell, and nothing to take. An edit whose cell is gone counts as accepted without
    // asking the owner.
    const LeftEdit edit = std::exchange(m_leftEdit, {});
    // The rows may have gone meanwhile (the owner refilled the grid).
    const bool accepted = !Cell(edit.row, edit.col) || TakeEdit(edit.row, edit.col, edit.old, edit.text, false, true);
    EndSeries();
    return accepted;
}

// Further calls do nothing until edit() opens a new series. The state is reset before seriesEnded
// runs, so the owner may start another edit from inside it.
void CGridCtrl::EndSeries()
{
    if (!m_inSeries)
        return;
    m_inSeries = false;
    m_seriesCount = 0;
    if (m_callbacks.seriesEnded)
        m_callbacks.seriesEnded();
}

void CGridCtrl::SetPending(bool pending)
{
    if (m_editPending)
        *m_editPending = pending ? 1 : 0;
}

void CGridCtrl::mousePressEvent(QMouseEvent* event)
{
    // The edit this press left is taken before the press acts: a refusal's
    // message then spends the press.
    m_leftEditCheck->RunPending();
    // This check comes after RunPending, so a flag set while the owner takes the left edit already
    // applies to this very press. Other buttons do not clear it.
    if (m_swallow && *m_swallow != 0 && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)) {
        *m_swallow = 0;
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    // The right button only opens the context menu (contextMenuEvent).
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    const QModelIndex hit = indexAt(event->position().toPoint());
    // Read before the base class moves the current cell: a first click on a check cell only makes
    // it current, and checkClicked comes with a click on the cell that already was.
    const QModelIndex focus = currentIndex();
    QTableWidget::mousePressEvent(event);
    // The owner refused the row pressed and made its row current again: the
    // selection stays with it.
    if (hit.isValid() && GetCurrentRow() >= 0 && GetCurrentRow() != hit.row())
        SelectRow(GetCurrentRow());
    if (event->button() == Qt::LeftButton && hit.isValid() && hit == focus && IsCheckCell(hit.row(), hit.column()) &&
        m_callbacks.checkClicked)
        m_callbacks.checkClicked(hit.row(), hit.column());
}

void CGridCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The cell is found before the base class acts, since its handling may open an editor or
    // scroll the view.
    const QModelIndex hit = indexAt(event->position().toPoint());
    QTableWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && hit.isValid() && m_callbacks.doubleClicked)
        m_callbacks.doubleClicked(hit.row(), hit.column());
}

void CGridCtrl::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex focus = currentIndex();
    const int key = event->key();
    // Only grids with read-only column flags paste here; in the others the key goes on to the base
    // class.
    if (event->matches(QKeySequence::Paste) && !m_readOnlyColumns.empty()) {
        if (const QClipboard* clipboard = QGuiApplication::clipboard())
            PasteText(clipboard->text().toStdString());
        event->accept();
        return;
    }
    // The event is accepted even if the owner refuses the edit, so Enter on an editable cell does
    // not go on to press the dialog's default button.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && focus.isValid() &&
        IsCellEditable(focus.row(), focus.column())) {
        EditCurrentCell();
        event->accept();
        return;
    }
    // Handled ahead of the base class, which would take Space as a key for selecting or editing.
    if (key == Qt::Key_Space && focus.isValid() && IsCheckCell(focus.row(), focus.column())) {
        if (m_callbacks.checkClicked)
            m_callbacks.checkClicked(focus.row(), focus.column());
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

// Qt makes a cell current when a view without one gets the focus. That choice is undone at once,
// and m_silent keeps the owner from hearing of either step.
void CGridCtrl::focusInEvent(QFocusEvent* event)
{
    const bool none = !currentIndex().isValid();
    const bool keep = m_silent;
    m_silent = true;
    QTableWidget::focusInEvent(event);
    if (none && currentIndex().isValid()) {
        setCurrentIndex(QModelIndex());
        clearSelection();
    }
    m_silent = keep;
}

void CGridCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    // A right click while an entry of the owner is pending only clears it.
    if (m_editPending && *m_editPending) {
        *m_editPending = 0;
        return;
    }
    if (m_swallow && *m_swallow) {
        *m_swallow = 0;
        return;
    }
    const QModelIndex hit = indexAt(event->pos());
    if (!hit.isValid())
        return;
    setFocus(Qt::MouseFocusReason);
    // SelectRow moves silently and setCurrentCell then changes only the column, so neither reports
    // the new row. It is compared beforehand and reported by hand, ahead of the menu, so that the
    // owner has the right row when contextMenu runs.
    const bool moved = hit.row() != GetCurrentRow();
    SelectRow(hit.row());
    setCurrentCell(hit.row(), hit.column());
    if (moved && m_callbacks.rowChanged)
        m_callbacks.rowChanged(hit.row());
    if (m_callbacks.contextMenu)
        m_callbacks.contextMenu(hit.row(), event->globalPos());
}

} // namespace tables
