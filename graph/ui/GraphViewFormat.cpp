// The curve format dialog on the graph's curves, and what follows its OK.
#include "frame/CommandIds.h"
#include "frame/ui/MainFrame.h"
#include "graph/CurveRelink.h"
#include "graph/FixedXRename.h"
#include "graph/GraphCommands.h"
#include "graph/ui/ChangeTitleDlg.h"
#include "graph/ui/CurveFormatDlg.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/LinkedDlg.h"

#include <algorithm>

void CGraphView::RegisterFormatCommands()
{
    OnCommand(cmd::RenameGraph, [this] { OnChangeGraphTitle(); });
    OnCommand(
        graphCmd::FormatSelectedObject, [this] { OnFormatSelectedObject(); },
        [this](frame::CCmdUI& ui) {
            ui.Enable(m_state.m_curves.CurveOfStroke(m_state.m_selectedStroke).has_value() ||
                      m_lines.Formats(m_state.m_selectedStroke));
        });
}

void CGraphView::OnFormatSelectedObject()
{
    if (m_lines.Formats(m_state.m_selectedStroke)) {
        m_lines.Format(m_state.m_selectedStroke);
        return;
    }
    FormatCurve(m_state.m_selectedStroke);
}

std::optional<graph::CurveFormatOutcome> CGraphView::FormatCurve(int32_t stroke)
{
    if (!m_state.m_curves.CurveOfStroke(stroke))
        return std::nullopt;
    const std::optional<graph::CurveFormatOutcome> outcome = RunCurveFormat(stroke);
    if (!outcome)
        return outcome;
    m_state.m_legendOutdated = 1;
    if (outcome->hiddenBefore != outcome->hiddenAfter) {
        UpdateAfterDataChange(true);
    } else if (!outcome->pointsChanged) {
        m_state.m_rebuildStrokes = 1;
        update();
    } else {
        if (m_state.m_yAxis.rescaleOnCurveChange != 0) {
            RescaleY();
        } else {
            m_state.m_rebuildStrokes = 1;
            RecalcPlotRect();
        }
    }
    return outcome;
}

std::optional<graph::CurveFormatOutcome> CGraphView::RunCurveFormat(int32_t index)
{
    const std::optional<graph::CurveFormatSubject> subject = graph::SubjectOf(m_state, index);
    if (!subject)
        return std::nullopt;
    CCurveFormatDlg dialog(
        m_state, m_modelData, *subject, m_parts.frame.formatTables(),
        [this, subject] {
            if (subject->kind == CurveKind::Formula)
                ShowLinkedCurves(subject->index);
            else if (subject->kind == CurveKind::FreeCurve)
                ShowLinkedCurves(~subject->index);
        },
        this);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;

    graph::CurveFormatContext context;
    context.axisTitle = axisTitle();
    context.sharedLayers = m_modelData.GridSharing();
    const graph::CurveFormatOutcome outcome = graph::ApplyCurveFormat(m_state, m_modelData, dialog.logic(), context);

    for (int32_t stroke : outcome.resetPoints)
        m_currentCurve.SetPointOf(m_state, stroke, -1);
    if (outcome.nameChanged || outcome.legendChanged || outcome.hiddenBefore != outcome.hiddenAfter)
        m_state.m_legendOutdated = 1;
    if (outcome.modelFunctionRenamed) {
        const bool timeFunctions = m_state.m_isTimeGraph != 0;
        for (frame::CView* view : m_parts.frame.graphs().views())
            if (auto* graph = dynamic_cast<CGraphView*>(view))
                graph->ModelFunctionRenamed(timeFunctions, subject->index);
    } else if (outcome.nameChanged) {
        // The curve's column in the data table is headed by its name, and
        // the point dialog names the curve of the point it shows.
        m_tableLink.Refill(-1);
        ShowPointAgain();
    }
    if (outcome.relinked) {
        // The curves that left their set take their X values from their
        // own now: the built-in arrays and the curves on them follow first.
        RecompileFormulas();
    }
    // A formula's open editor names it and takes its X values as the graph does.
    if (outcome.nameChanged || outcome.relinked)
        FormulaRecordsChanged();
    m_state.m_rebuildStrokes = 1;
    update();
    return outcome;
}

void CGraphView::ModelFunctionRenamed(bool timeFunctions, int32_t f)
{
    if ((m_state.m_isTimeGraph != 0) != timeFunctions || m_state.m_curves.ModelFunctionPosition(f) < 0)
        return;
    // The function's column in the data table is headed by its name, and
    // the point dialog names the curve of the point it shows.
    m_tableLink.Refill(-1);
    ShowPointAgain();
    // Only a legend that lists the function changes; a graph without one
    // does not get one for a new name.
    if (!m_state.m_curves.modelFunction(f).format.IsPlotted() || !m_legend.window())
        return;
    m_state.m_legendOutdated = 1;
    update();
}

void CGraphView::FunctionsRenamed(const std::vector<int32_t>& functions,
                                  const std::vector<std::pair<int, int>>& coordinateFunctions)
{
    bool listed = std::any_of(functions.begin(), functions.end(),
                              [this](int32_t f) { return m_state.m_curves.ModelFunctionPosition(f) >= 0; });
    if (m_state.m_isTimeGraph != 0 && RenameFixedXCurves(m_state, m_modelData, coordinateFunctions))
        listed = true;
    if (!listed)
        return;
    // Their columns in the data table are headed by their names, and so is
    // the point dialog showing one of them.
    m_tableLink.Refill(-1);
    ShowPointAgain();
    if (!m_legend.window())
        return;
    m_state.m_legendOutdated = 1;
    update();
}

void CGraphView::ShowLinkedCurves(int32_t curve)
{
    CLinkedDlg dialog(LinkedCurves(m_state, curve), this);
    dialog.exec();
}

void CGraphView::OnChangeGraphTitle()
{
    CChangeTitleDlg dialog(m_state.m_windowNumber, m_state.m_title, this);
    if (dialog.exec() == QDialog::Accepted)
        Rename(dialog.title());
}

void CGraphView::Rename(const std::string& title)
{
    m_state.SetTitle(title);
    UpdateDocumentTitle();
    if (GraphFrameWindow* frame = Frame()) {
        frame->SetOwnTitle(m_state.m_title);
        frame->RebuildCaption();
    }
    // The main window's title names the active graph.
    frame::CMainFrame& main = m_parts.frame;
    if (main.graphs().activeGraph() == m_state.m_windowNumber) {
        main.graphs().Activate(m_state.m_windowNumber, m_state.m_title);
        main.UpdateTitle();
    }
    update();
}
