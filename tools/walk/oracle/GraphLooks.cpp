// What lists a graph's curves and sets: its legend against the rows a
// legend built now has, and the "X datasets" dialog against the sets and
// linked curves its graph gives now.
#include "tools/walk/oracle/WindowLooks.h"

#include "core/AppSettings.h"
#include "core/GraphApp.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/MdiPlacement.h"
#include "graph/LegendModel.h"
#include "graph/XDatasetDialogLogic.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/Legend.h"
#include "tables/ui/GridCtrl.h"
#include "tables/ui/XSetDialog.h"

#include <QApplication>

namespace oracle {

namespace {

// Keys are built from the row's position, so the shown and the fresh legend meet row by row in
// Compare. A row missing at the end gives a differing count and three places without a partner;
// one missing at the top also shifts every row after it.
void RowsInto(const std::vector<LegendRow>& rows, Look& look)
{
    look.Text("rows", std::to_string(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const LegendRow& row = rows[i];
        const std::string where = "row " + std::to_string(i + 1);
        look.Text(where + " curve", std::to_string(row.stroke));
        look.Text(where + " text", row.text);
        // The drawing attributes share one text, so a row whose colour and width both changed
        // gives one difference, not two.
        look.Text(where + " look",
                  "line " + std::to_string(row.lineShown) + " symbols " + std::to_string(row.symbolsShown) +
                      " colour " + std::to_string(row.color) + " width " + std::to_string(row.lineWidth) + " pen " +
                      std::to_string(row.penStyle) + " symbol " + std::to_string(row.symbolShape) + "/" +
                      std::to_string(row.symbolSize) + "/" + std::to_string(row.symbolInterior) + "/" +
                      std::to_string(row.symbolEdge));
    }
}

// Both looks must get the same `limits` for a row: texts are required entries, so a minimum listed
// on one side only would itself count as a difference.
void SetRowInto(const xdatasets::SetRow& row, int32_t r, bool limits, Look& look)
{
    const std::string where = "set row " + std::to_string(r + 1);
    look.Text(where + " identifier", row.id);
    look.Text(where + " name", row.name);
    if (!limits)
        return;
    look.Text(where + " minimum", row.min);
    look.Text(where + " maximum", row.max);
    look.Text(where + " number of values", row.count);
}

} // namespace

// Text read back from a widget has been through QString, which replaces bytes that are not valid
// UTF-8. A fresh name takes the same way, or such a name would differ from its own display.
std::string AsWidgetShows(const std::string& text)
{
    return QString::fromStdString(text).toStdString();
}

// Adds one pair for each graph whose legend window exists and is up to date. The fresh rows come
// from the same state that was checked for pending rebuilds.
void LookAtLegends(const OracleParts& parts, std::vector<LookPair>& pairs)
{
    for (CGraphView* graph : GraphViewsOf(parts.frame.graphs())) {
        const GraphViewState& state = graph->state();
        // A graph rebuilds an outdated legend when it is drawn next.
        if (!graph->annotations().legend().window() || !frame::ViewCanBeSeen(*graph) || state.m_legendOutdated != 0 ||
            state.m_rebuildStrokes != 0)
            continue;
        const std::string window = "legend of " + GraphWindow(*graph);
        LookPair pair{Look(window), Look(window)};
        RowsInto(graph->annotations().legend().window()->rows(), pair.shown);
        RowsInto(BuildLegendRows(state, graph->modelData(), parts.frame.formatTables()), pair.fresh);
        pairs.push_back(std::move(pair));
    }
}

// Adds one pair, or none while the dialog has no selected graph, holds pending changes or has a
// cell being edited.
void LookAtXDatasetDialog(const OracleParts& parts, QWidget& widget, std::vector<LookPair>& pairs)
{
    auto* dialog = dynamic_cast<CXSetDialog*>(&widget);
    CGraphView* graph = dialog ? dialog->selectedGraph() : nullptr;
    // An open cell editor holds the focus inside the grid.
    const QWidget* focus = QApplication::focusWidget();
    // Focus on the grid itself or on its viewport is plain selection; only a focused widget deeper
    // inside counts as an editor.
    const bool editing = focus && focus != &dialog->setGrid() && dialog->setGrid().isAncestorOf(focus) &&
        focus != dialog->setGrid().viewport();
    if (!graph || dialog->table().pendingChanges() || editing)
        return;
    constexpr const char* kWindow = "X datasets";
    LookPair pair{Look(kWindow), Look(kWindow)};
    const tables::CGridCtrl& grid = dialog->setGrid();
    pair.shown.Text("set rows", std::to_string(grid.GetRowCount()));
    // Remembers by row index which limits were left out of the shown look, so that the fresh look
    // leaves out the same ones. With row 2 staged, both sides give only its identifier and name.
    std::vector<bool> staged;
    for (int32_t r = 0; r < grid.GetRowCount(); ++r) {
        // Limits edited and not applied yet are the user's.
        const bool rowStaged = r < dialog->table().rowCount() && dialog->table().row(r).staged();
        staged.push_back(rowStaged);
        // The cells are read back from the grid and not from the dialog's table, so a cell that
        // was not refreshed is noticed.
        xdatasets::SetRow row;
        row.id = grid.GetItemText(r, xdatasets::IdCol);
        row.name = grid.GetItemText(r, xdatasets::NameCol);
        row.min = grid.GetItemText(r, xdatasets::MinCol);
        row.max = grid.GetItemText(r, xdatasets::MaxCol);
        row.count = grid.GetItemText(r, xdatasets::CountCol);
        SetRowInto(row, r, !rowStaged, pair.shown);
    }
    // Limits are compared as text, so the fresh rows are written with the number formats now in
    // the settings.
    const AppSettings& settings = parts.app.settings();
    const std::string first(settings.numberFormat(0));
    const std::string second(settings.numberFormat(1));
    xdatasets::SetTable fresh;
    fresh.Fill(xdatasets::ReadSetRows(graph->state(), graph->modelData(), {first, second}));
    pair.fresh.Text("set rows", std::to_string(fresh.rowCount()));
    for (int32_t r = 0; r < fresh.rowCount(); ++r) {
        xdatasets::SetRow row = fresh.row(r);
        row.name = AsWidgetShows(row.name);
        // The fresh table can have more rows than the grid had; a row past the end of `staged`
        // counts as not staged and lists its limits.
        SetRowInto(row, r, !(static_cast<size_t>(r) < staged.size() && staged[static_cast<size_t>(r)]), pair.fresh);
    }

    // The selection is checked against the fresh table because it picks a row there; with no
    // selection, or one past its end, the linked curves are left out.
    const int32_t set = dialog->selectedSet();
    if (set >= 0 && set < fresh.rowCount()) {
        const tables::CGridCtrl& curves = dialog->curveGrid();
        // All linked curves form one text, a line for each, so a missing curve gives a single
        // difference instead of shifting numbered places.
        std::string shownCurves;
        for (int32_t r = 0; r < curves.GetRowCount(); ++r)
            shownCurves += curves.GetItemText(r, 1) + " " + curves.GetItemText(r, 2) + "\n";
        std::string freshCurves;
        for (const xdatasets::LinkedRow& row : xdatasets::LinkedCurves(graph->curves(), fresh, set).rows)
            freshCurves += row.id + " " + AsWidgetShows(row.name) + "\n";
        pair.shown.Text("curves linked to set row " + std::to_string(set + 1), shownCurves);
        pair.fresh.Text("curves linked to set row " + std::to_string(set + 1), freshCurves);
    }
    pairs.push_back(std::move(pair));
}

} // namespace oracle
