// Editing a data table and following its selection: every typed or pasted
// value goes through the point dialog's table mode, which reads the cell's
// text and stores it; the table reports what the dialog rejected, keeps
// pasted X values until the paste ends to check their order, and, as a table
// of the plotted points, moves the graph's current point with the selected
// cell.
#include "core/AppSettings.h"
#include "core/ModelHost.h"
#include "frame/MessageBoxes.h"
#include "graph/GraphViewState.h"
#include "graph/PointDialogPort.h"
#include "graph/ui/GraphView.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "tables/CellEditRules.h"
#include "tables/DataTableCells.h"
#include "tables/ui/DataTableWindow.h"
#include "tables/ui/GraphTableSource.h"
#include "tables/ui/GridCtrl3.h"

#include <cmath>
#include <limits>
#include <mutex>

namespace tables {

namespace {

constexpr int kRefuse = -1;
constexpr int kKeep = 0;
constexpr int kTextSet = 1;
constexpr int kPlusInfinity = -11;
constexpr int kMinusInfinity = -21;

} // namespace

PointDialogPort* CWksView::pointDialog() const
{
    return m_graph && m_graph->parts().pointDialog ? m_graph->parts().pointDialog() : nullptr;
}

bool CWksView::pasting() const
{
    return m_grid && m_grid->CallbackCounter != 0;
}

std::string CWksView::CellText(int32_t row, int32_t column) const
{
    return m_grid ? m_grid->GetItemText(row, column) : std::string();
}

bool CWksView::GetTableCell(int32_t item, int32_t dataIndex, int32_t& row, int32_t& xColumn, int32_t& yColumn) const
{
    if (!m_graph || item < 0)
        return false;
    std::lock_guard guard(m_lock);
    const GraphTableValues values(*m_graph);
    for (int32_t c = 1; c < m_columns.columnCount(); ++c) {
        const DatasetId& id = m_columns.id(c);
        if (id.isX() || id.curve != item)
            continue;
        const int32_t place = m_allData ? dataIndex : values.PlottedIndexOf(id.curve, dataIndex);
        if (place < 0)
            return false;
        row = place + id.first + kHeaderRows;
        xColumn = m_columns.xColumnOf(c);
        yColumn = c;
        return m_columns.Covers(c, row);
    }
    return false;
}

void CWksView::AddPendingX(const PendingXChange& change)
{
    PastedColumn& column = m_pastedX[change.column];
    if (column.values.empty()) {
        std::lock_guard guard(m_lock);
        column.count = GraphTableValues(*m_graph).Count(m_columns.id(change.column));
    }
    column.values.push_back({change.dataIndex, change.row, change.x, false});
}

bool CWksView::IsDataCellOrHide(int row, int col)
{
    if (m_grid && IsDataCell(m_columns, row, col))
        return true;
    if (!m_allData && m_graph) {
        if (PointDialogPort* dialog = pointDialog())
            dialog->HideFor(m_graph->pointLink().subject());
        m_graph->pointLink().subject().HidePointMarker();
    }
    return false;
}

std::optional<CWksView::EditedPoint> CWksView::PointInGraph(int row, int col)
{
    const std::optional<CellPoint> cell = PointOfCell(m_columns, row, col);
    if (!cell || !m_graph)
        return std::nullopt;
    // The column names its curve; a curve the graph hides has no plotted
    // point but its values are edited all the same.
    EditedPoint point;
    point.cell = *cell;
    point.item = m_columns.id(cell->valueColumn).curve;
    int32_t plotted = -1;
    {
        std::lock_guard guard(m_lock);
        const GraphTableValues values(*m_graph);
        if (m_allData) {
            point.dataIndex = cell->place;
            plotted = values.PlottedIndexOf(point.item, point.dataIndex);
        } else {
            plotted = cell->place;
            point.dataIndex = values.DataIndexOfPlotted(point.item, plotted);
        }
    }
    if (point.dataIndex < 0)
        return std::nullopt;
    // A table of the plotted points selects the point in the graph; one of
    // all data leaves the graph's selection as it is.
    if (!m_allData) {
        PointDialogGraph& graph = m_graph->pointLink().subject();
        graph.state().m_selectedStroke = point.item;
        if (plotted >= 0)
            graph.currentCurve().SetPointOf(graph.state(), point.item, plotted);
    }
    return point;
}

void CWksView::SelectPointFromCell(int row, int col)
{
    const std::optional<EditedPoint> point = PointInGraph(row, col);
    if (!point)
        return;
    m_graph->annotations().legend().SelectCurve(point->item);
    PointDialogGraph& graph = m_graph->pointLink().subject();
    graph.HidePointMarker();
    if (PointDialogPort* dialog = pointDialog())
        dialog->ShowCurrentCurve(graph);
    m_graph->update();
}

void CWksView::OnSelectionMoved(int row, int col, bool changing)
{
    if (m_allData || !m_graph || row < 0 || col < 0)
        return;
    if (!IsDataCellOrHide(row, col)) {
        m_graph->pointLink().subject().ClearLegendSelection();
        return;
    }
    const std::pair<int, int> cell{row, col};
    if (!changing && m_rememberedCell == cell)
        return;
    if (changing)
        m_rememberedCell = cell;
    SelectPointFromCell(row, col);
}

int CWksView::OnBeginCellEdit(int row, int col)
{
    if (!m_graph || !IsDataCellOrHide(row, col))
        return kRefuse;
    m_rememberedCell = std::pair{row, col};
    if (!m_allData) {
        // The user's edit and the first cell of a paste show the point; the
        // paste's later cells only make it current.
        if (m_grid->CallbackCounter == 0)
            SelectPointFromCell(row, col);
        else
            PointInGraph(row, col);
    }
    const bool running = m_graph->parts().host.simulationRunning();
    return MayEditCell(m_columns, m_grid->ReadOnlyColumns(), row, col, running) ? kKeep : kRefuse;
}

int CWksView::OnEndCellEdit(int row, int col)
{
    if (!m_grid || !m_graph)
        return kRefuse;
    if (m_grid->IsEditing())
        m_grid->CallbackCounter = 0;
    else
        ++m_grid->CallbackCounter;
    const std::string typed = m_grid->GetItemText(row, col);
    if (!IsDataCell(m_columns, row, col) || typed.empty())
        return kRefuse;
    PointDialogPort* dialog = pointDialog();
    const std::optional<EditedPoint> point = PointInGraph(row, col);
    if (!dialog || !point)
        return kRefuse;
    const bool xColumn = point->cell.xCell;
    const PointDialogPort::CellResult result =
        dialog->EditTableCell(m_graph->pointLink().subject(), *this, point->item, point->dataIndex, xColumn);
    if (RejectsValue(result.code, xColumn)) {
        CellRejection rejection{row, col, xColumn, result.code, typed, TypedNumber(typed), result.message};
        if (xColumn && result.code == kPlusInfinity)
            rejection.number = std::numeric_limits<double>::infinity();
        else if (xColumn && result.code == kMinusInfinity)
            rejection.number = -std::numeric_limits<double>::infinity();
        m_message = CellRejectionMessage(rejection, std::string(m_parts.settings.numberFormat(0)));
        if (m_grid->CallbackCounter == 0) {
            // A box after a click elsewhere in the grid swallows the next press.
            const bool byKey = m_grid->EditEndedByKey;
            if (!byKey)
                m_ownerBusy = 1;
            Warn(std::exchange(m_message, {}));
            if (byKey)
                m_grid->setFocus();
        }
        return kRefuse;
    }
    // A pasted X value waits for the order check at the end of the paste.
    if (xColumn && pasting())
        return kRefuse;
    if (m_grid->AutoFitMode == 0)
        return kKeep;
    const std::string printed = PrintedValue(col, point->dataIndex);
    const int autoFit = m_grid->AutoFitMode;
    m_grid->AutoFitMode = -1;
    m_grid->SetItemText(row, col, printed);
    m_grid->AutoFitMode = autoFit;
    return kTextSet;
}

std::string CWksView::PrintedValue(int32_t col, int32_t dataIndex) const
{
    std::lock_guard guard(m_lock);
    const GraphTableValues values(*m_graph);
    const std::optional<double> value = values.Value(m_columns.id(col), dataIndex);
    std::string printed;
    WithCells([&](const DataTableCells& cells) { printed = value ? cells.Print(col, *value) : std::string(); });
    return printed;
}

void CWksView::PasteDoneCallback(void* data)
{
    static_cast<CWksView*>(data)->OnPasteDone();
}

void CWksView::OnPasteDone()
{
    if (!m_grid || !m_graph) {
        m_pastedX.clear();
        return;
    }
    const int autoFit = m_grid->AutoFitMode;
    if (autoFit > 0)
        m_grid->AutoFitMode = -1;
    const std::string numberFormat(m_parts.settings.numberFormat(0));
    const double multiplier = GraphXMultiplier(*m_graph);
    // Column by column, so that a later column of the same X set is checked
    // against what an earlier one stored.
    for (auto& [column, pasted] : m_pastedX) {
        std::optional<XOrderRejection> rejection;
        {
            std::lock_guard guard(m_lock);
            const GraphTableValues values(*m_graph);
            const DatasetId& id = m_columns.id(column);
            rejection = CheckPastedXOrder(pasted.values, pasted.count,
                                          [&](int32_t i) { return values.Value(id, i).value_or(0.0); });
        }
        if (rejection)
            m_message = XOrderMessage(*rejection, column, numberFormat, multiplier);
        StorePastedX(column, pasted.values);
    }
    m_pastedX.clear();
    m_grid->AutoFitMode = autoFit;
    if (!m_message.empty())
        Warn(std::exchange(m_message, {}));
    // The graphs the paste changed are computed and drawn once, and their tables refilled.
    if (PointDialogPort* dialog = pointDialog())
        dialog->EndTablePaste();
    const std::optional<std::pair<int, int>> remembered = std::exchange(m_rememberedCell, std::nullopt);
    if (!m_allData && remembered && IsDataCell(m_columns, remembered->first, remembered->second))
        SelectPointFromCell(remembered->first, remembered->second);
}

void CWksView::StorePastedX(int32_t column, const std::vector<PastedX>& values)
{
    PointDialogPort* dialog = pointDialog();
    if (!dialog)
        return;
    for (const PastedX& value : values) {
        if (value.rejected)
            continue;
        const std::optional<EditedPoint> point = PointInGraph(value.row, column);
        if (!point)
            continue;
        m_handingBack = true;
        m_pendingX = value.value;
        dialog->EditTableCell(m_graph->pointLink().subject(), *this, point->item, value.point, true);
        m_handingBack = false;
        const std::string printed = PrintedValue(column, value.point);
        m_grid->SetItemText(value.row, column, printed);
    }
}

void CWksView::Warn(const std::string& text)
{
    frame::ShowMessageBox(platform::languageStrings().get(), this, text, nullptr,
                          platform::mb::Ok | platform::mb::IconExclamation);
}

} // namespace tables
