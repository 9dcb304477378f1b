// The grid's state operations, scrolling and the out-of-memory report.
#include "tables/ui/GridCtrl2.h"

#include "frame/FrameStrings.h"
#include "frame/MessageBoxes.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "tables/GridStrings.h"
#include "tables/ui/GridPrintJob.h"
#include "tables/ui/InPlaceEdit2.h"

#include <QApplication>
#include <QScrollBar>

namespace tables {

// Keeps the grid's model, geometry and scroll bars in step with each other. Changes go to the
// model, inside Guarded where running out of memory is handled, and a change of counts or sizes
// then passes through SizesChanged, which marks the geometry stale and recomputes the bars.
// Scrolling by the user arrives as signals of the bars, moves one ScrollAxis of the geometry and
// ends in Scrolled, which writes the position back to the bars and shifts the painted image. While
// m_allowDraw is off, the bars are not recomputed and no cell is repainted from here.
CGridCtrl2::CGridCtrl2(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent,
                       std::pmr::memory_resource* memory)
    : CGridCtrl2(std::make_unique<GridModel>(memory), parent)
{
    Construct(rows, cols, fixedRows, fixedCols);
}

// The public constructor delegates here, and a derived class can pass in a model of its own.
// m_geometry is built from *m_model, so m_model has to stay declared before it in the class.
CGridCtrl2::CGridCtrl2(std::unique_ptr<GridModel> model, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_model(std::move(model))
    , m_geometry(*m_model)
    , m_gridFont(QApplication::font())
{
    RegisterGridStrings();
    frame::RegisterFrameStrings();
    const QPalette& colours = palette();
    const QColor text = colours.color(QPalette::WindowText);
    const QColor face = colours.color(QPalette::Button);
    m_styles[NormalCell] = {10, 3, text, QColor(255, 255, 255)};
    m_styles[FixedRowCell] = {3, 3, text, face};
    m_styles[FixedColumnCell] = {6, 3, text, face};
    m_previousShadow = colours.color(QPalette::Dark);
    // A system setting of zero or less would leave the wheel without effect, so 3 rows stand in
    // for it.
    MouseWheelRows = QApplication::wheelScrollLines() > 0 ? QApplication::wheelScrollLines() : 3;

    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Qt no longer clears the viewport before a paint, so painting has to cover every pixel it is
    // asked for.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    // The policies only switch between AlwaysOff and AlwaysOn. ResetScrollBars decides when, and
    // reads the policy back to learn whether a bar is on.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Qt emits actionTriggered before the bar's value follows its slider, which lets
    // OnScrollAction choose another position. valueChanged catches the changes that come without
    // such an action.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { OnScrollAction(Qt::Vertical, action); });
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { OnScrollAction(Qt::Horizontal, action); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { OnScrollValue(Qt::Vertical, value); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { OnScrollValue(Qt::Horizontal, value); });
    connect(&m_autoScroll, &QTimer::timeout, this, &CGridCtrl2::OnAutoScrollTick);
    RegisterCommands();
}

CGridCtrl2::~CGridCtrl2()
{
    // The editor is a child: it goes with the grid, without telling anyone.
    if (m_editor)
        m_editor->Abandon();
    // This still reaches the scroll bars through SizesChanged. They belong to the base class,
    // which is destroyed only after this body.
    DeleteAllItems();
}

// The totals go first, so that the fixed counts are applied to a grid that already has its rows
// and columns.
void CGridCtrl2::Construct(int rows, int cols, int fixedRows, int fixedCols)
{
    SetRowCount(rows);
    SetColumnCount(cols);
    SetFixedRowCount(fixedRows);
    SetFixedColumnCount(fixedCols);
}

// setParent hides a widget, hence the explicit show. The bars are computed last, from the size
// that setGeometry gave.
bool CGridCtrl2::Create(const QRect& rect, QWidget* parent, int id)
{
    setParent(parent);
    setGeometry(rect);
    m_id = id;
    show();
    ResetScrollBars();
    return true;
}

void CGridCtrl2::ReportOutOfMemory()
{
    // Running out of memory in the middle of a drag would otherwise leave the timer ticking and
    // the button counted as down. The same closure runs at once when no message is shown, and is
    // handed to the message box when one is.
    auto endDrag = [this] {
        m_autoScroll.stop();
        m_leftButtonDown = false;
        m_mouseMode = MOUSE_NOTHING;
    };
    if (!ShowsOutOfMemory) {
        endDrag();
        return;
    }
    const std::string text = platform::loadString(ids::OutOfMemoryText);
    const std::string caption = platform::loadString(ids::OutOfMemoryCaption);
    frame::ShowMessageBox(platform::languageStrings().get(), this, text, caption.c_str(),
                          platform::mb::Ok | platform::mb::IconStop, endDrag);
}

// Asks for no repaint of the cells. The count setters follow it with Refresh; the size setters and
// DeleteAllItems do not.
void CGridCtrl2::SizesChanged()
{
    m_geometry.Invalidate();
    ResetScrollBars();
}

bool CGridCtrl2::SetRowCount(int rows)
{
    if (rows == GetRowCount())
        return true;
    // On failure nothing below runs, so focus, selection start and geometry still fit the old
    // count.
    if (!Guarded([&] { m_model->SetRowCount(rows); }))
        return false;
    // A focus beyond the new end is reset whole, column included. Going from 10 rows to 5 drops a
    // focus at row 7 and keeps one at row 4.
    if (m_focusCell.row >= GetRowCount())
        m_focusCell = {};
    if (m_selectionStart.row >= GetRowCount())
        m_selectionStart = {};
    SizesChanged();
    Refresh();
    return true;
}

bool CGridCtrl2::SetColumnCount(int cols)
{
    if (cols == GetColumnCount())
        return true;
    if (!Guarded([&] { m_model->SetColumnCount(cols); }))
        return false;
    if (m_focusCell.col >= GetColumnCount())
        m_focusCell = {};
    if (m_selectionStart.col >= GetColumnCount())
        m_selectionStart = {};
    SizesChanged();
    Refresh();
    return true;
}

bool CGridCtrl2::SetFixedRowCount(int fixedRows)
{
    if (fixedRows == GetFixedRowCount())
        return true;
    if (!Guarded([&] { m_model->SetFixedRowCount(fixedRows); }))
        return false;
    // Fixed cells cannot hold the focus, so it is dropped when its row has just become fixed, as
    // row 2 does when the fixed rows go from 1 to 3. The test for zero or more leaves an unset,
    // negative row alone.
    if (m_focusCell.row >= 0 && m_focusCell.row < GetFixedRowCount())
        m_focusCell = {};
    SizesChanged();
    Refresh();
    return true;
}

bool CGridCtrl2::SetFixedColumnCount(int fixedCols)
{
    if (fixedCols == GetFixedColumnCount())
        return true;
    if (!Guarded([&] { m_model->SetFixedColumnCount(fixedCols); }))
        return false;
    if (m_focusCell.col >= 0 && m_focusCell.col < GetFixedColumnCount())
        m_focusCell = {};
    SizesChanged();
    Refresh();
    return true;
}

void CGridCtrl2::DeleteAllItems()
{
    m_model->DeleteAllItems();
    // These ids would otherwise name cells that are gone.
    m_focusCell = {};
    m_selectionStart = {};
    m_leftClickCell = {};
    SizesChanged();
}

bool CGridCtrl2::SetRowHeight(int row, int height)
{
    if (!m_model->SetRowHeight(row, height))
        return false;
    SizesChanged();
    return true;
}

bool CGridCtrl2::SetColumnWidth(int col, int width)
{
    if (!m_model->SetColumnWidth(col, width))
        return false;
    SizesChanged();
    return true;
}

void CGridCtrl2::SetUniformSizes(int rowHeight, int fixedRowHeight, int columnWidth, int fixedColumnWidth)
{
    m_model->SetUniformSizes(rowHeight, fixedRowHeight, columnWidth, fixedColumnWidth);
    SizesChanged();
}

// Returns 0 when memory runs out as well as outside the grid. The text is stored without a
// repaint, which is up to the caller.
int CGridCtrl2::SetItemText(int row, int col, const std::string& text)
{
    if (!IsValid(row, col))
        return 0;
    return Guarded([&] { m_model->SetItemText(row, col, text); }) ? 1 : 0;
}

// The callback runs before the text is stored, so an owner that reads the model from it still
// finds the old text. It has also been told already if storing then fails.
bool CGridCtrl2::SetItemTextNotify(int row, int col, const std::string& text)
{
    if (!IsValid(row, col))
        return false;
    if (CellEditedCallback)
        CellEditedCallback(row, col, CallbackData, text.c_str());
    return Guarded([&] { m_model->SetItemText(row, col, text); });
}

std::string CGridCtrl2::GetCopyText(int row, int col) const
{
    if (!CopyTextCallback || !IsValid(row, col))
        return {};
    return CopyTextCallback(row, col, CallbackData);
}

bool CGridCtrl2::SetCellSelected(int row, int col, bool select)
{
    bool done = false;
    // `done` stays false both when the model declines and when memory runs out.
    Guarded([&] { done = m_model->SetCellSelected(row, col, select); });
    return done;
}

void CGridCtrl2::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, bool forceRepaint, bool selectCells)
{
    if (!EnableSelection)
        return;
    const CCellRange visible = m_geometry.GetVisibleNonFixedCellRange();
    // Kept cells are left out only when SingleRowSelection and ListMode are both on; either one
    // alone still restores them.
    const bool restoreKept = !(SingleRowSelection && ListMode);
    Guarded([&] {
        m_model->SetSelectedRange({minRow, minCol, maxRow, maxCol}, selectCells, restoreKept, visible,
                                  [this, forceRepaint](int row, int col) {
                                      // RedrawCell paints at once, while InvalidateCellRect queues
                                      // an update that Qt can merge with others.
                                      if (forceRepaint)
                                          RedrawCell(row, col);
                                      else
                                          InvalidateCellRect(row, col);
                                  });
    });
}

void CGridCtrl2::ResetSelectedRange()
{
    // The kept cells go first, because SetSelectedRange may restore them and so bring back part of
    // the old selection. They and the focus are cleared even when EnableSelection is off.
    m_model->KeptCells().clear();
    SetSelectedRange(-1, -1, -1, -1, false, true);
    SetFocusCell(-1, -1);
}

// Covers the non-fixed cells only: with 10 rows of which 1 is fixed, rows 1 to 9.
void CGridCtrl2::SelectAllCells()
{
    if (!EnableSelection)
        return;
    SetSelectedRange(GetFixedRowCount(), GetFixedColumnCount(), GetRowCount() - 1, GetColumnCount() - 1);
    SetFocusCell(GetFixedRowCount(), GetFixedColumnCount());
}

// A fixed row or column is moved to the first non-fixed one, so row 0 becomes 2 when two rows are
// fixed. Negative values pass through, which is how -1, -1 clears the focus. Returns the cell that
// had the focus before.
CCellID CGridCtrl2::SetFocusCell(int row, int col)
{
    const CCellID previous = m_focusCell;
    if (row >= 0 && row < GetFixedRowCount())
        row = GetFixedRowCount();
    if (col >= 0 && col < GetFixedColumnCount())
        col = GetFixedColumnCount();
    const CCellID cell{row, col};
    if (cell == m_focusCell)
        return previous;
    // Must be set before the redraws: RedrawCell paints immediately, and the old cell has to be
    // drawn without the focus.
    m_focusCell = cell;
    RedrawCell(previous.row, previous.col);
    RedrawCell(row, col);
    return previous;
}

int CGridCtrl2::SendMessageToParent(int row, int col, int code)
{
    return m_owner ? m_owner->OnGridNotify(*this, code, row, col) : 0;
}

// ----- geometry and scrolling

QRect CGridCtrl2::ToQRect(const CellRect& rect) const
{
    // Positions in a long grid can exceed an int. Halving the limits leaves room for later small
    // offsets, such as the extra pixel in RedrawCell; 3,000,000,000 becomes 1,073,741,823.
    auto clampInt = [](int64_t value) {
        return static_cast<int>(std::clamp<int64_t>(value, INT_MIN / 2, INT_MAX / 2));
    };
    // A QRect made from two points includes both, so left 0 and right 9 give a width of 10.
    return QRect(QPoint(clampInt(rect.left), clampInt(rect.top)), QPoint(clampInt(rect.right), clampInt(rect.bottom)));
}

QRect CGridCtrl2::ClientRect() const
{
    return QRect(0, 0, m_geometry.ClientWidth(), m_geometry.ClientHeight());
}

bool CGridCtrl2::GetCellRect(int row, int col, QRect& rect) const
{
    CellRect cell;
    if (!m_geometry.GetCellRect(row, col, cell))
        return false;
    rect = ToQRect(cell);
    return true;
}

CCellID CGridCtrl2::GetCellFromPt(const QPoint& point, bool allowFixed) const
{
    return m_geometry.GetCellFromPt(point.x(), point.y(), allowFixed);
}

bool CGridCtrl2::IsCellVisible(int row, int col) const
{
    return m_geometry.IsCellVisible(row, col);
}

void CGridCtrl2::ResetScrollBars()
{
    m_geometry.Invalidate();
    m_shownFirstRow = m_shownFirstColumn = -1; // the cells may lie elsewhere now
    const int barWidth = verticalScrollBar()->sizeHint().width();
    const int barHeight = horizontalScrollBar()->sizeHint().height();
    // The area without bars: maximumViewportSize leaves out the bars that
    // are on already.
    QSize full = maximumViewportSize();
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        full.rwidth() += barWidth;
    if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        full.rheight() += barHeight;
    // Until a later call gets past this point, the bars keep their old ranges. SetRedraw can make
    // that call when drawing is switched on again.
    if (!m_allowDraw || full.isEmpty())
        return;
    const ScrollBarLayout layout = m_geometry.ResetScrollBars(full.width(), full.height(), barWidth, barHeight);
    // A vertical bar can be shown yet disabled, and takes its width either way, so verticalShown
    // counts here and not vertical. A 300 by 200 area with both bars 17 thick leaves 283 by 183.
    m_geometry.SetClientSize(full.width() - (layout.verticalShown ? barWidth : 0),
                             full.height() - (layout.horizontal ? barHeight : 0));
    // setRange can clamp the value and emit valueChanged. Without the flag OnScrollValue would
    // take that for a scroll by the user and end the edit.
    m_syncingBars = true;
    verticalScrollBar()->setRange(0, layout.verticalMax);
    verticalScrollBar()->setPageStep(std::max(layout.verticalPage, 1));
    horizontalScrollBar()->setRange(0, layout.horizontalMax);
    horizontalScrollBar()->setPageStep(std::max(layout.horizontalPage, 1));
    SyncScrollBars();
    verticalScrollBar()->setEnabled(layout.vertical);
    setVerticalScrollBarPolicy(layout.verticalShown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(layout.horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_syncingBars = false;
}

void CGridCtrl2::SyncScrollBars()
{
    // The earlier state is put back rather than false, so that a call from within ResetScrollBars
    // does not lift its guard too soon.
    const bool syncing = m_syncingBars;
    m_syncingBars = true;
    verticalScrollBar()->setValue(m_geometry.Rows().Position());
    horizontalScrollBar()->setValue(m_geometry.Columns().Position());
    m_syncingBars = syncing;
}

void CGridCtrl2::Scrolled(Qt::Orientation orientation, bool changed)
{
    if (!changed)
        return;
    SyncScrollBars();
    if (!m_allowDraw)
        return;
    // The cells move by the distance between the first one shown before and
    // now. The painted image moves with them and only the strip it leaves
    // is painted, unless the sizing line lies over it.
    const bool vertical = orientation == Qt::Vertical;
    const ScrollAxis& axis = vertical ? m_geometry.Rows() : m_geometry.Columns();
    const int fixed = vertical ? GetFixedRowHeight() : GetFixedColumnWidth();
    // Fixed columns move along with a vertical scroll, as they belong to the rows, and only the
    // fixed rows stay put. A horizontal scroll is the mirror image.
    const QRect area = vertical ? QRect(0, fixed, viewport()->width(), viewport()->height() - fixed)
                                : QRect(fixed, 0, viewport()->width() - fixed, viewport()->height());
    // A reference, so the assignment below updates the member for this direction.
    int& shown = vertical ? m_shownFirstRow : m_shownFirstColumn;
    const int first = axis.First();
    const bool known = shown >= 0 && shown < axis.Sizes().Count();
    // Negative when scrolling forward. With rows 20 high, going from first row 3 to 5 gives 60 -
    // 100 = -40, and the image moves up by 40.
    const int64_t shift = known ? axis.Sizes().Start(shown) - axis.Sizes().Start(first) : 0;
    const int extent = vertical ? area.height() : area.width();
    if (known && shift == 0)
        return; // the same cells at the same places
    shown = first;
    // A jump of a full extent or more leaves nothing of the old image to reuse. Below that the
    // shift is smaller than an int extent, so the cast that follows loses nothing.
    if (!known || m_sizingLine >= 0 || std::abs(shift) >= extent) {
        viewport()->update(area);
        return;
    }
    const int distance = static_cast<int>(shift);
    viewport()->scroll(vertical ? 0 : distance, vertical ? distance : 0, area);
}

// Steps start from the axis's own position, not from where Qt has already put the slider; only
// SliderMove reads the slider. When the value change reaches OnScrollValue the axis already stands
// there, so nothing scrolls twice.
void CGridCtrl2::OnScrollAction(Qt::Orientation orientation, int action)
{
    EndEditing();
    ScrollAxis& axis = orientation == Qt::Vertical ? m_geometry.Rows() : m_geometry.Columns();
    QScrollBar* bar = orientation == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
    const int client = orientation == Qt::Vertical ? m_geometry.ClientHeight() : m_geometry.ClientWidth();
    bool changed = false;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: changed = axis.LinesForward(1); break;
    case QAbstractSlider::SliderSingleStepSub: changed = axis.LinesBack(1); break;
    case QAbstractSlider::SliderPageStepAdd: changed = axis.PageForward(client); break;
    case QAbstractSlider::SliderPageStepSub: changed = axis.PageBack(client); break;
    case QAbstractSlider::SliderToMinimum: changed = axis.SetPosition(0); break;
    case QAbstractSlider::SliderToMaximum: changed = axis.SetPosition(axis.MaxPosition()); break;
    case QAbstractSlider::SliderMove: changed = axis.SetPosition(bar->sliderPosition()); break;
    default: break;
    }
    // The bar takes the position the grid chose instead of its own step.
    bar->setSliderPosition(axis.Position());
    Scrolled(orientation, changed);
}

void CGridCtrl2::OnScrollValue(Qt::Orientation orientation, int value)
{
    if (m_syncingBars)
        return;
    ScrollAxis& axis = orientation == Qt::Vertical ? m_geometry.Rows() : m_geometry.Columns();
    if (value == axis.Position())
        return;
    EndEditing();
    Scrolled(orientation, axis.SetPosition(value));
}

// The sign gives the direction: -3 goes back three lines. Returns whether the axis moved.
bool CGridCtrl2::ScrollLines(Qt::Orientation orientation, int64_t steps)
{
    EndEditing();
    ScrollAxis& axis = orientation == Qt::Vertical ? m_geometry.Rows() : m_geometry.Columns();
    const bool changed = steps > 0 ? axis.LinesForward(steps) : axis.LinesBack(-steps);
    Scrolled(orientation, changed);
    return changed;
}

void CGridCtrl2::ScrollTo(Qt::Orientation orientation, int position)
{
    EndEditing();
    ScrollAxis& axis = orientation == Qt::Vertical ? m_geometry.Rows() : m_geometry.Columns();
    Scrolled(orientation, axis.SetPosition(position));
}

void CGridCtrl2::EnsureVisible(int row, int col)
{
    // The geometry scrolls inside this condition, after the m_allowDraw test, so with drawing off
    // the position does not change at all. Either axis may have moved, hence the update of the
    // whole viewport below.
    if (!m_allowDraw || !m_geometry.EnsureVisible(row, col))
        return;
    // Scrolling ends an edit, as a scroll bar step would.
    EndEditing();
    SyncScrollBars();
    viewport()->update();
}

bool CGridCtrl2::RedrawCell(int row, int col)
{
    if (!m_allowDraw || !IsCellVisible(row, col))
        return false;
    QRect rect;
    if (!GetCellRect(row, col, rect))
        return false;
    // The extra pixel takes in the line just beyond the cell's right and bottom edges.
    viewport()->repaint(rect.adjusted(0, 0, 1, 1));
    return true;
}

void CGridCtrl2::InvalidateCellRect(int row, int col)
{
    QRect rect;
    if (!m_allowDraw || !IsCellVisible(row, col) || !GetCellRect(row, col, rect))
        return;
    viewport()->update(rect.adjusted(0, 0, 1, 1));
}

void CGridCtrl2::SetRedraw(bool allow, bool resetScrollBars)
{
    const bool switchedOn = allow && !m_allowDraw;
    m_allowDraw = allow;
    // Changes made while drawing was off requested no repaint, so the whole viewport is updated,
    // but only on the switch from off to on.
    if (switchedOn)
        viewport()->update();
    // Has to follow the assignment of m_allowDraw, because ResetScrollBars returns early while
    // drawing is off.
    if (resetScrollBars)
        ResetScrollBars();
}

void CGridCtrl2::Refresh()
{
    if (m_allowDraw)
        viewport()->update();
}

void CGridCtrl2::resizeEvent(QResizeEvent* event)
{
    EndEditing();
    QAbstractScrollArea::resizeEvent(event);
    ResetScrollBars();
}

// Qt calls this when a bar's value changes. The base version would update the whole viewport,
// losing what Scrolled saves by moving the image.
void CGridCtrl2::scrollContentsBy(int, int)
{
    // The grid repaints what scrolled itself (Scrolled); the fixed cells stay.
}

} // namespace tables
