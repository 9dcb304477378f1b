// Mouse, keyboard and the start and end of in-place edits.
#include "frame/ui/FieldLeaving.h"
#include "tables/ui/GridCtrl2.h"
#include "tables/ui/InPlaceEdit2.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace tables {

namespace {

bool Has(Qt::KeyboardModifiers modifiers, Qt::KeyboardModifier modifier)
{
    return modifiers.testFlag(modifier);
}

CCellRange Between(const CCellID& a, const CCellID& b)
{
    // The corners may come in any order: (5, 1) and (2, 4) give rows 2 to 5 and columns 1 to 4.
    return {std::min(a.row, b.row), std::min(a.col, b.col), std::max(a.row, b.row), std::max(a.col, b.col)};
}

} // namespace

bool CGridCtrl2::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // The grid's own keys are not taken by the window's shortcuts.
        auto* key = static_cast<QKeyEvent*>(event);
        if (GridHandlesKey(key->key(), key->modifiers())) {
            // Accepting the override makes Qt deliver the key as an ordinary key press, which then
            // reaches HandleKey.
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

// With Ctrl held only the first list counts, so Ctrl+Delete is not claimed here. The modifier test
// is by flag, so further modifiers held along with it make no difference.
bool CGridCtrl2::GridHandlesKey(int key, Qt::KeyboardModifiers modifiers) const
{
    if (Has(modifiers, Qt::ControlModifier))
        return key == Qt::Key_C || key == Qt::Key_Insert || key == Qt::Key_A || key == Qt::Key_V || key == Qt::Key_X ||
            key == Qt::Key_Home || key == Qt::Key_End;
    return key == Qt::Key_Delete || (key == Qt::Key_Insert && Has(modifiers, Qt::ShiftModifier));
}

// Returning false makes Qt pass Tab on to keyPressEvent instead of moving the focus to another
// widget. The modifiers are asked of the application because this call carries no event.
bool CGridCtrl2::focusNextPrevChild(bool next)
{
    // Tab moves the focus cell while the grid handles it.
    if (HandleTabKey && !Has(QApplication::keyboardModifiers(), Qt::ControlModifier))
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

bool CGridCtrl2::viewportEvent(QEvent* event)
{
    // A divider mode set by hovering must not outlive the pointer's stay, because keyPressEvent
    // refuses typed characters while any mode is set. With the button down the mode stays, so a
    // drag can go on outside the viewport.
    if (event->type() == QEvent::Leave && m_mouseMode != MOUSE_NOTHING && !m_leftButtonDown) {
        m_mouseMode = MOUSE_NOTHING;
        viewport()->unsetCursor();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// ----- mouse

bool CGridCtrl2::MouseOverColumnResizeArea(const QPoint& point) const
{
    if (point.y() >= GetFixedRowHeight())
        return false;
    const CCellID cell = GetCellFromPt(point);
    QRect rect;
    if (cell.col < 0 || !GetCellRect(std::max(cell.row, 0), cell.col, rect)) {
        CellRect area;
        m_geometry.GetVisibleNonFixedCellRange(&area);
        // Right of the last column there is no cell to measure from, so the distance to the right
        // edge of the visible area decides.
        return cell.col < 0 && std::abs(point.x() - static_cast<int>(area.right)) < ResizeCaptureRange;
    }
    // The left edge of a cell belongs to the column before it, so column 0 has no divider there.
    return (point.x() - rect.left() < ResizeCaptureRange && cell.col != 0) ||
        rect.right() - point.x() < ResizeCaptureRange;
}

// The same test turned by 90 degrees: only the width of the fixed columns counts, and the top edge
// of row 0 is no divider.
bool CGridCtrl2::MouseOverRowResizeArea(const QPoint& point) const
{
    if (point.x() >= GetFixedColumnWidth())
        return false;
    const CCellID cell = GetCellFromPt(point);
    QRect rect;
    if (cell.row < 0 || !GetCellRect(cell.row, std::max(cell.col, 0), rect)) {
        CellRect area;
        m_geometry.GetVisibleNonFixedCellRange(&area);
        return cell.row < 0 && std::abs(point.y() - static_cast<int>(area.bottom)) < ResizeCaptureRange;
    }
    return (point.y() - rect.top() < ResizeCaptureRange && cell.row != 0) ||
        rect.bottom() - point.y() < ResizeCaptureRange;
}

// The mode set here while hovering is what the next press reads to decide between sizing and
// selecting. Column dividers are tested first and win in the corner where both could match.
// Leaving a divider resets the mode, and the cursor is touched only if there was a mode to reset.
void CGridCtrl2::UpdateCursor(const QPoint& point)
{
    if (AllowColumnResize && MouseOverColumnResizeArea(point)) {
        m_mouseMode = MOUSE_OVER_COL_DIVIDE;
        viewport()->setCursor(Qt::SplitHCursor);
    } else if (AllowRowResize && MouseOverRowResizeArea(point)) {
        m_mouseMode = MOUSE_OVER_ROW_DIVIDE;
        viewport()->setCursor(Qt::SplitVCursor);
    } else if (m_mouseMode != MOUSE_NOTHING) {
        m_mouseMode = MOUSE_NOTHING;
        viewport()->setCursor(Qt::ArrowCursor);
    }
}

void CGridCtrl2::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        OnLeftButtonDown(event->position().toPoint(), event->modifiers());
        return;
    }
    if (event->button() == Qt::RightButton) {
        setFocus(Qt::MouseFocusReason);
        // The pending edit is settled before the busy flag is read, so that a refusal raised by it
        // already counts for this press.
        EndLeftEdit();
        if (OwnerBusyFlag && *OwnerBusyFlag) {
            if (OwnerBusyCallback)
                OwnerBusyCallback(CallbackData);
            *OwnerBusyFlag = 0;
            return;
        }
    }
}

// Decides from the cell, the modifiers and the hover mode what the drag will do, and leaves that
// in m_mouseMode for the move, timer and release handlers. The steps are ordered: settle the old
// edit, honour a busy owner, record the click, move the focus, then start sizing or selecting.
void CGridCtrl2::OnLeftButtonDown(const QPoint& point, Qt::KeyboardModifiers modifiers)
{
    setFocus(Qt::MouseFocusReason);
    EndLeftEdit();
    if (OwnerBusyFlag && *OwnerBusyFlag) {
        if (OwnerBusyCallback)
            OwnerBusyCallback(CallbackData);
        *OwnerBusyFlag = 0;
        return;
    }
    m_leftClickPoint = point;
    // Set before the cell is checked, so a press outside the cells also counts as held.
    // mouseMoveEvent therefore tests m_leftClickCell as well.
    m_leftButtonDown = true;
    m_leftClickCell = GetCellFromPt(point);
    if (!IsValid(m_leftClickCell)) {
        ResetSelectedRange();
        return;
    }
    const bool shift = Has(modifiers, Qt::ShiftModifier);
    const bool ctrl = Has(modifiers, Qt::ControlModifier);
    // A plain press moves the selection's anchor to the clicked cell. Shift keeps the older
    // anchor, and falls back on the focus cell when there is none yet.
    if (!shift)
        m_selectionStart = m_leftClickCell;
    else if (!IsValid(m_selectionStart))
        m_selectionStart = m_focusCell;
    EndEditing();

    // A press on the cell that already has the focus only prepares the edit; OnLeftButtonUp opens
    // the editor. The first press on another cell thus selects, and the second one edits.
    if (m_leftClickCell == m_focusCell && !ctrl && IsCellEditable(m_leftClickCell.row, m_leftClickCell.col)) {
        m_mouseMode = MOUSE_PREPARE_EDIT;
        return;
    }
    if (IsCellSelected(m_leftClickCell.row, m_leftClickCell.col)) {
        SetFocusCell(m_leftClickCell.row, m_leftClickCell.col);
        if (ctrl) {
            // Without Shift the anchor was just set to the clicked cell, so the range is that
            // single cell, or its non-fixed row in ListMode. With Shift it reaches back to the
            // older anchor: from row 2 to a click in row 6 it covers rows 2 to 6.
            if (CtrlClickDeselects) {
                const CCellRange range = ListMode
                    ? CCellRange{std::min(m_selectionStart.row, m_leftClickCell.row), GetFixedColumnCount(),
                                 std::max(m_selectionStart.row, m_leftClickCell.row), GetColumnCount() - 1}
                    : Between(m_selectionStart, m_leftClickCell);
                SetSelectedRange(range.minRow, range.minCol, range.maxRow, range.maxCol, true, false);
            }
            return;
        }
    } else if (m_mouseMode != MOUSE_OVER_COL_DIVIDE && m_mouseMode != MOUSE_OVER_ROW_DIVIDE) {
        // Fixed cells do not take the focus: pressing one clears it, and OnSelecting may then put
        // it on the first non-fixed cell of the column or row. A press on a divider leaves the
        // focus alone.
        if (!m_model->IsFixed(m_leftClickCell.row, m_leftClickCell.col))
            SetFocusCell(m_leftClickCell.row, m_leftClickCell.col);
        else
            SetFocusCell(-1, -1);
    }

    // A press can arrive without a move before it, so the dividers are tested again here.
    if (m_mouseMode == MOUSE_NOTHING) {
        if (AllowColumnResize && MouseOverColumnResizeArea(point)) {
            m_mouseMode = MOUSE_OVER_COL_DIVIDE;
            viewport()->setCursor(Qt::SplitHCursor);
        } else if (AllowRowResize && MouseOverRowResizeArea(point)) {
            m_mouseMode = MOUSE_OVER_ROW_DIVIDE;
            viewport()->setCursor(Qt::SplitVCursor);
        }
    }
    if (m_mouseMode == MOUSE_OVER_COL_DIVIDE || m_mouseMode == MOUSE_OVER_ROW_DIVIDE) {
        BeginSizing(point);
    } else {
        // The owner hears of the change before the selection is touched; ItemChanged follows on
        // release.
        SendMessageToParent(m_leftClickCell.row, m_leftClickCell.col, notify::ItemChanging);
        auto& kept = m_model->KeptCells();
        // With Ctrl the present selection is saved before OnSelecting sets a new range; without it
        // nothing is kept.
        if (ctrl)
            kept.assign(m_model->SelectedCells().begin(), m_model->SelectedCells().end());
        else
            kept.clear();
        const bool corner = m_leftClickCell.row < GetFixedRowCount() && m_leftClickCell.col < GetFixedColumnCount();
        // Rows are tested first, so a press in the corner depends on FixedRowSelection and not on
        // FixedColumnSelection.
        if (m_leftClickCell.row < GetFixedRowCount()) {
            if (FixedRowSelection) {
                m_mouseMode = corner ? MOUSE_SELECT_ALL : MOUSE_SELECT_COL;
                OnSelecting(m_leftClickCell);
            }
        } else if (m_leftClickCell.col < GetFixedColumnCount()) {
            if (FixedColumnSelection) {
                m_mouseMode = MOUSE_SELECT_ROW;
                OnSelecting(m_leftClickCell);
            }
        } else {
            m_mouseMode = ListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
            OnSelecting(m_leftClickCell);
            // Only drags begun in non-fixed cells scroll by themselves; the timer runs until the
            // button is released.
            m_autoScroll.start(AutoScrollInterval);
        }
    }
}

// Turns the hover mode into the matching sizing mode and finds the item being sized.
// m_leftClickCell is reused to hold that item, and both the moving line and FinishSizing read it
// from there.
void CGridCtrl2::BeginSizing(const QPoint& point)
{
    const bool columns = m_mouseMode == MOUSE_OVER_COL_DIVIDE;
    m_mouseMode = columns ? MOUSE_SIZING_COL : MOUSE_SIZING_ROW;
    const CCellID cell = GetCellFromPt(point);
    int index = columns ? cell.col : cell.row;
    QRect rect;
    if (index < 0) {
        // Beyond the last item: the last one is sized.
        index = (columns ? GetColumnCount() : GetRowCount()) - 1;
    } else if (GetCellRect(columns ? std::max(cell.row, 0) : cell.row, columns ? cell.col : std::max(cell.col, 0),
                           rect)) {
        const int offset = columns ? point.x() - rect.left() : point.y() - rect.top();
        // A press just past an edge means the item before it: close to the left edge of column 4,
        // column 3 is sized.
        if (offset < ResizeCaptureRange && index > 0)
            --index;
    }
    if (columns)
        m_leftClickCell.col = index;
    else
        m_leftClickCell.row = index;
    m_sizingLine = columns ? point.x() : point.y();
    viewport()->update();
}

void CGridCtrl2::FinishSizing(const QPoint& point)
{
    const bool columns = m_mouseMode == MOUSE_SIZING_COL;
    m_sizingLine = -1;
    viewport()->update();
    // A press and release on the same spot is a click, not a drag, and must not change the size.
    if (point == m_leftClickPoint || point.isNull())
        return;
    int64_t x = 0;
    int64_t y = 0;
    // Only one coordinate of the origin matters, so the other index just has to name an item in
    // view: 0 if there are fixed items, else the first one scrolled to.
    const int row = columns ? std::max(GetFixedRowCount() > 0 ? 0 : m_geometry.Rows().First(), 0) : m_leftClickCell.row;
    const int col =
        columns ? m_leftClickCell.col : std::max(GetFixedColumnCount() > 0 ? 0 : m_geometry.Columns().First(), 0);
    if (!m_geometry.GetCellOrigin(row, col, x, y))
        return;
    const int minimum = (columns ? AllowColumnHide : AllowRowHide) ? 0 : 1;
    // The size runs from the item's origin to the pointer. With an origin of 120, a release at 200
    // gives 80; a release at 100 gives -20, which is raised to 1, or to 0 and so hidden if hiding
    // is allowed.
    const int size = std::max(minimum, static_cast<int>(columns ? point.x() - x : point.y() - y));
    if (columns)
        SetColumnWidth(col, size);
    else
        SetRowHeight(row, size);
    viewport()->update();
}

// Selects from the anchor m_selectionStart to `cell` in the way m_mouseMode says, so callers must
// set the mode first. The modes for sizing and preparing an edit select nothing.
void CGridCtrl2::OnSelecting(const CCellID& cell)
{
    const int fixedRows = GetFixedRowCount();
    const int fixedCols = GetFixedColumnCount();
    switch (m_mouseMode) {
    case MOUSE_SELECT_ALL: SelectAllCells(); break;
    case MOUSE_SELECT_COL: {
        // With the anchor in column 5 and the pointer in column 2, columns 2 to 5 are selected;
        // single selection takes column 2 alone.
        const int first = SingleColSelection ? cell.col : std::min(m_selectionStart.col, cell.col);
        const int last = SingleColSelection ? cell.col : std::max(m_selectionStart.col, cell.col);
        SetSelectedRange(fixedRows, first, GetRowCount() - 1, last);
        // The focus moves only when it is missing or in a fixed row, so an existing focus cell
        // survives selecting a column.
        if (!IsValid(m_focusCell) || m_focusCell.row < fixedRows)
            SetFocusCell(fixedRows, cell.col);
        break;
    }
    case MOUSE_SELECT_ROW: {
        // Single row selection takes effect only together with ListMode.
        const bool single = SingleRowSelection && ListMode;
        const int first = single ? cell.row : std::min(m_selectionStart.row, cell.row);
        const int last = single ? cell.row : std::max(m_selectionStart.row, cell.row);
        SetSelectedRange(first, fixedCols, last, GetColumnCount() - 1);
        if (!IsValid(m_focusCell) || m_focusCell.col < fixedCols)
            SetFocusCell(cell.row, fixedCols);
        break;
    }
    case MOUSE_SELECT_CELLS:
        // Dragging over a fixed cell leaves the last range as it was.
        if (!m_model->IsFixed(cell.row, cell.col)) {
            const CCellRange range = Between(m_selectionStart, cell);
            SetSelectedRange(range.minRow, range.minCol, range.maxRow, range.maxCol);
        }
        break;
    default: break;
    }
}

void CGridCtrl2::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (!m_leftButtonDown) {
        UpdateCursor(point);
        return;
    }
    if (m_mouseMode == MOUSE_NOTHING || !IsValid(m_leftClickCell))
        return;
    switch (m_mouseMode) {
    case MOUSE_SELECT_COL:
    case MOUSE_SELECT_ROW:
    case MOUSE_SELECT_CELLS: {
        const CCellID cell = GetCellFromPt(point);
        // Moves within the focus cell are dropped, so the range is not set anew for every pixel.
        if (IsValid(cell) && cell != m_focusCell) {
            OnSelecting(cell);
            // Column and row drags run over fixed cells too and still carry the focus along; a
            // cell drag does not.
            if (!m_model->IsFixed(cell.row, cell.col) || m_mouseMode == MOUSE_SELECT_COL ||
                m_mouseMode == MOUSE_SELECT_ROW)
                SetFocusCell(cell.row, cell.col);
        }
        break;
    }
    case MOUSE_SIZING_COL:
    case MOUSE_SIZING_ROW: {
        // The sized edge cannot move before the start of the sized item.
        int64_t x = 0;
        int64_t y = 0;
        const bool columns = m_mouseMode == MOUSE_SIZING_COL;
        int start = 0;
        if (m_geometry.GetCellOrigin(columns ? 0 : m_leftClickCell.row, columns ? m_leftClickCell.col : 0, x, y))
            start = static_cast<int>(columns ? x : y) + 1;
        m_sizingLine = std::max(columns ? point.x() : point.y(), start);
        viewport()->update();
        break;
    }
    default: break;
    }
}

// Keeps a selection growing while the pointer rests outside the cells, when no move events come.
// It therefore asks for the cursor's present position on each tick.
void CGridCtrl2::OnAutoScrollTick()
{
    if (!m_leftButtonDown) {
        m_autoScroll.stop();
        return;
    }
    const QPoint cursor = viewport()->mapFromGlobal(QCursor::pos());
    const QRect client = ClientRect();
    // Clamped so that the point looked up stays inside the client area when the pointer is far off
    // to one side.
    const int x = std::clamp(cursor.x(), 0, std::max(client.right(), 0));
    const int y = std::clamp(cursor.y(), 0, std::max(client.bottom(), 0));
    auto selectAt = [this](int key, const QPoint& point) {
        // The key moves the focus one cell and scrolls if needed. Because a selecting mode is set,
        // MoveFocusTo leaves the selection alone, and OnSelecting then extends it to the cell now
        // at the edge.
        HandleKey(key, Qt::NoModifier);
        const CCellID cell = GetCellFromPt(point);
        if (IsValid(cell))
            OnSelecting(cell);
    };
    if (cursor.y() > client.bottom())
        selectAt(Qt::Key_Down, {x, client.bottom()});
    else if (cursor.y() < GetFixedRowHeight())
        selectAt(Qt::Key_Up, {x, GetFixedRowHeight() + 1});
    // Tested apart from the vertical case, so a pointer beyond a corner moves both ways in one
    // tick.
    if (cursor.x() > client.right())
        selectAt(Qt::Key_Right, {client.right(), y});
    else if (cursor.x() < GetFixedColumnWidth())
        selectAt(Qt::Key_Left, {GetFixedColumnWidth() + 1, y});
}

void CGridCtrl2::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        OnLeftButtonUp(point);
        return;
    }
    if (event->button() != Qt::RightButton)
        return;
    EndEditing();
    const CCellID cell = GetCellFromPt(point);
    if (IsValid(cell)) {
        // The focus is taken away first, so that a click on the cell already holding it also sets
        // it afresh.
        SetFocusCell(-1, -1);
        SetFocusCell(cell.row, cell.col);
        SendMessageToParent(cell.row, cell.col, notify::RightClick);
    } else {
        // A right click outside the cells is still reported, with -1 for both row and column.
        SendMessageToParent(-1, -1, notify::RightClick);
    }
}

// Completes what the press began. The mode is reset only after the switch, because FinishSizing
// still reads it to tell columns from rows.
void CGridCtrl2::OnLeftButtonUp(const QPoint& point)
{
    m_leftButtonDown = false;
    m_autoScroll.stop();
    switch (m_mouseMode) {
    case MOUSE_PREPARE_EDIT: {
        QRect rect;
        GetCellRect(m_focusCell.row, m_focusCell.col, rect);
        OnEditCell(m_focusCell.row, m_focusCell.col, point - rect.topLeft(), kEditByMouse);
        break;
    }
    case MOUSE_SIZING_COL:
    case MOUSE_SIZING_ROW: FinishSizing(point); break;
    // Also reached when no mode was set, as after a press on a fixed cell whose selection is
    // turned off. The first message names the focus cell, the second the cell pressed, and the two
    // can differ.
    default:
        SendMessageToParent(m_focusCell.row, m_focusCell.col, notify::ItemChanged);
        SendMessageToParent(m_leftClickCell.row, m_leftClickCell.col, notify::Click);
        break;
    }
    m_mouseMode = MOUSE_NOTHING;
    viewport()->setCursor(Qt::ArrowCursor);
    if (IsValid(m_leftClickCell) && m_owner) {
        // The owner's command runs from the event loop, after this handler has returned. By then
        // the grid or its owner may be gone, so both are checked again.
        QPointer<CGridCtrl2> self(this);
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self && self->m_owner)
                    self->m_owner->OnGridCommand(*self);
            },
            Qt::QueuedConnection);
    }
}

void CGridCtrl2::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    const CCellID cell = GetCellFromPt(point);
    if (!IsValid(cell))
        return;
    // On a divider a double click neither edits nor reaches the owner.
    if (m_mouseMode == MOUSE_OVER_COL_DIVIDE || m_mouseMode == MOUSE_OVER_ROW_DIVIDE) {
        viewport()->update();
        return;
    }
    // With a drag or a prepared edit still under way the double click is dropped.
    if (m_mouseMode != MOUSE_NOTHING)
        return;
    QRect rect;
    if (!m_model->IsFixed(cell.row, cell.col) && IsValid(m_leftClickCell) && GetCellRect(cell.row, cell.col, rect) &&
        rect.contains(point))
        OnEditCell(cell.row, cell.col, point - rect.topLeft(), kEditByMouse);
    SendMessageToParent(cell.row, cell.col, notify::DoubleClick);
}

void CGridCtrl2::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    // -1 scrolls a page for each full notch of 120. The division drops the rest, so an event with
    // a delta of 60 moves nothing in this mode.
    if (MouseWheelRows == -1) {
        ScrollAxis& rows = m_geometry.Rows();
        for (int notch = 0; notch < std::abs(delta) / 120; ++notch) {
            // The edit ends before the page moves, since the editor sits at a fixed rectangle of
            // the viewport.
            EndEditing();
            Scrolled(Qt::Vertical,
                     delta > 0 ? rows.PageBack(m_geometry.ClientHeight())
                               : rows.PageForward(m_geometry.ClientHeight()));
        }
    } else {
        // A positive delta scrolls back: 3 rows and a delta of 120 give -3, and a delta of 60
        // gives -180 / 120, cut to -1. The product is taken in 64 bits so that it cannot overflow.
        ScrollLines(Qt::Vertical, -static_cast<int64_t>(MouseWheelRows) * delta / 120);
    }
    event->accept();
}

// The message carries the focus cell as it stands, which is (-1, -1) when no cell has the focus.
void CGridCtrl2::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    SendMessageToParent(m_focusCell.row, m_focusCell.col, notify::KillFocus);
}

// ----- keyboard

void CGridCtrl2::keyPressEvent(QKeyEvent* event)
{
    if (HandleKey(event->key(), event->modifiers()))
        return;
    const bool ctrl = Has(event->modifiers(), Qt::ControlModifier);
    if (ctrl || m_mouseMode != MOUSE_NOTHING) {
        event->ignore();
        return;
    }
    // Typing into a cell starts editing it with that character.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        TypeIntoCell(kEnterChar);
    else if (event->key() == Qt::Key_Backspace)
        TypeIntoCell(kBackspaceChar);
    else if (!event->text().isEmpty() && event->text().at(0).isPrint())
        TypeIntoCell(static_cast<int>(event->text().toUcs4().value(0)));
    else
        event->ignore();
}

void CGridCtrl2::inputMethodEvent(QInputMethodEvent* event)
{
    const QString committed = event->commitString();
    // Only the first character of the committed text is handed over to start the edit.
    if (!committed.isEmpty() && m_mouseMode == MOUSE_NOTHING)
        TypeIntoCell(static_cast<int>(committed.toUcs4().value(0)));
    event->accept();
}

void CGridCtrl2::TypeIntoCell(int character)
{
    // No check is needed here: OnEditCell returns at once for an invalid or read-only cell.
    OnEditCell(m_focusCell.row, m_focusCell.col, QPoint(), character);
}

// Returns true when the key is used up, even if it changed nothing, such as an arrow key at the
// grid's edge. Key presses, the auto-scroll timer and an ended edit all come through here.
bool CGridCtrl2::HandleKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Without a valid selected range no key is handled, not even Ctrl+A.
    if (!IsValid(GetSelectedCellRange()))
        return false;
    const bool ctrl = Has(modifiers, Qt::ControlModifier);
    const bool shift = Has(modifiers, Qt::ShiftModifier);
    if (ctrl) {
        switch (key) {
        case Qt::Key_C:
        case Qt::Key_Insert: OnEditCopy(); return true;
        case Qt::Key_A: OnEditSelectAll(); return true;
        case Qt::Key_V: OnEditPaste(); return true;
        case Qt::Key_X:
            // With NoClearing the key is still used up, so it does not travel on to the parent.
            if (!NoClearing)
                OnEditCut();
            return true;
        case Qt::Key_Plus:
            if (Has(modifiers, Qt::KeypadModifier)) {
                Refresh();
                return true;
            }
            break;
        // Other Ctrl combinations fall through, which is how Ctrl+Home and Ctrl+End reach the
        // navigation below.
        default: break;
        }
    }
    if (shift && key == Qt::Key_Insert) {
        OnEditPaste();
        return true;
    }
    if (key == Qt::Key_Delete) {
        ClearSelectedCells();
        return true;
    }
    if (!IsValid(m_focusCell))
        return false;
    if (key == Qt::Key_F2) {
        OnEditCell(m_focusCell.row, m_focusCell.col, QPoint(), kEditByMouse);
        return true;
    }
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: break;
    default: return false;
    }
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !HandleTabKey)
        return false;
    const CCellID next = NextFocusCell(key, modifiers);
    if (next != m_focusCell)
        MoveFocusTo(next, key, modifiers);
    return true;
}

// Works out where the key leads, stepping over items of size 0; if there is nowhere to go, the
// present cell comes back. Paging, Home and End also scroll the grid on the way, and paging ends
// an edit, so this must run once per key press and not as a mere query.
CCellID CGridCtrl2::NextFocusCell(int key, Qt::KeyboardModifiers modifiers)
{
    const AxisSizes& rows = m_model->RowSizes();
    const AxisSizes& cols = m_model->ColumnSizes();
    const int fixedRows = GetFixedRowCount();
    const int fixedCols = GetFixedColumnCount();
    const int lastRow = GetRowCount() - 1;
    const int lastCol = GetColumnCount() - 1;
    CCellID next = m_focusCell;
    auto forward = [](const AxisSizes& sizes, int index) { return sizes.NextVisible(index); };
    auto back = [](const AxisSizes& sizes, int index, int fixed) {
        const int previous = sizes.PrevVisible(index);
        // A visible item among the fixed ones counts as none, so the focus does not step into the
        // headers.
        return previous >= fixed ? previous : -1;
    };
    auto firstVisible = [](const AxisSizes& sizes, int fixed) {
        if (fixed >= sizes.Count())
            return -1;
        return sizes.Size(fixed) > 0 ? fixed : sizes.NextVisible(fixed);
    };
    auto lastVisible = [](const AxisSizes& sizes, int last) {
        return last >= 0 && sizes.Size(last) > 0 ? last : sizes.PrevVisible(last);
    };
    const bool ctrl = Has(modifiers, Qt::ControlModifier);
    switch (key) {
    case Qt::Key_Right:
        if (const int col = forward(cols, next.col); col >= 0)
            next.col = col;
        break;
    case Qt::Key_Left:
        if (const int col = back(cols, next.col, fixedCols); col >= 0)
            next.col = col;
        break;
    case Qt::Key_Down:
        if (const int row = forward(rows, next.row); row >= 0)
            next.row = row;
        break;
    case Qt::Key_Up:
        if (const int row = back(rows, next.row, fixedRows); row >= 0)
            next.row = row;
        break;
    case Qt::Key_Tab:
        if (const int col = forward(cols, next.col); col >= 0) {
            next.col = col;
        } else if (const int row = forward(rows, next.row); row >= 0) {
            // Past the last visible column Tab goes to the start of the next visible row. The
            // helper gives -1 when no column is visible, and max() turns that into the first
            // non-fixed index.
            next = {row, std::max(firstVisible(cols, fixedCols), fixedCols)};
        }
        break;
    case Qt::Key_Backtab:
        if (const int col = back(cols, next.col, fixedCols); col >= 0) {
            next.col = col;
        } else if (const int row = back(rows, next.row, fixedRows); row >= 0) {
            next = {row, std::max(lastVisible(cols, lastCol), fixedCols)};
        }
        break;
    case Qt::Key_PageDown:
    case Qt::Key_PageUp: {
        // Read before scrolling, since the shift is the difference between the new and the old
        // first row.
        const int top = m_geometry.Rows().First();
        EndEditing();
        const bool down = key == Qt::Key_PageDown;
        ScrollAxis& axis = m_geometry.Rows();
        const bool scrolled =
            down ? axis.PageForward(m_geometry.ClientHeight()) : axis.PageBack(m_geometry.ClientHeight());
        Scrolled(Qt::Vertical, scrolled);
        // The focus keeps its place on the page: if the first row goes from 10 to 22, a focus in
        // row 12 moves to row 24. When nothing could scroll, it jumps to the last or the first
        // non-fixed row instead.
        if (scrolled)
            next.row = std::clamp(next.row + (axis.First() - top), fixedRows, lastRow);
        else
            next.row = down ? lastRow : fixedRows;
        break;
    }
    case Qt::Key_Home:
        ScrollTo(Qt::Horizontal, 0);
        next.col = std::max(firstVisible(cols, fixedCols), fixedCols);
        // Without Ctrl the row stays and only the column changes.
        if (ctrl) {
            ScrollTo(Qt::Vertical, 0);
            next.row = fixedRows;
        }
        break;
    case Qt::Key_End:
        ScrollTo(Qt::Horizontal, m_geometry.Columns().MaxPosition());
        next.col = std::max(lastVisible(cols, lastCol), fixedCols);
        if (ctrl) {
            ScrollTo(Qt::Vertical, m_geometry.Rows().MaxPosition());
            next.row = std::max(lastVisible(rows, lastRow), fixedRows);
        }
        break;
    default: break;
    }
    return next;
}

void CGridCtrl2::MoveFocusTo(const CCellID& next, int key, Qt::KeyboardModifiers modifiers)
{
    // A key pressed during a mouse drag moves the focus only; the drag goes on owning the
    // selection.
    if (m_mouseMode == MOUSE_NOTHING) {
        m_model->KeptCells().clear();
        // Shift with Tab means going backwards, so it does not extend the selection.
        const bool extend = Has(modifiers, Qt::ShiftModifier) && key != Qt::Key_Tab && key != Qt::Key_Backtab;
        if (!extend)
            m_selectionStart = next;
        SendMessageToParent(next.row, next.col, notify::ItemChanging);
        // OnSelecting acts on the mode, so one is lent to it for this call and taken back at once;
        // a mode left set would block typing.
        m_mouseMode = ListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
        OnSelecting(next);
        m_mouseMode = MOUSE_NOTHING;
        // Sent before the focus moves: the message names the new cell while m_focusCell still
        // holds the old one.
        SendMessageToParent(next.row, next.col, notify::ItemChanged);
    }
    // Kept from before the move, to tell below whether Tab wrapped to another row.
    const int previousRow = m_focusCell.row;
    SetFocusCell(next.row, next.col);
    if (!IsCellVisible(next.row, next.col)) {
        // Scroll in the key's direction first, as the user would.
        switch (key) {
        case Qt::Key_Down: ScrollLines(Qt::Vertical, 1); break;
        case Qt::Key_Up: ScrollLines(Qt::Vertical, -1); break;
        case Qt::Key_Right: ScrollLines(Qt::Horizontal, 1); break;
        case Qt::Key_Left: ScrollLines(Qt::Horizontal, -1); break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (next.row != previousRow) {
                const bool tab = key == Qt::Key_Tab;
                ScrollLines(Qt::Vertical, tab ? 1 : -1);
                // A wrap lands at the other end of the row, so the view jumps to the start for Tab
                // and to the far end for Backtab.
                ScrollTo(Qt::Horizontal, tab ? 0 : m_geometry.Columns().MaxPosition());
            }
            break;
        default: break;
        }
        Refresh();
    }
    // One line of scrolling may not be enough, for instance after Home or Page Down, so this
    // brings the cell fully into reach.
    EnsureVisible(next.row, next.col);
}

// ----- in-place editing

void CGridCtrl2::OnEditCell(int row, int col, const QPoint&, int firstChar)
{
    if (!IsValid(row, col) || !IsCellEditable(row, col))
        return;
    // Scrolling must come before the rectangle is read, because the editor is placed at it.
    EnsureVisible(row, col);
    QRect rect;
    if (!IsCellVisible(row, col) || !GetCellRect(row, col, rect))
        return;
    // The owner refuses the edit with a negative answer, before any editor exists.
    if (SendMessageToParent(row, col, notify::BeginLabelEdit) < 0)
        return;
    // With an editor already open the character goes to it, and no second one is made.
    if (m_editing && m_editor) {
        m_editor->Type(firstChar);
        return;
    }
    m_editing = true;
    const std::string_view text = m_model->ItemTextView(row, col);
    // fromUtf8 makes a copy, so the editor does not depend on the model's storage behind the view.
    m_editor = new CInPlaceEdit2(this, viewport(), m_gridFont, rect, row, col,
                                 QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), firstChar);
}

void CGridCtrl2::NoteKeyEndingEdit(int key)
{
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter always counts, an arrow only if the editor lets arrows end the edit. Cells in fixed
    // rows and in column 0 are left out. The flag holds until OnEndEditCell clears it.
    if ((enter || (arrow && m_editor && m_editor->ArrowsEndEdit())) && IsValid(m_focusCell) &&
        m_focusCell.row >= GetFixedRowCount() && m_focusCell.col != 0 && m_editor)
        EditEndedByKey = true;
}

void CGridCtrl2::EndLeftEdit()
{
    // The press took the focus from the cell's editor, whose end waits for
    // that focus change to be delivered; the owner's refusal of the text then
    // spends this press.
    if (m_editor)
        if (frame::LeavingCheck* check = frame::LeavingCheck::Of(*m_editor))
            check->RunPending();
}

void CGridCtrl2::EndEditing()
{
    if (m_editor)
        m_editor->EndEdit();
}

// Stores the text first, then lets go of the editor, then acts on the key that ended the edit.
void CGridCtrl2::OnEditorEnded(CInPlaceEdit2* editor, int row, int col, const std::string& text, int lastKey)
{
    OnEndEditCell(row, col, text);
    // Storing the text calls the owner, so the members are cleared only if they still refer to
    // this editor. They must be cleared before the keys below, or OnEditCell would type into the
    // ended editor.
    if (m_editor == editor) {
        m_editor = nullptr;
        m_editing = false;
    }
    switch (lastKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Editing goes on in the cell the key moves to.
        setFocus(Qt::OtherFocusReason);
        HandleKey(lastKey, Qt::NoModifier);
        // The focus cell is read after HandleKey has moved it. At the grid's edge it has not
        // moved, and the same cell is edited again.
        OnEditCell(m_focusCell.row, m_focusCell.col, QPoint(), lastKey);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: setFocus(Qt::OtherFocusReason); break;
    default: break; // the focus went elsewhere and stays there
    }
}

void CGridCtrl2::OnEndEditCell(int row, int col, const std::string& text)
{
    // The old text is taken the same way as the copied one when a copy callback is set. It decides
    // whether anything changed and serves to undo the edit.
    const std::string old = CopyTextCallback ? GetCopyText(row, col) : GetItemText(row, col);
    if (text != old) {
        const int autoFit = AutoFitMode;
        // Storing an edited text must not widen the column; the mode is put back before the owner
        // is asked.
        AutoFitMode = 0;
        if (CellEditedCallback)
            SetItemTextNotify(row, col, text);
        else
            SetItemText(row, col, text);
        AutoFitMode = autoFit;
        // Asked after storing, so the owner can read the new text from the grid. A negative answer
        // puts the old text back, 0 redraws the cell, and a positive one does neither.
        const int answer = SendMessageToParent(row, col, notify::EndLabelEdit);
        if (answer < 0)
            Guarded([&] { m_model->SetItemText(row, col, old); });
        else if (answer == 0)
            RedrawCell(row, col);
    }
    // Cleared even when the text did not change, so the flag does not carry over to the next edit.
    EditEndedByKey = false;
}

} // namespace tables
