/*
 * Shows a slice of a user array in a grid inside its own child window. The values stay in the
 * array: an ArraySlice built afresh from the view data maps a grid cell to its element whenever
 * cells are filled, copied or edited. The grid reaches the view through static callbacks that get
 * it as their data. The view data hold slice, cell sizes and frame size, and are a working copy
 * until StoreViewData writes them to the list from which a later window starts. The frame sizes
 * itself when first shown and stores the view data on closing.
 */
#include "program/ui/ArrayWindow.h"

#include "core/AppSettings.h"
#include "core/FormulaWorkspace.h"
#include "core/WindowPlacement.h"
#include "core/project/ProjectWindowRecords.h"
#include "formula/ArrayData.h"
#include "frame/CommandIds.h"
#include "frame/ui/CommandIcons.h"
#include "frame/ui/DialogTexts.h"
#include "frame/ui/DrawingToolForwarding.h"
#include "frame/ui/MainFrame.h"
#include "platform/StringTable.h"
#include "program/ArraySlice.h"
#include "program/ArrayStrings.h"
#include "program/ProgramStrings.h"
#include "program/ui/ArrayOutOfMemory.h"
#include "program/ui/ArrayViewOptDlg.h"
#include "program/ui/ArrayWindowHost.h"
#include "tables/DataTableFrameFit.h"
#include "tables/GridModel.h"
#include "tables/GridStrings.h"
#include "tables/GridTypes.h"
#include "tables/ui/GridCtrl2.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMenu>
#include <QStyle>

#include <algorithm>
#include <climits>

namespace {

constexpr unsigned kCellFormat = 0x8824;   // vertically centred, one line, no prefix, ellipsis
constexpr unsigned kRightAligned = 0x0002; // integers stand at the right
constexpr int kSmallestAutoSize = 200;

int CappedCount(int64_t count)
{
    // At least one row or column stays, and a 64-bit count is cut to what an int holds with one to
    // spare: 0 gives 1, and 3000000000 gives 2147483646.
    return static_cast<int>(std::clamp<int64_t>(count, 1, INT_MAX - 1));
}

// The context menu's entries of the window's own, by their commands; the
// others are the arrays' and the program windows' shared texts.
const platform::StringEntry kArrayMenuStrings[] = {
    {cmd::InitializeArray, "Initialize array"},
    {cmd::ApplyArrayValues, "Apply current array element values"},
    {cmd::EditCopy, "Copy\tCtrl+C"},
    {cmd::EditPaste, "Paste\tCtrl+V"},
    {cmd::EditSelectAll, "Select All\tCtrl+A"},
};

const frame::DialogTexts ArrayMenuText(CArrayView::kDialogId, kArrayMenuStrings);

} // namespace

CArrayDoc::CArrayDoc(ArrayWindowHost& windows, int array)
    : m_windows(windows)
    , m_array(array)
{
}

// The position picks the array's stored view data; a list too short for it gives fresh data from
// the settings' template. Either is normalized against the array before the grid is made.
CArrayView::CArrayView(CArrayDoc& document)
    : CView(document)
    , m_doc(document)
{
    UserArrays& arrays = document.windows().operations().arrays();
    const int p = arrayPosition();
    m_view = p < static_cast<int>(arrays.views.size())
        ? arrays.views[static_cast<size_t>(p)]
        : program::FreshArrayView(document.windows().settings().arrayViewTemplate(), array(), p);
    program::NormalizeArrayView(m_view, array());
    m_grid = new tables::CGridCtrl2(0, 0, 0, 0);
    m_grid->NoClearing = true;
    // The window says itself when its grid cannot be had (or, for the view
    // options, has the previous settings put back).
    m_grid->ShowsOutOfMemory = false;
    m_grid->CallbackData = this;
    m_grid->RowsFillCallback = &CArrayView::FillRows;
    m_grid->CopyTextCallback = &CArrayView::CopyText;
    m_grid->CellEditedCallback = &CArrayView::CellEdited;
    m_grid->PasteDoneCallback = &CArrayView::PasteDone;
    m_grid->SetOwner(this);
    m_grid->Create(rect(), this, 100);
    document.windows().WindowMade(*this);

    OnCommand(cmd::InitializeArray, [this] { OnInitializeArray(); });
    OnCommand(cmd::ArrayProperties, [this] { OnArrayProperties(); });
    OnCommand(cmd::ArrayViewOptions, [this] { OnArrayViewOptions(); });
    OnCommand(cmd::ApplyArrayValues, [this] { OnApplyArrayValues(); });
    OnCommand(cmd::EditCopy, [this] { m_grid->OnEditCopy(); });
    OnCommand(cmd::FilePrint, [this] { OnPrint(); });
    OnCommand(cmd::FilePrintPreview, [this] { OnPrintPreview(); });
}

// The grid is asked first, and a command it takes goes no further. Paste and Select All have no
// handler in the constructor, so they are left to the grid or the base.
bool CArrayView::OnCmdMsg(int id)
{
    return m_grid->OnCmdMsg(id) || CView::OnCmdMsg(id);
}

bool CArrayView::OnUpdateCmdUI(frame::CCmdUI& ui)
{
    return m_grid->OnUpdateCmdUI(ui) || CView::OnUpdateCmdUI(ui);
}

CArrayView::~CArrayView()
{
    m_doc.windows().WindowGone(*this);
}

// array() does not check its position, so code that reads the array asks here first.
bool CArrayView::showsArray() const
{
    const int p = arrayPosition();
    return p >= 0 && p < m_doc.windows().operations().count();
}

formula::ARRAYDATA& CArrayView::array() const
{
    return m_doc.windows().operations().array(arrayPosition());
}

std::string CArrayView::numberFormat() const
{
    return std::string(m_doc.windows().settings().numberFormat(program::NumberFormatFor(array().elementType)));
}

void CArrayView::OnInitialUpdate()
{
    SetupGrid();
}

void CArrayView::OnActivateView(bool active)
{
    if (active)
        m_grid->setFocus();
}

// False can also mean that the position stands for no array. When the grid cannot be built, m_view
// holds the new settings all the same, so a caller that wants the earlier ones must hand them in
// again, as the options dialog does.
bool CArrayView::TakeViewData(const ARRAYVIEWDATA& view, bool report)
{
    if (!showsArray())
        return false;
    m_view = view;
    program::NormalizeArrayView(m_view, array());
    return SetupGrid(report);
}

void CArrayView::TakeDefaultFrameSize(QSize size, bool asStored)
{
    m_defaultFrameSize = size;
    if (asStored) {
        m_view.frameWidth = size.width();
        m_view.frameHeight = size.height();
    }
}

void CArrayView::NoteFrameSize(QSize size)
{
    // Sizes set by ResizeFrame are not the user's. If they were noted, a frame fitted to 300
    // pixels would lower the bound from, say, 900 to 300, and AutoSizeFrame could not widen it for
    // a larger slice.
    if (m_resizingFrame)
        return;
    m_view.frameWidth = size.width();
    m_view.frameHeight = size.height();
}

void CArrayView::ResizeFrame(QSize size)
{
    QWidget* frame = parentWidget();
    if (!frame)
        return;
    // A visible widget gets its resizeEvent before resize returns, so the flag is still set when
    // the frame reports the size.
    m_resizingFrame = true;
    frame->resize(size);
    m_resizingFrame = false;
}

// The calls are chained, so the first that fails ends the work and leaves the grid half sized for
// the caller to clear. Going from 10 rows by 1000 columns to 1000 by 10, the columns shrink first
// and the grid passes through 10 by 10; rows first would need 1000 by 1000 cells.
bool CArrayView::SizeGrid(const program::ArraySlice& slice)
{
    const int rows = CappedCount(slice.rowCount());
    const int columns = CappedCount(slice.columnCount());
    // The window, not the grid, tells of a grid it could not build.
    m_grid->ShowsOutOfMemory = false;
    m_grid->SetFixedRowCount(0);
    m_grid->SetFixedColumnCount(0);
    // The smaller count first, so that the grid between the old size and the
    // new one stays small.
    const bool sized = (rows < columns ? m_grid->SetRowCount(rows) && m_grid->SetColumnCount(columns)
                                       : m_grid->SetColumnCount(columns) && m_grid->SetRowCount(rows)) &&
        m_grid->SetFixedRowCount(slice.headerRows()) && m_grid->SetFixedColumnCount(slice.headerColumns());
    m_grid->ShowsOutOfMemory = true;
    return sized;
}

bool CArrayView::SetupGrid(bool report)
{
    if (!showsArray())
        return false;
    const program::ArraySlice slice(m_view, array());
    if (!SizeGrid(slice)) {
        // Half a grid would put cells where other elements stand: none shows.
        m_grid->DeleteAllItems();
        m_grid->Refresh();
        UpdateTitle();
        if (report)
            ShowArrayOutOfMemory(this, tables::ids::OutOfMemoryText);
        return false;
    }

    const QFontMetrics metrics(m_grid->GridFont());
    // The header column fits the largest index it shows.
    const int shownAlongRows = m_view.transpose ? 1 : 0;
    // Row headings run along index 0, or index 1 when transposed. An end of 99 gives 100, so the
    // column fits three digits and 12 pixels; the 64-bit sum cannot overflow. With no index shown
    // the heading is measured as 1.
    const int64_t largest = slice.shown(shownAlongRows) ? int64_t(m_view.end[shownAlongRows]) + 1 : 1;
    const int headerWidth = metrics.horizontalAdvance(QString::number(largest)) + 12;
    const int headerHeight = metrics.height() + 5;
    // The value cells keep the grid's own sizes unless the user set others.
    const tables::GridModel::UniformSizes own;
    const int rowHeight = m_view.rowHeight > 0 ? m_view.rowHeight : own.rowHeight;
    const int columnWidth = m_view.columnWidth > 0 ? m_view.columnWidth : own.columnWidth;
    m_grid->SetUniformSizes(rowHeight, headerHeight, columnWidth, headerWidth);
    m_grid->CellFormat = array().elementType > 1 ? (kCellFormat | kRightAligned) : kCellFormat;
    m_grid->ResetScrollBars();
    m_grid->Refresh();
    UpdateTitle();
    return true;
}

// For changed values: the counts and sizes stay as SetupGrid left them, so a change of the slice
// needs SetupGrid instead. The alignment is taken again because it follows the element type.
void CArrayView::Redraw()
{
    if (!showsArray())
        return;
    m_grid->CellFormat = array().elementType > 1 ? (kCellFormat | kRightAligned) : kCellFormat;
    m_grid->Refresh();
    UpdateTitle();
}

void CArrayView::UpdateTitle()
{
    const std::string title = program::ArraySlice(m_view, array()).Title();
    m_doc.SetTitle(title);
    if (QWidget* frame = parentWidget())
        frame->setWindowTitle(QString::fromStdString(title));
}

void CArrayView::AutoSizeFrame(bool fromNothing)
{
    QWidget* frame = parentWidget();
    if (!frame)
        return;
    // The grid always shows its vertical scroll bar; the margins leave room
    // for both bars as the data table's frame fit does.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QSize margin(tables::ExtraFrameSize(scrollBar, frame->width(), width()),
                       tables::ExtraFrameSize(scrollBar, frame->height(), height()));
    const int columns = m_grid->GetColumnCount();
    // The stored size is the upper bound, and the floor is 200 or the stored size if smaller,
    // which keeps the floor from passing the bound, as clamp requires. With 500 stored, content of
    // 900 gives 500 and 120 gives 200; with 150 stored the result is 150.
    auto wanted = [](int64_t content, int stored) {
        const int cap = stored > 0 ? stored : INT_MAX;
        return static_cast<int>(
            std::clamp<int64_t>(content, std::min(stored > 0 ? stored : kSmallestAutoSize, kSmallestAutoSize), cap));
    };
    const int width = wanted(int64_t(m_grid->GetVirtualWidth()) + columns * 5 / 6 + margin.width(), m_view.frameWidth);
    const int height = wanted(int64_t(m_grid->GetVirtualHeight()) + margin.height(), m_view.frameHeight);
    // Counting the frame as empty makes the result exactly the wanted size, so it can shrink.
    // Otherwise each side only grows: 400 by 300 with 300 by 500 wanted becomes 400 by 500.
    const QSize current = fromNothing ? QSize(0, 0) : frame->size();
    if (current.width() < width || current.height() < height)
        ResizeFrame(QSize(std::max(current.width(), width), std::max(current.height(), height)));
}

const ARRAYVIEWDATA& CArrayView::TakeGridSizes()
{
    if (m_grid->GetColumnCount() > m_grid->GetFixedColumnCount())
        m_view.columnWidth = static_cast<int16_t>(m_grid->GetColumnWidth(m_grid->GetFixedColumnCount()));
    if (m_grid->GetRowCount() > m_grid->GetFixedRowCount())
        m_view.rowHeight = static_cast<int16_t>(m_grid->GetRowHeight(m_grid->GetFixedRowCount()));
    return m_view;
}

void CArrayView::StoreViewData()
{
    TakeGridSizes();
    UserArrays& arrays = m_doc.windows().operations().arrays();
    const int p = arrayPosition();
    if (p < 0 || p >= arrays.count)
        return;
    arrays.views.resize(static_cast<size_t>(arrays.count));
    ARRAYVIEWDATA stored = m_view;
    // The copy is marked with -1, as showEvent restores a placement only from 0 up; m_view itself
    // keeps its counter.
    stored.orderCounter = -1;
    stored.arrayPosition = p;
    arrays.views[static_cast<size_t>(p)] = stored;
}

void CArrayView::ArrayMoved(int position)
{
    m_doc.setShownArray(position);
    m_view.arrayPosition = position;
}

void CArrayView::OnInitializeArray()
{
    m_doc.windows().Initialize(arrayPosition(), this);
}

void CArrayView::OnArrayProperties()
{
    m_doc.windows().RunProperties(arrayPosition(), this);
}

void CArrayView::OnArrayViewOptions()
{
    CArrayViewOptDlg dialog(*this, this);
    dialog.exec();
}

void CArrayView::OnApplyArrayValues()
{
    m_doc.windows().operations().UpdateCurvesUsing(arrayPosition(), false);
}

int CArrayView::OnGridNotify(tables::CGridCtrl2& grid, int code, int row, int col)
{
    if (code != tables::notify::EndLabelEdit || !showsArray())
        return 0;
    // A typed comma is a decimal point.
    const program::ArraySlice slice(m_view, array());
    slice.SetCellText(row, col, grid.GetItemText(row, col), true);
    m_doc.windows().operations().UpdateCurvesUsing(arrayPosition());
    return 0;
}

// Heading cells are written each time, value cells only in the visible columns, so a wide array
// costs no more than what the window shows. With one fixed column and columns 40 to 52 in sight, 0
// and 40 to 52 are written.
void CArrayView::FillRow(int row)
{
    const program::ArraySlice slice(m_view, array());
    const std::string format = numberFormat();
    const int fixedColumns = m_grid->GetFixedColumnCount();
    for (int col = 0; col < fixedColumns; ++col)
        m_grid->SetItemText(row, col, slice.CellText(row, col, format));
    const tables::CCellRange visible = m_grid->GetVisibleNonFixedCellRange();
    const int last = std::min(visible.maxCol, m_grid->GetColumnCount() - 1);
    for (int col = std::max(visible.minCol, fixedColumns); col <= last; ++col)
        m_grid->SetItemText(row, col, slice.CellText(row, col, format));
}

void CArrayView::FillAllRows()
{
    FillRows(m_grid->GetFixedRowCount(), m_grid->GetRowCount() - 1, this);
}

void CArrayView::OnPrint()
{
    FillAllRows();
    m_grid->PrintWithDialog();
}

void CArrayView::OnPrintPreview()
{
    FillAllRows();
    m_grid->PrintPreview();
}

void CArrayView::FillRows(int firstRow, int lastRow, void* data)
{
    auto* view = static_cast<CArrayView*>(data);
    if (!view->showsArray())
        return;
    // The heading rows are filled on each call, since a sideways scroll brings columns into view
    // whose headings were not written before.
    for (int row = 0; row < view->m_grid->GetFixedRowCount(); ++row)
        view->FillRow(row);
    for (int row = firstRow; row <= lastRow; ++row)
        view->FillRow(row);
}

std::string CArrayView::CopyText(int row, int col, void* data)
{
    auto* view = static_cast<CArrayView*>(data);
    if (!view->showsArray())
        return {};
    // Taken from the array, not from the grid, whose cells outside the visible columns may hold no
    // text yet.
    return program::ArraySlice(view->m_view, view->array()).CellText(row, col, view->numberFormat());
}

// Writes the element alone. The formula curves are updated by PasteDone after a paste and by
// OnGridNotify for a typed cell.
void CArrayView::CellEdited(int row, int col, void* data, const char* text)
{
    auto* view = static_cast<CArrayView*>(data);
    if (view->showsArray())
        program::ArraySlice(view->m_view, view->array()).SetCellText(row, col, text, false);
}

void CArrayView::PasteDone(void* data)
{
    auto* view = static_cast<CArrayView*>(data);
    view->m_doc.windows().operations().UpdateCurvesUsing(view->arrayPosition());
}

void CArrayView::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    m_grid->setGeometry(rect());
}

void CArrayView::contextMenuEvent(QContextMenuEvent* event)
{
    program::RegisterArrayStrings();
    program::RegisterProgramStrings();
    QMenu menu(this);
    auto add = [&](int command, const QString& text) {
        QAction* action = menu.addAction(text);
        connect(action, &QAction::triggered, this, [this, command] { OnCmdMsg(command); });
    };
    add(cmd::InitializeArray, ArrayMenuText(cmd::InitializeArray));
    add(cmd::ArrayProperties, ArrayMenuText.shared(program::array_ids::ArrayPropertiesCommand));
    add(cmd::ArrayViewOptions, ArrayMenuText.shared(program::array_ids::ViewOptionsCommand));
    menu.addSeparator();
    add(cmd::ApplyArrayValues, ArrayMenuText(cmd::ApplyArrayValues));
    // While some formula curve waits for its update.
    if (m_doc.windows().anyCurveWaiting()) {
        QAction* update = menu.addAction(ArrayMenuText.shared(program::ids::UpdateCurvesEntry));
        connect(update, &QAction::triggered, this, [this] {
            if (auto* mainFrame = dynamic_cast<frame::CMainFrame*>(window()))
                mainFrame->ExecuteCommand(cmd::UpdateFormulaCurves);
        });
    }
    menu.addSeparator();
    add(cmd::EditCopy, ArrayMenuText(cmd::EditCopy));
    add(cmd::EditPaste, ArrayMenuText(cmd::EditPaste));
    add(cmd::EditSelectAll, ArrayMenuText(cmd::EditSelectAll));
    menu.exec(event->globalPos());
}

CArrayFrame::CArrayFrame(CArrayView* view, CArrayDoc& document)
    : CMDIChildWnd(view, frame::ChildKind::Array)
    , m_view(view)
    , m_doc(document)
{
    setWindowIcon(frame::ArrayWindowIcon());
    frame::ForwardDrawingToolsToActiveGraph(*this, [this] { return dynamic_cast<frame::CMainFrame*>(window()); });
}

void CArrayFrame::showEvent(QShowEvent* event)
{
    CMDIChildWnd::showEvent(event);
    if (m_placed)
        return;
    // Placing happens at the first show only. Until then resizeEvent notes nothing, so sizes from
    // setting up the window do not overwrite the stored one.
    m_placed = true;
    const ARRAYVIEWDATA& view = m_view->viewData();
    if (QMdiArea* area = mdiArea()) {
        const QSize client = area->viewport()->size();
        const ChildWindowSize size = DefaultChildWindowSize(client.width(), client.height());
        m_view->TakeDefaultFrameSize(QSize(size.width, size.height), view.frameWidth <= 0 || view.frameHeight <= 0);
    }
    // Only a counter of 0 or more with a placement of some width sends the frame back to a
    // recorded place. Any other frame starts at 200 by 200 and grows to its content within the
    // stored size.
    if (view.orderCounter >= 0 && view.placement.normalLeft < view.placement.normalRight) {
        placement().Apply(view.placement);
        return;
    }
    m_view->ResizeFrame(QSize(kSmallestAutoSize, kSmallestAutoSize));
    m_view->AutoSizeFrame();
}

void CArrayFrame::resizeEvent(QResizeEvent* event)
{
    CMDIChildWnd::resizeEvent(event);
    // Maximized and minimized sizes are passing states and must not become the bound for later
    // fitting.
    if (m_placed && !isMaximized() && !isMinimized())
        m_view->NoteFrameSize(size());
}

void CArrayFrame::closeEvent(QCloseEvent* event)
{
    m_view->StoreViewData();
    CMDIChildWnd::closeEvent(event);
}

void CArrayFrame::StoreWindowState()
{
    m_view->StoreViewData();
}

// Placement and frame size go into a copy, so capturing a project leaves the view's own frame
// bound as it is; only the cell sizes are refreshed in the view.
void CArrayFrame::CaptureRecord(ProjectImage& image, int32_t order)
{
    m_view->TakeGridSizes();
    ARRAYVIEWDATA view = m_view->viewData();
    view.placement = placement().Capture();
    view.frameWidth = width();
    view.frameHeight = height();
    AddArrayWindowRecord(image, m_view->arrayPosition(), view, order);
}

// StoreViewData writes -1 as the counter, so a window opened later for this array is fitted to its
// content instead of going to the restored place.
void CArrayFrame::FinishRestore()
{
    // The window stands: its view data stand for no window to be made any more.
    m_view->StoreViewData();
}
