#include "tables/ui/DataTableWindow.h"

#include "core/AppSettings.h"
#include "core/ProjectState.h"
#include "core/project/ProjectWindowRecords.h"
#include "frame/CommandIds.h"
#include "frame/MenuLayout.h"
#include "frame/ui/CommandIcons.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/MdiPlacement.h"
#include "frame/ui/TextById.h"
#include "graph/GraphCommands.h"
#include "graph/PointDialogPort.h"
#include "graph/ui/GraphView.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"
#include "tables/DataTableCells.h"
#include "tables/DataTableFrameFit.h"
#include "tables/DataTableStrings.h"
#include "tables/GridTypes.h"
#include "tables/ui/DataTables.h"
#include "tables/ui/GraphTableSource.h"
#include "tables/ui/GridCtrl3.h"

#include <QContextMenuEvent>
#include <QMdiArea>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <mutex>

namespace tables {

namespace {

constexpr int kGridId = 100;
constexpr int kMaxFormulas = 2000;
// The header row of the dataset names, which wrap.
constexpr int kNameRow = 2;
// FitCellsToText's range: the fixed rows.
constexpr int kFixedRowsOnly = 1;

} // namespace

CWksView::CWksView(CWksDoc& document, CGraphView& graph, DataTableParts parts, std::optional<WKSDATA> restored)
    : CView(document)
    , m_graph(&graph)
    , m_lock(graph.modelData().dataLock())
    , m_parts(parts)
    , m_restored(restored)
{
    RegisterDataTableStrings();
    if (m_restored) {
        m_userWidth = m_restored->viewState[0];
        m_userHeight = m_restored->viewState[1];
        m_allData = m_restored->viewState[2] != 0;
    }
    {
        std::lock_guard guard(m_lock);
        m_parts.tables.Add(&m_feed);
    }
    m_graph->tableLink().Attach(*this);
    OnCommand(
        cmd::ShowAllData, [this] { ShowAllData(); }, [this](frame::CCmdUI& ui) { ui.SetCheck(m_allData); });
    OnCommand(
        cmd::ShowPlottedData, [this] { ShowPlottedDataOnly(); },
        [this](frame::CCmdUI& ui) { ui.SetCheck(!m_allData); });
    OnCommand(cmd::FitTable, [this] { OnFitTable(); });
    OnCommand(cmd::ActivateGraphWindow, [this] {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(m_graph ? m_graph->parentWidget() : nullptr)) {
            if (frame->isMinimized())
                frame->showNormal();
            if (QMdiArea* area = frame->mdiArea())
                area->setActiveSubWindow(frame);
        }
    });
    OnCommand(cmd::EditCopy, [this] {
        if (m_grid)
            m_grid->OnEditCopy();
    });
    OnCommand(cmd::FilePrint, [this] { OnPrint(); });
    OnCommand(cmd::FilePrintPreview, [this] { OnPrintPreview(); });
}

CWksView::~CWksView()
{
    {
        std::lock_guard guard(m_lock);
        m_parts.tables.Remove(&m_feed);
        m_feed.Stop();
    }
    if (m_graph)
        m_graph->tableLink().Detach(*this);
}

void CWksView::OnInitialUpdate()
{
    UpdateTitle();
    ScheduleRefill();
}

void CWksView::UpdateTitle()
{
    if (!m_graph)
        return;
    const std::string title = platform::loadString(tableString::TitlePrefix) +
        platform::formatText("%d: ", {m_graph->windowNumber() + 1}) + m_graph->title() +
        platform::loadString(tableString::TitleSuffix);
    if (frame::CDocument* document = GetDocument())
        document->SetTitle(title);
    if (QWidget* frame = parentWidget())
        frame->setWindowTitle(QString::fromStdString(title));
}

void CWksView::ActivateTable()
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (frame->isMinimized())
            frame->showNormal();
        if (QMdiArea* area = frame->mdiArea())
            area->setActiveSubWindow(frame);
    }
}

bool CWksView::IsActiveView() const
{
    const auto* frame = qobject_cast<const QMdiSubWindow*>(parentWidget());
    const QMdiArea* area = frame ? frame->mdiArea() : nullptr;
    return area && area->activeSubWindow() == frame;
}

bool CWksView::ShowsAllData() const
{
    const auto* frame = qobject_cast<const QMdiSubWindow*>(parentWidget());
    return m_allData && frame && !frame->isMinimized();
}

void CWksView::SetUserSize(int width, int height)
{
    m_userWidth = width;
    m_userHeight = height;
}

void CWksView::GraphClosing()
{
    // The table goes with its graph; nothing reads the graph any more.
    {
        std::lock_guard guard(m_lock);
        m_parts.tables.Remove(&m_feed);
        m_feed.Stop();
    }
    // The graph is going: nothing reads it any more.
    m_graph = nullptr;
    m_refillPending = false;
    if (QWidget* frame = parentWidget())
        frame->close();
}

void CWksView::OnActivateView(bool active)
{
    if (!m_graph || m_graph->parts().project.projectClosing())
        return;
    PointDialogGraph& graph = m_graph->pointLink().subject();
    if (!active) {
        m_graph->tableLink().SetActive(false);
        graph.HidePointMarker();
        graph.ClearLegendSelection();
        return;
    }
    m_graph->UpdateFrameTitle();
    setFocus();
    if (m_grid)
        m_grid->setFocus();
    m_graph->tableLink().SetActive(true);
    if (m_allData) {
        // No point of the graph follows the cells of all stored data.
        if (PointDialogPort* dialog = pointDialog())
            dialog->HideFor(graph);
        return;
    }
    FollowSelectedCell();
}

void CWksView::FollowSelectedCell()
{
    if (!m_grid)
        return;
    const CCellID first = m_grid->GetSelectedCellRange().TopLeft();
    if (!IsDataCellOrHide(first.row, first.col))
        return;
    const CCellID focus = m_grid->GetFocusCell();
    const CCellID cell = IsDataCell(m_columns, focus.row, focus.col) ? focus : first;
    const auto* frame = qobject_cast<const QMdiSubWindow*>(parentWidget());
    if (!frame || !frame->isMinimized())
        m_grid->EnsureVisible(cell.row, cell.col);
    SelectPointFromCell(cell.row, cell.col);
}

frame::CCmdTarget* CWksView::graphFrame() const
{
    return m_graph ? dynamic_cast<frame::CCmdTarget*>(m_graph->parentWidget()) : nullptr;
}

bool CWksView::OnCmdMsg(int id)
{
    // The grid's own commands, the table's, then the graph's and its
    // window's (the choice of the graph's functions).
    if ((m_grid && m_grid->OnCmdMsg(id)) || CView::OnCmdMsg(id) || (m_graph && m_graph->OnCmdMsg(id)))
        return true;
    frame::CCmdTarget* frame = graphFrame();
    return frame && frame->OnCmdMsg(id);
}

bool CWksView::OnUpdateCmdUI(frame::CCmdUI& ui)
{
    if ((m_grid && m_grid->OnUpdateCmdUI(ui)) || CView::OnUpdateCmdUI(ui) || (m_graph && m_graph->OnUpdateCmdUI(ui)))
        return true;
    frame::CCmdTarget* frame = graphFrame();
    return frame && frame->OnUpdateCmdUI(ui);
}

void CWksView::OnInitGraphOptionsMenu(QMenu& popup)
{
    if (!m_graph)
        return;
    popup.clear();
    for (frame::MenuEntry entry :
         frame::GraphOptionsPopup(frame::ChildKind::DataTable, m_graph->isTimeGraph(), false)) {
        if (entry.id == cmd::ShowAllData && m_allData)
            entry.id = cmd::ShowPlottedData;
        if (entry.id == 0)
            popup.addSeparator();
        else
            popup.addAction(m_graph->parts().frame.action(entry.id));
    }
}

void CWksView::ScheduleRefill()
{
    m_refillPending = true;
    // A table not seen keeps no selection for the rows it shows later.
    if (m_grid && !drawn())
        m_grid->ResetSelectedRange();
    {
        std::lock_guard guard(m_lock);
        m_feed.Stop();
    }
    PostRefill();
}

void CWksView::PostRefill()
{
    if (m_refillScheduled || !drawn())
        return;
    m_refillScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_refillScheduled = false;
        RefillNow();
    });
}

void CWksView::RefillTable(int fitMode)
{
    m_outOfMemory = false;
    if (fitMode != 0)
        m_fitMode = m_fitMode > 0 ? m_fitMode : fitMode;
    ScheduleRefill();
}

void CWksView::StrokesRebuilt()
{
    if (!m_allData && !m_refilling)
        ScheduleRefill();
}

void CWksView::ScrollToCurves(CurveRef first, CurveRef last)
{
    // A table that cannot be seen refills once it can, without scrolling.
    if (drawn())
        m_scrollTarget = ColumnsTarget{DatasetRef{static_cast<int32_t>(first.kind), first.index},
                                       DatasetRef{static_cast<int32_t>(last.kind), last.index}};
    ScheduleRefill();
}

void CWksView::SelectCurveColumns(CurveRef curve)
{
    ScrollToCurves(curve, curve);
    if (m_scrollTarget && drawn())
        m_scrollTarget->select = true;
}

void CWksView::ScrollToChangedColumns()
{
    // A refill still to come lays the columns out anew: its fill scrolls.
    if (!m_scrollTarget || !m_grid || m_refillPending)
        return;
    const ColumnsTarget target = *std::exchange(m_scrollTarget, std::nullopt);
    const ColumnsToShow columns = m_columns.ColumnsOfChange(target.first, target.last);
    if (columns.first > 0)
        m_grid->EnsureVisible(kHeaderRows, columns.first);
    if (columns.last > 0)
        m_grid->EnsureVisible(kHeaderRows, columns.last);
    if (target.select && columns.first > 0 && columns.last > 0)
        SelectColumns(columns.first, columns.last);
}

void CWksView::SelectColumns(int32_t first, int32_t second)
{
    const int lastRow = m_grid->GetRowCount() - 1;
    if (lastRow < kHeaderRows)
        return;
    m_grid->SetSelectedRange(kHeaderRows, first, lastRow, first);
    for (int row = kHeaderRows; second != first && row <= lastRow; ++row)
        m_grid->SetCellSelected(row, second, true);
    m_grid->Refresh();
}

void CWksView::showEvent(QShowEvent* event)
{
    CView::showEvent(event);
    if (m_refillPending)
        PostRefill();
}

bool CWksView::drawn() const
{
    return frame::ViewCanBeSeen(*this);
}

void CWksView::FrameStateChanging(bool changing)
{
    m_frameStateChanging = changing;
}

void CWksView::FrameShownNormal()
{
    // What waited while the table could not be seen is done now.
    if (m_refillPending)
        PostRefill();
    else if (m_fitPending)
        QTimer::singleShot(0, this, [this] { FitFrameToTable(); });
}

void CWksView::RefillNow()
{
    if (!m_refillPending || !m_graph)
        return;
    // The plotted points are those of current strokes: outdated ones are
    // built first (which asks for no second refill).
    if (!m_allData) {
        m_refilling = true;
        m_graph->pointLink().subject().strokes();
        m_refilling = false;
    }
    {
        std::lock_guard guard(m_lock);
        Rebuild();
        FollowRun();
    }
    m_refillPending = false;
    if (m_grid) {
        WidenEmptyColumns();
        if (m_fitMode != 0)
            m_grid->SetRowHeightsFromFont();
        FitHeaderRows();
        m_grid->Refresh();
    }
    FitFrameToTable();
}

void CWksView::Rebuild()
{
    m_facts = GraphTableFacts(*m_graph, m_parts.settings);
    const int32_t rows = BuildTableColumns(m_columns, m_facts, GraphTableValues(*m_graph), m_allData);
    if (m_columns.columnCount() < 2) {
        delete std::exchange(m_grid, nullptr);
        return;
    }
    if (!m_grid)
        CreateGrid();
    // Other columns move every cell, and the selection goes; the same columns
    // keep the cells the user works in, so keys go on from an edited cell.
    if (m_grid->GetColumnCount() != m_columns.columnCount())
        m_grid->ResetSelectedRange();
    // Without the memory for the grid (the grid shows the message) the table
    // keeps its size: no column shows more than fits, and it stops following
    // a run.
    if (!m_grid->SetColumnCount(m_columns.columnCount())) {
        m_columns = DataTableColumns();
        m_grid->SetRowCount(kHeaderRows);
        StopAfterOutOfMemory();
        return;
    }
    if (!m_grid->SetRowCount(rows)) {
        m_columns.KeepWithin(m_grid->GetRowCount());
        StopAfterOutOfMemory();
    }
    m_grid->SetFixedRowCount(kHeaderRows);
    m_grid->SetFixedColumnCount(1);
    SetMinTextWidth();
    m_doubleFormat.assign(static_cast<size_t>(m_columns.columnCount()), true);
    std::vector<unsigned>& readOnly = m_grid->ReadOnlyColumns();
    readOnly.assign(static_cast<size_t>(m_columns.columnCount()), 0);
    const int savedFit = m_grid->AutoFitMode;
    m_grid->AutoFitMode = 0;
    for (int row = 0; row < kHeaderRows; ++row)
        m_grid->SetItemText(row, 0, std::string());
    for (int32_t c = 1; c < m_columns.columnCount(); ++c) {
        const ColumnHeader header = m_columns.Header(m_facts, c);
        m_grid->SetItemText(0, c, platform::formatText("%d", {c}));
        m_grid->SetItemText(1, c, header.identifier);
        m_grid->SetItemText(kNameRow, c, header.name);
        m_doubleFormat[static_cast<size_t>(c)] = header.doubleFormat;
        readOnly[static_cast<size_t>(c)] = header.readOnly ? 1 : 0;
    }
    m_grid->AutoFitMode = savedFit == 0 ? -1 : savedFit;
    m_nameRowFit.clear();
    // The next fill fits the header rows and widens the columns to their
    // texts; the first one also narrows them.
    if (m_fitMode == 0)
        m_fitMode = m_firstFit ? 1 : -1;
}

void CWksView::SetMinTextWidth()
{
    // An empty cell measures as wide as the number 1 when columns are fitted.
    if (m_grid->GetRowCount() > kHeaderRows && m_grid->GetColumnCount() > 1)
        m_grid->MinTextWidth = m_grid->GetTextExtent(kHeaderRows, 1, QStringLiteral("1"), 0).width() -
            2 * m_grid->Style(CGridCtrl2::NormalCell).marginX;
}

void CWksView::WidenEmptyColumns()
{
    // An empty column, and a formula column that cannot be computed, keeps
    // the width of a number: "1" is written with widening on and taken
    // away again, in a row added for the moment when the table has none.
    const int32_t rows = m_grid->GetRowCount();
    if (rows == kHeaderRows && !m_grid->SetRowCount(kHeaderRows + 1))
        return;
    SetMinTextWidth();
    const int savedFit = m_grid->AutoFitMode;
    m_grid->AutoFitMode = -1;
    for (int32_t c = 1; c < m_columns.columnCount(); ++c) {
        if (!m_columns.ShowsNoNumbers(m_facts, c, m_allData))
            continue;
        std::string one;
        WithCells([&](const DataTableCells& cells) { one = cells.PrintShown(c, 1.0); });
        m_grid->SetItemText(kHeaderRows, c, one);
        m_grid->SetItemText(kHeaderRows, c, std::string());
    }
    m_grid->AutoFitMode = savedFit;
    if (rows == kHeaderRows)
        m_grid->SetRowCount(kHeaderRows);
}

void CWksView::CreateGrid()
{
    m_grid = new CGridCtrl3(false);
    m_grid->SetOwner(this);
    m_grid->RowsFillCallback = &CWksView::FillRowsCallback;
    m_grid->FixedColumnsFillCallback = &CWksView::FillRowNumbersCallback;
    m_grid->CopyTextCallback = &CWksView::CopyTextCallback;
    m_grid->PasteDoneCallback = &CWksView::PasteDoneCallback;
    m_grid->OwnerBusyFlag = &m_ownerBusy;
    m_grid->CallbackData = this;
    m_grid->NoClearing = true;
    m_grid->AutoSizeStyle = 2;
    m_grid->Create(rect(), this, kGridId);
    // The header rows are made before any data row, each a text line high
    // until the first fill fits them.
    m_grid->SetRowCount(kHeaderRows + 1);
    m_grid->SetFixedRowCount(kHeaderRows);
    m_grid->SetFixedColumnCount(1);
    for (int row = 0; row < kHeaderRows; ++row)
        m_grid->SetRowHeight(row, 1);
    m_grid->show();
}

void CWksView::FollowRun()
{
    const bool follows = m_allData && m_facts.timeGraph && m_grid && m_columns.hasModelTimeColumn() && !m_outOfMemory;
    if (!follows) {
        m_feed.Stop();
        return;
    }
    std::vector<int32_t> functionColumns;
    for (int32_t p = 0; p < static_cast<int32_t>(m_facts.modelFunctions.size()); ++p) {
        const auto f = static_cast<size_t>(m_facts.modelFunctions[static_cast<size_t>(p)].number);
        if (functionColumns.size() <= f)
            functionColumns.resize(f + 1, 0);
        functionColumns[f] = m_columns.valueColumn(kModelFunction, p);
    }
    m_feed.Follow(m_columns.xSetColumn(0), std::move(functionColumns), m_columns.columnCount());
}

bool CWksView::MoveArrivedRows()
{
    if (!m_grid || m_refillPending || !m_graph)
        return true;
    std::vector<int32_t> arrivals;
    {
        std::unique_lock guard(m_lock, std::try_to_lock);
        if (!guard.owns_lock())
            return false;
        if (!m_feed.hasArrivals())
            return true;
        arrivals = m_feed.Take();
    }
    // One row-count change for all that arrived; rows no column reaches any
    // more go with it. Without the memory for them the table keeps its size
    // and its columns, and stops following the run.
    const int32_t rows = RowsAfterArrivals(m_columns, arrivals);
    if (!m_grid->SetRowCount(rows)) {
        StopAfterOutOfMemory();
        return true;
    }
    MoveArrivals(m_columns, arrivals);
    m_grid->Refresh();
    FitFrameToTable();
    return true;
}

void CWksView::StopAfterOutOfMemory()
{
    m_outOfMemory = true;
    std::lock_guard guard(m_lock);
    m_feed.Stop();
}

void CWksView::ModelDataTaken(const frame::ModelDataTakeOver& update)
{
    // After rows could not grow the table stays as it is until asked to
    // refill: a run would otherwise repeat the message at every tick.
    if (m_outOfMemory)
        return;
    if (update.dataChanged || update.first < 0 || !m_allData || !m_facts.timeGraph) {
        RefillTable(-1);
        return;
    }
    if (!m_feed.following()) {
        RefillTable(-1);
        return;
    }
    MoveArrivedRows();
}

std::string CWksView::DataCellText(int row, int col) const
{
    std::string text;
    WithCells([&](const DataTableCells& cells) { text = cells.Text(row, col); });
    return text;
}

void CWksView::WithCells(const std::function<void(const DataTableCells&)>& use) const
{
    const GraphTableValues values(*m_graph);
    const DataTableNumbers numbers(m_parts.settings.numberFormat(0), m_parts.settings.numberFormat(1),
                                   GraphXMultiplier(*m_graph), GraphYMultiplier(*m_graph));
    use(DataTableCells(m_columns, m_doubleFormat, values, numbers, m_allData));
}

void CWksView::FillRowsCallback(int firstRow, int lastRow, void* data)
{
    static_cast<CWksView*>(data)->FillRows(firstRow, lastRow);
}

void CWksView::FillRows(int firstRow, int lastRow)
{
    // A paint never waits for a running simulation: while it holds the
    // lock the cells keep their texts.
    // A table seen again after a refill was asked for refills first.
    if (m_refillPending && m_graph)
        PostRefill();
    std::unique_lock guard(m_lock, std::try_to_lock);
    if (!guard.owns_lock() || !m_grid || m_refillPending || !m_graph)
        return;
    const CCellRange visible = m_grid->GetVisibleNonFixedCellRange();
    const int lastColumn = std::min(visible.maxCol, m_columns.columnCount() - 1);
    WithCells([&](const DataTableCells& cells) {
        for (int row = firstRow; row <= lastRow; ++row)
            for (int col = std::max(visible.minCol, 1); col <= lastColumn; ++col)
                m_grid->SetItemText(row, col, cells.Text(row, col));
    });
    guard.unlock();
    if (m_fitMode == 0) {
        // The names wrap within the columns as they are now: a column made
        // wider or narrower by hand takes its name on fewer or more lines.
        if (NameRowOutdated() && FitNameRow()) {
            m_grid->ResetScrollBars();
            m_grid->Refresh();
        }
        return;
    }
    const bool narrow = m_fitMode > 0;
    m_fitMode = 0;
    if (lastRow >= firstRow)
        m_grid->FitColumnsToRows(firstRow, lastRow, narrow);
    else
        m_grid->FitCellsToText(kFixedRowsOnly, narrow);
    FitHeaderRows();
    QTimer::singleShot(0, this, [this] {
        FitFrameToTable();
        ScrollToChangedColumns();
    });
}

void CWksView::FitHeaderRows()
{
    // Column numbers and identifiers widen their columns.
    m_grid->FitColumnsToRowText(0, false, 1, 0);
    m_grid->FitColumnsToRowText(1, false, 1, 0);
    FitNameRow();
    m_grid->ResetScrollBars();
}

bool CWksView::FitNameRow()
{
    // Names wrap within their columns, up to four and a half lines; only a
    // word wider than its column widens it.
    const int before = m_grid->GetRowHeight(kNameRow);
    const int lineHeight = QFontMetrics(m_grid->GridFont()).height();
    const int fitted = m_grid->FitColumnsToRowText(
        kNameRow, false, -1, m_grid->Style(CGridCtrl2::FixedRowCell).marginY + 9 * lineHeight / 2);
    m_nameRowFit.assign(1, m_grid->GetRowHeight(kNameRow));
    for (int col = 0; col < m_grid->GetColumnCount(); ++col)
        m_nameRowFit.push_back(m_grid->GetColumnWidth(col));
    return fitted == 2 || m_grid->GetRowHeight(kNameRow) != before;
}

bool CWksView::NameRowOutdated() const
{
    // Measuring the names costs tens of microseconds a column: a paint
    // measures them again only when a size they were fitted to changed.
    if (m_nameRowFit.size() != static_cast<size_t>(m_grid->GetColumnCount()) + 1 ||
        m_nameRowFit[0] != m_grid->GetRowHeight(kNameRow))
        return true;
    for (int col = 0; col < m_grid->GetColumnCount(); ++col)
        if (m_nameRowFit[static_cast<size_t>(col) + 1] != m_grid->GetColumnWidth(col))
            return true;
    return false;
}

void CWksView::FillRowNumbersCallback(int firstRow, int lastRow, void* data)
{
    auto* view = static_cast<CWksView*>(data);
    CGridCtrl3* grid = view->m_grid;
    if (!grid)
        return;
    view->FitWaitingFrame();
    const int saved = grid->AutoFitMode;
    grid->AutoFitMode = view->m_fitMode != 0 ? -1 : 0;
    if (view->m_fitMode != 0 && grid->GetRowCount() > kHeaderRows)
        grid->SetItemText(grid->GetRowCount() - 1, 0, platform::formatText("%d", {grid->GetRowCount() - 3}));
    for (int row = firstRow; row <= lastRow; ++row)
        grid->SetItemText(row, 0, platform::formatText("%d", {row - 2}));
    grid->AutoFitMode = saved;
}

std::string CWksView::CopyTextCallback(int row, int col, void* data)
{
    auto* view = static_cast<CWksView*>(data);
    if (!view->m_graph)
        return {};
    if (row < kHeaderRows || col < 1)
        return view->m_grid ? view->m_grid->GetItemText(row, col) : std::string();
    // Copy reads the data for rows never painted, so it waits for the lock.
    std::lock_guard guard(view->m_lock);
    return view->DataCellText(row, col);
}

void CWksView::ShowAllData()
{
    SwitchMode(true);
}

void CWksView::ShowPlottedDataOnly()
{
    SwitchMode(false);
    // The plotted points are those of the graph's current strokes: an
    // outdated graph draws anew first, and its new strokes refill the table.
    if (m_graph)
        m_graph->update();
}

void CWksView::SwitchMode(bool allData)
{
    // While a cell is edited the command only ends the edit.
    if (m_grid && m_grid->IsEditing()) {
        setFocus();
        return;
    }
    if (allData && m_graph) {
        // All stored data: no point of the graph follows the table's cells.
        if (PointDialogPort* dialog = pointDialog())
            dialog->HideFor(m_graph->pointLink().subject());
        m_graph->pointLink().subject().HidePointMarker();
        m_graph->pointLink().subject().ClearLegendSelection();
    }
    m_allData = allData;
    m_fitMode = 1;
    m_outOfMemory = false;
    // The rows of the other mode are other points.
    if (m_grid)
        m_grid->ResetSelectedRange();
    ScheduleRefill();
}

void CWksView::FillAllRows()
{
    if (!m_graph)
        return;
    // Printing reads the cells' own texts: every row gets them first.
    std::lock_guard guard(m_lock);
    WithCells([&](const DataTableCells& cells) {
        for (int row = kHeaderRows; row < m_grid->GetRowCount(); ++row) {
            m_grid->SetItemText(row, 0, platform::formatText("%d", {row - 2}));
            for (int col = 1; col < m_columns.columnCount(); ++col)
                m_grid->SetItemText(row, col, cells.Text(row, col));
        }
    });
}

void CWksView::OnPrint()
{
    if (!m_grid)
        return;
    FillAllRows();
    m_grid->PrintWithDialog();
}

void CWksView::OnPrintPreview()
{
    if (!m_grid)
        return;
    FillAllRows();
    m_grid->PrintPreview();
}

void CWksView::OnFitTable()
{
    if (!m_grid || m_columns.columnCount() < 2)
        return;
    m_grid->SetRowHeightsFromFont();
    if (m_grid->GetRowCount() > kHeaderRows) {
        m_grid->SetColumnWidth(0, 0);
        const int saved = m_grid->AutoFitMode;
        m_grid->AutoFitMode = -1;
        m_grid->SetItemText(m_grid->GetRowCount() - 1, 0, platform::formatText("%d", {m_grid->GetRowCount() - 3}));
        m_grid->AutoFitMode = saved;
    }
    m_fitMode = 1;
    m_grid->Refresh();
    FitFrameToTable();
}

void CWksView::FitWaitingFrame()
{
    if (!m_fitPending || m_waitingFitQueued)
        return;
    m_waitingFitQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_waitingFitQueued = false;
        if (m_fitPending)
            FitFrameToTable();
    });
}

void CWksView::FitFrameToTable()
{
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!frame)
        return;
    // A maximised frame is never resized; the fit waits until the frame is
    // shown normal again.
    m_fitPending = frame->isMaximized() || !drawn();
    if (m_fitPending)
        return;
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    FrameFitInput in;
    in.hasGrid = m_grid != nullptr;
    if (m_grid) {
        in.virtualWidth = m_grid->GetVirtualWidth();
        in.virtualHeight = m_grid->GetVirtualHeight();
        in.columns = m_grid->GetColumnCount();
    }
    in.extraWidth = ExtraFrameSize(scrollBar, frame->width(), width());
    in.extraHeight = ExtraFrameSize(scrollBar, frame->height(), height());
    in.userWidth = m_userWidth;
    in.userHeight = m_userHeight;
    in.frameWidth = frame->width();
    in.frameHeight = frame->height();
    in.firstFit = std::exchange(m_firstFit, false);
    const FrameFitResult fit = FitFrame(in);
    if (!fit.grow)
        return;
    m_placing = true;
    frame->resize(fit.width, fit.height);
    m_placing = false;
    if (m_grid)
        m_grid->ResetScrollBars();
}

void CWksView::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    if (m_grid)
        m_grid->setGeometry(rect());
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    // The user's size caps every later fit.
    if (frame && !m_placing && !m_frameStateChanging && !m_firstFit && !frame->isMaximized() && !frame->isMinimized()) {
        m_userWidth = frame->width();
        m_userHeight = frame->height();
    }
}

int CWksView::OnGridNotify(CGridCtrl2&, int code, int row, int col)
{
    switch (code) {
    case notify::BeginLabelEdit: return OnBeginCellEdit(row, col);
    case notify::EndLabelEdit: return OnEndCellEdit(row, col);
    case notify::ItemChanging: OnSelectionMoved(row, col, true); return 0;
    case notify::ItemChanged: OnSelectionMoved(row, col, false); return 0;
    default: return 0;
    }
}

void CWksView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_graph)
        return;
    QMenu menu(this);
    auto add = [&](uint32_t text, int command) {
        QAction* action = menu.addAction(frame::TextById(text));
        connect(action, &QAction::triggered, this, [this, command] { OnCmdMsg(command); });
    };
    // What the clipboard can give the graph comes first.
    if (m_graph->parts().frame.AppendPasteMenuItems(&menu))
        menu.addSeparator();
    add(tableString::ActivateGraph, cmd::ActivateGraphWindow);
    if (m_allData)
        add(tableString::ShowPlottedData, cmd::ShowPlottedData);
    else
        add(tableString::ShowAllData, cmd::ShowAllData);
    add(tableString::FitTable, cmd::FitTable);
    menu.addSeparator();
    add(tableString::CreateFreeCurves, graphCmd::CreateFreeCurves);
    add(tableString::CreateLinkedFreeCurves, graphCmd::CreateLinkedFreeCurves);
    if (m_graph->curves().formulaCount() < kMaxFormulas)
        add(tableString::CreateFormula, graphCmd::CreateFormula);
    if (m_graph->isTimeGraph()) {
        add(tableString::SelectFt, graphCmd::SelectFunctions);
        add(tableString::SelectFxConstT, graphCmd::SelectFixedXFunctions);
    } else {
        add(tableString::SelectFxtConst, graphCmd::SelectFunctions);
    }
    menu.addSeparator();
    add(tableString::FreeCurves, graphCmd::FreeCurvesList);
    add(tableString::Formulas, graphCmd::FormulasList);
    add(tableString::XDatasets, graphCmd::XDatasets);
    menu.addSeparator();
    add(tableString::AxisLimits, graphCmd::AxisAndSliderLimits);
    add(tableString::RescaleBoth, graphCmd::RescaleBoth);
    menu.addSeparator();
    add(tableString::Copy, command::Copy);
    add(tableString::Paste, command::Paste);
    add(tableString::SelectAll, cmd::EditSelectAll);
    menu.exec(event->globalPos());
}

CWksFrame::CWksFrame(CWksView* view)
    : CMDIChildWnd(view, frame::ChildKind::DataTable)
    , m_view(view)
{
    setWindowIcon(frame::DataTableWindowIcon());
}

void CWksFrame::changeEvent(QEvent* event)
{
    if (event->type() != QEvent::WindowStateChange) {
        CMDIChildWnd::changeEvent(event);
        return;
    }
    // Maximising, minimising and restoring move the frame through sizes
    // that are not the user's.
    m_view->FrameStateChanging(true);
    CMDIChildWnd::changeEvent(event);
    m_view->FrameStateChanging(false);
    if (!isMaximized() && !isMinimized()) {
        // The frame takes back its normal geometry after this event.
        if (m_placeWhenNormal)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_placeWhenNormal && !isMaximized() && !isMinimized())
                        PlaceNewTable();
                },
                Qt::QueuedConnection);
        m_view->FrameShownNormal();
    }
}

void CWksFrame::showEvent(QShowEvent* event)
{
    CMDIChildWnd::showEvent(event);
    if (m_placed)
        return;
    const std::optional<WKSDATA>& record = m_view->restoredRecord();
    if (record && record->placement.normalLeft < record->placement.normalRight) {
        m_placed = true;
        placement().Apply(record->placement);
        if (m_view->userWidth() <= 0 || m_view->userHeight() <= 0)
            m_view->SetUserSize(width(), height());
        return;
    }
    // A table opened beside a maximised window opens maximised; it takes
    // its first size once it is shown normal.
    if (isMaximized() || isMinimized())
        m_placeWhenNormal = true;
    else
        PlaceNewTable();
}

void CWksFrame::PlaceNewTable()
{
    // A new table starts at most 400 x 200 pixels; fitting grows it up to
    // the size the area gave it.
    m_placed = true;
    m_placeWhenNormal = false;
    m_view->SetUserSize(width(), height());
    resize(std::min(width(), kFirstTableWidth), std::min(height(), kFirstTableHeight));
}

WKSDATA CWksFrame::Record(int32_t order) const
{
    WKSDATA record;
    record.orderCounter = order;
    record.viewState[0] = m_view->userWidth();
    record.viewState[1] = m_view->userHeight();
    record.viewState[2] = m_view->allData() ? 1 : 0;
    record.placement = placement().Capture();
    return record;
}

void CWksFrame::CaptureRecord(ProjectImage& image, int32_t order)
{
    if (!m_view->graphAlive())
        return;
    AddDataTableRecord(image, m_view->graph().windowNumber(), Record(order));
    m_view->graph().tableLink().StoreRecord(Record(order));
}

} // namespace tables

namespace tables {

std::unique_ptr<frame::CDocTemplate> MakeDataTableTemplate(int resourceId)
{
    return std::make_unique<frame::CDocTemplate>(
        resourceId, frame::ChildKind::DataTable, "Table", [] { return std::make_unique<CWksDoc>(); },
        [](frame::CDocument&) -> frame::CView* { return nullptr; },
        [](frame::CView* view) -> frame::CMDIChildWnd* { return new CWksFrame(static_cast<CWksView*>(view)); });
}

CWksView* OpenDataTable(frame::CDocTemplate& docTemplate, QMdiArea& area, CGraphView& graph, DataTableParts parts,
                        std::optional<WKSDATA> restored)
{
    frame::CDocument* document = docTemplate.OpenNewDocument(area, [&](frame::CDocument& made) -> frame::CView* {
        return new CWksView(static_cast<CWksDoc&>(made), graph, parts, restored);
    });
    return document && !document->GetViews().empty() ? static_cast<CWksView*>(document->GetViews().front()) : nullptr;
}

} // namespace tables
