#include "graph/ui/GraphCurveFormats.h"

#include "frame/CmdTarget.h"
#include "graph/CurrentCurve.h"
#include "graph/FixedXRename.h"
#include "graph/GraphCommands.h"
#include "graph/GraphTableLink.h"
#include "graph/GraphViewState.h"
#include "graph/LinkedCurveList.h"
#include "graph/ui/CurveFormatDlg.h"
#include "graph/ui/GraphLines.h"
#include "graph/ui/LinkedDlg.h"

#include <QWidget>

#include <algorithm>

GraphCurveFormats::GraphCurveFormats(Window window)
    : m_window(std::move(window))
{
}

void GraphCurveFormats::RegisterCommands(frame::CCmdTarget& commands)
{
    const GraphViewState& s = m_window.state;
    const GraphLines& lines = m_window.lines;
    commands.OnCommand(
        graphCmd::FormatSelectedObject, [this] { OnFormatSelectedObject(); },
        [&s, &lines](frame::CCmdUI& ui) {
            ui.Enable(s.m_curves.CurveOfStroke(s.m_selectedStroke).has_value() || lines.Formats(s.m_selectedStroke));
        });
}

void GraphCurveFormats::OnFormatSelectedObject()
{
    const int32_t selected = m_window.state.m_selectedStroke;
    if (m_window.lines.Formats(selected)) {
        m_window.lines.Format(selected);
        return;
    }
    Format(selected);
}

std::optional<graph::CurveFormatOutcome> GraphCurveFormats::Format(int32_t stroke)
{
    GraphViewState& s = m_window.state;
    if (!s.m_curves.CurveOfStroke(stroke))
        return std::nullopt;
    const std::optional<graph::CurveFormatOutcome> outcome = Run(stroke);
    if (!outcome)
        return outcome;
    s.m_legendOutdated = 1;
    if (outcome->hiddenBefore != outcome->hiddenAfter) {
        m_window.updateAfterCurveSetChange();
    } else if (!outcome->pointsChanged) {
        s.m_rebuildStrokes = 1;
        m_window.view.update();
    } else {
        if (s.m_yAxis.rescaleOnCurveChange != 0) {
            m_window.rescaleY();
        } else {
            s.m_rebuildStrokes = 1;
            m_window.recalcPlotRect();
        }
    }
    return outcome;
}

std::optional<graph::CurveFormatOutcome> GraphCurveFormats::Run(int32_t index)
{
    GraphViewState& s = m_window.state;
    const std::optional<graph::CurveFormatSubject> subject = graph::SubjectOf(s, index);
    if (!subject)
        return std::nullopt;
    CCurveFormatDlg dialog(
        s, m_window.modelData, *subject, m_window.tables(),
        [this, subject] {
            if (subject->kind == CurveKind::Formula)
                ShowLinkedCurves(subject->index);
            else if (subject->kind == CurveKind::FreeCurve)
                ShowLinkedCurves(~subject->index);
        },
        &m_window.view);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;

    graph::CurveFormatContext context;
    context.axisTitle = m_window.axisTitle();
    context.sharedLayers = m_window.modelData.GridSharing();
    const graph::CurveFormatOutcome outcome = graph::ApplyCurveFormat(s, m_window.modelData, dialog.logic(), context);

    for (int32_t stroke : outcome.resetPoints)
        m_window.currentCurve.SetPointOf(s, stroke, -1);
    // A legend draws each row in its curve's look; a new look alone does
    // not give a graph without a legend one.
    if (outcome.nameChanged || outcome.legendChanged || outcome.hiddenBefore != outcome.hiddenAfter ||
        (outcome.lookChanged && m_window.hasLegend()))
        s.m_legendOutdated = 1;
    if (outcome.modelFunctionRenamed) {
        const bool timeFunctions = s.m_isTimeGraph != 0;
        for (GraphCurveFormats* graph : m_window.allGraphs())
            graph->ModelFunctionRenamed(timeFunctions, subject->index);
    }
    if (outcome.relinked) {
        // The curves that left their set take their X values from their
        // own now: the built-in arrays and the curves on them follow first.
        m_window.recompileFormulas();
    }
    if (subject->kind == CurveKind::Formula && outcome.pointsChanged &&
        s.m_curves.formula(subject->index).eqData.ownPointCount > 0) {
        // A formula on its own grid takes that many X values now: it is
        // computed on the new grid, and a table of all data lists its points.
        m_window.evaluateFormula(subject->index);
        m_window.table.RefillIfAllData();
    }
    if (!outcome.modelFunctionRenamed && (outcome.nameChanged || outcome.relinked)) {
        // The curve's column in the data table is headed by its name and
        // stands beside the X column of its set, and the point dialog names
        // the curve of the point it shows.
        m_window.table.Refill(-1);
        m_window.showPointAgain();
    }
    // A formula's open editor names it and takes its X values as the graph
    // does: its set, and the number of points of its own grid.
    if (outcome.nameChanged || outcome.relinked || (subject->kind == CurveKind::Formula && outcome.pointsChanged))
        m_window.formulaRecordsChanged();
    s.m_rebuildStrokes = 1;
    m_window.view.update();
    return outcome;
}

void GraphCurveFormats::ModelFunctionRenamed(bool timeFunctions, int32_t f)
{
    GraphViewState& s = m_window.state;
    if ((s.m_isTimeGraph != 0) != timeFunctions || s.m_curves.ModelFunctionPosition(f) < 0)
        return;
    // The function's column in the data table is headed by its name, and
    // the point dialog names the curve of the point it shows.
    m_window.table.Refill(-1);
    m_window.showPointAgain();
    // Only a legend that lists the function changes; a graph without one
    // does not get one for a new name.
    if (!s.m_curves.modelFunction(f).format.IsPlotted() || !m_window.hasLegend())
        return;
    s.m_legendOutdated = 1;
    m_window.view.update();
}

void GraphCurveFormats::FunctionsRenamed(const std::vector<int32_t>& functions,
                                         const std::vector<std::pair<int, int>>& coordinateFunctions)
{
    GraphViewState& s = m_window.state;
    bool listed = std::any_of(functions.begin(), functions.end(),
                              [&s](int32_t f) { return s.m_curves.ModelFunctionPosition(f) >= 0; });
    if (s.m_isTimeGraph != 0 && RenameFixedXCurves(s, m_window.modelData, coordinateFunctions))
        listed = true;
    if (!listed)
        return;
    // Their columns in the data table are headed by their names, and so is
    // the point dialog showing one of them.
    m_window.table.Refill(-1);
    m_window.showPointAgain();
    if (!m_window.hasLegend())
        return;
    s.m_legendOutdated = 1;
    m_window.view.update();
}

void GraphCurveFormats::ShowLinkedCurves(int32_t curve)
{
    CLinkedDlg dialog(LinkedCurves(m_window.state, curve), &m_window.view);
    dialog.exec();
}
