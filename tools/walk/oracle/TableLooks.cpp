// The data tables: what a table's grid shows against a table freshly built
// for its graph and mode through the Qt-free halves (DataTableFacts,
// DataTableColumns, DataTableCells).
#include "tools/walk/oracle/WindowLooks.h"

#include "core/AppSettings.h"
#include "core/GraphApp.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/MdiPlacement.h"
#include "graph/ui/GraphView.h"
#include "platform/TextFormat.h"
#include "tables/DataTableCells.h"
#include "tables/ui/DataTableWindow.h"
#include "tables/ui/GraphTableSource.h"
#include "tables/ui/GridCtrl3.h"

#include <QCoreApplication>
#include <QEvent>
#include <QRegion>

#include <functional>
#include <mutex>

namespace oracle {

namespace {

using tables::kHeaderRows;

std::string Size(int32_t columns, int32_t rows)
{
    return std::to_string(columns) + " columns, " + std::to_string(rows) + " rows";
}

std::string HeaderPlace(int32_t column, int32_t row)
{
    return "header of column " + std::to_string(column) + ", row " + std::to_string(row + 1);
}

std::string CellPlace(int32_t row, int32_t column)
{
    // Rows as the table numbers them.
    return "row " + std::to_string(row - kHeaderRows + 1) + ", column " + std::to_string(column);
}

std::string WindowOf(const tables::CWksView& table)
{
    return table.parentWidget() ? table.parentWidget()->windowTitle().toStdString() : std::string("data table");
}

// A table of `table`'s graph and mode built now: its size and header rows
// into `look`, then `cells` with the texts of its cells.
void BuildFresh(const OracleParts& parts, tables::CWksView& table, Look& look,
                const std::function<void(const tables::DataTableCells&)>& cells)
{
    CGraphView& graph = table.graph();
    const AppSettings& settings = parts.app.settings();
    std::lock_guard guard(graph.modelData().dataLock());
    const tables::DataTableFacts facts = tables::GraphTableFacts(graph, settings);
    const tables::GraphTableValues values(graph);
    tables::DataTableColumns columns;
    const int32_t rows = tables::BuildTableColumns(columns, facts, values, table.allData());
    if (columns.columnCount() < 2) {
        look.Text("size", "no grid");
        return;
    }
    look.Text("size", Size(columns.columnCount(), rows));
    std::vector<bool> doubleFormat(static_cast<size_t>(columns.columnCount()), true);
    for (int32_t c = 1; c < columns.columnCount(); ++c) {
        const tables::ColumnHeader header = columns.Header(facts, c);
        look.Text(HeaderPlace(c, 0), platform::formatText("%d", {c}));
        look.Text(HeaderPlace(c, 1), header.identifier);
        look.Text(HeaderPlace(c, 2), header.name);
        doubleFormat[static_cast<size_t>(c)] = header.doubleFormat;
    }
    const tables::DataTableNumbers numbers(settings.numberFormat(0), settings.numberFormat(1),
                                           tables::GraphXMultiplier(graph), tables::GraphYMultiplier(graph));
    cells(tables::DataTableCells(columns, doubleFormat, values, numbers, table.allData()));
}

} // namespace

void LookAtTables(const OracleParts& parts, std::vector<LookPair>& pairs)
{
    // A table fills its texts as it paints: the paints that are due (a
    // refill asks for one, which the event loop makes a moment later) are
    // made first, as the user sees the table after them.
    QEvent paintsDue(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(parts.frame.window(), &paintsDue);
    for (CGraphView* graph : GraphViewsOf(parts.frame.graphs())) {
        auto* table = dynamic_cast<tables::CWksView*>(graph->tableLink().table());
        if (!table || !table->graphAlive() || !table->settled() || !frame::ViewCanBeSeen(*table))
            continue;
        // The plotted points are those of the graph's strokes, which its
        // next paint builds first.
        if (!table->allData() && graph->state().m_rebuildStrokes != 0)
            continue;
        tables::CGridCtrl3* grid = table->grid();
        if (grid && grid->IsEditing())
            continue;
        LookPair pair{Look(WindowOf(*table)), Look(WindowOf(*table))};
        Look& shown = pair.shown;
        // The painted cells that can be seen now: a paint fills the rows it
        // reaches, and keeps the texts of the rest.
        std::vector<std::pair<int32_t, int32_t>> painted;
        if (!grid) {
            shown.Text("size", "no grid");
        } else {
            shown.Text("size", Size(grid->GetColumnCount(), grid->GetRowCount()));
            for (int32_t c = 1; c < grid->GetColumnCount(); ++c)
                for (int32_t row = 0; row < kHeaderRows; ++row)
                    shown.Text(HeaderPlace(c, row), grid->GetItemText(row, c));
            const QRegion seen = grid->viewport()->visibleRegion();
            const tables::CCellRange visible = grid->GetVisibleNonFixedCellRange();
            for (int32_t row = std::max(visible.minRow, kHeaderRows); row <= visible.maxRow; ++row)
                for (int32_t c = std::max(visible.minCol, 1); c <= visible.maxCol; ++c) {
                    QRect rect;
                    if (grid->GetCellRect(row, c, rect) && seen.intersects(rect)) {
                        painted.emplace_back(row, c);
                        shown.Text(CellPlace(row, c), grid->GetItemText(row, c));
                    }
                }
        }
        BuildFresh(parts, *table, pair.fresh, [&](const tables::DataTableCells& cells) {
            for (const auto& [row, c] : painted)
                pair.fresh.Text(CellPlace(row, c), cells.Text(row, c));
        });
        pairs.push_back(std::move(pair));
    }
}

Look FreshTableContent(const OracleParts& parts, tables::CWksView& table, int rows)
{
    Look look(WindowOf(table));
    look.Text("mode", table.allData() ? "all data" : "plotted data");
    BuildFresh(parts, table, look, [&](const tables::DataTableCells& cells) {
        for (int32_t row = kHeaderRows; row < kHeaderRows + rows; ++row)
            for (int32_t c = 1; c < cells.columnCount(); ++c)
                look.Text(CellPlace(row, c), cells.Text(row, c));
    });
    return look;
}

} // namespace oracle
