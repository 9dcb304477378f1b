/*
 * Carries out the analysis dialogs' requests on the open graph windows and shared program objects.
 * Callers name a graph by its GraphViewState, and viewOf searches the frame's current views for
 * its window on each call, so a graph closed in the meantime is skipped instead of used through a
 * stale pointer. BeginDataRefresh and EndDataRefresh bracket a change of data and share one saved
 * propagation value.
 */
#include "analysis/ui/ProgramAnalysisServices.h"

#include "core/CurveUpdates.h"
#include "core/FormulaWorkspace.h"
#include "core/WindowState.h"
#include "formula/NumericRoutines.h"
#include "frame/ui/InformationWindow.h"
#include "frame/ui/MainFrame.h"
#include "graph/ui/GraphCurveSet.h"
#include "graph/ui/GraphView.h"

// m_modelData is built from m_parts, so m_parts must stay declared before it in the class.
ProgramAnalysisServices::ProgramAnalysisServices(AnalysisProgramParts parts)
    : m_parts(std::move(parts))
    , m_modelData(m_parts.host)
{
}

std::vector<GraphViewState*> ProgramAnalysisServices::graphs()
{
    std::vector<GraphViewState*> graphs;
    for (frame::CView* view : m_parts.frame.graphs().views())
        if (auto* graph = dynamic_cast<CGraphView*>(view))
            graphs.push_back(&graph->m_state);
    return graphs;
}

int ProgramAnalysisServices::currentGraph()
{
    return m_parts.frame.graphs().activeGraph();
}

// Compares addresses, not contents: a copy of a graph's state matches no window.
CGraphView* ProgramAnalysisServices::viewOf(GraphViewState& graph)
{
    for (frame::CView* view : m_parts.frame.graphs().views()) {
        auto* graphView = dynamic_cast<CGraphView*>(view);
        if (graphView && &graphView->m_state == &graph)
            return graphView;
    }
    return nullptr;
}

double ProgramAnalysisServices::IntegrateFormula(GraphViewState& graph, int formula, double lower, double upper,
                                                 int& status)
{
    status = 0;
    CGraphView* view = viewOf(graph);
    // With the window gone the status stays 0, so only the returned value shows that nothing was
    // integrated.
    if (!view)
        return formula::kNotANumber;
    const double integral = view->Pipeline().IntegrateFormula(formula, lower, upper, status);
    if (m_parts.refreshProgramWindows)
        m_parts.refreshProgramWindows();
    return integral;
}

void ProgramAnalysisServices::FitXLimitsToData(GraphViewState& graph)
{
    if (CGraphView* view = viewOf(graph))
        view->axes().RescaleX();
}

void ProgramAnalysisServices::CurveAdded(GraphViewState& graph, const FreeCurveResult& created)
{
    m_parts.workspace.subroutines().resetRunStates = 1;
    if (CGraphView* view = viewOf(graph))
        view->curveSet().FreeCurvesAdded(created);
}

bool ProgramAnalysisServices::NoticeHiddenCurve(GraphViewState& graph)
{
    const CGraphView* view = viewOf(graph);
    // A graph without a window counts as hiding the new curve, so the answer is true.
    return !(view && view->tableLink().ShowsNewCurves());
}

void ProgramAnalysisServices::AppendReport(const std::string& text)
{
    m_parts.information.AppendReport(text);
}

void ProgramAnalysisServices::SetStatusText(const std::string& text)
{
    m_parts.frame.SetStatusText(text);
}

std::string ProgramAnalysisServices::StatusText()
{
    return m_parts.frame.statusText();
}

void ProgramAnalysisServices::BeginDataRefresh()
{
    // There is one slot for the saved value, so calls must pair and not nest: a second Begin would
    // save -1, and the End calls would then leave -1 in force.
    m_savedPropagation = m_parts.windows.formulaPropagation();
    m_parts.windows.setFormulaPropagation(-1);
    m_parts.workspace.subroutines().resetRunStates = 1;
}

void ProgramAnalysisServices::EndDataRefresh()
{
    m_parts.windows.setFormulaPropagation(m_savedPropagation);
}

void ProgramAnalysisServices::MarkFormulaReaders()
{
    // Both an empty function and a null result mean there is nothing to update yet.
    if (CurveUpdates* updates = m_parts.curveUpdates ? m_parts.curveUpdates() : nullptr)
        updates->UpdateFormulaCurvesFrom(true, false, 0, 0);
}

void ProgramAnalysisServices::EvaluateFormula(GraphViewState& graph, int formula)
{
    if (CGraphView* view = viewOf(graph))
        view->formulas().EvaluateFormulaCurve(formula);
}

void ProgramAnalysisServices::ReloadFixedXCurve(GraphViewState& graph, int curve)
{
    if (CGraphView* view = viewOf(graph))
        view->Pipeline().LoadModelCurve(curve);
}

void ProgramAnalysisServices::UpdateAfterDataChange(GraphViewState& graph)
{
    if (CGraphView* view = viewOf(graph))
        view->refresh().UpdateAfterDataChange(false);
}
