/*
 * Gives code outside the graph windows access to a graph's curves by window number. Each call
 * finds the view through the main frame, then reads its curve set or hands the work to its
 * formulas, axes, table or refresh part. Calls that return a reference or work on a formula need
 * an existing graph and a valid formula index, while the refresh and selection calls do nothing
 * for a number without a graph view.
 */
#include "graph/ui/GraphCurveTargets.h"

#include "frame/ui/MainFrame.h"
#include "graph/ui/GraphView.h"

// The cast gives null when the number leads to no view or to one of another class. Nothing is
// cached, so a number is resolved against the windows open at that moment.
CGraphView* GraphCurveTargets::view(int graph) const
{
    return dynamic_cast<CGraphView*>(m_frame.GraphView(graph));
}

int GraphCurveTargets::graphCount() const
{
    return static_cast<int>(m_frame.graphs().views().size());
}

int GraphCurveTargets::formulaCount(int graph) const
{
    const CGraphView* v = view(graph);
    return v ? v->m_state.m_curves.formulaCount() : 0;
}

// This is the graph's own record, so writing to it changes the formula. Do not hold the reference
// across a deletion of formulas.
formula::EQDATA& GraphCurveTargets::formulaRecord(int graph, int formula)
{
    return view(graph)->m_state.m_curves.formula(formula).eqData;
}

formula::OPDATA& GraphCurveTargets::formulaCode(int graph, int formula)
{
    return view(graph)->m_state.m_curves.formula(formula).code;
}

void GraphCurveTargets::compileFormula(int graph, int formula)
{
    view(graph)->formulas().CompileFormula(formula);
}

// A caller that evaluates several formulas can pass 0 for refill and refill the table once at the
// end.
void GraphCurveTargets::evaluateFormula(int graph, int formula, int refill)
{
    view(graph)->formulas().EvaluateFormulaCurve(formula);
    if (refill)
        refillDataTable(graph);
}

const std::vector<double>& GraphCurveTargets::formulaValues(int graph, int formula) const
{
    return view(graph)->m_state.m_curves.formula(formula).y;
}

void GraphCurveTargets::refillDataTable(int graph)
{
    if (CGraphView* v = view(graph))
        v->tableLink().Refill();
}

bool GraphCurveTargets::formulaVisible(int graph, int formula) const
{
    return view(graph)->m_state.m_curves.formula(formula).format.IsPlotted();
}

// Only the counts are tested, not whether a curve is plotted, unlike formulaVisible. Formulas and
// free curves do not count.
bool GraphCurveTargets::showsModelOrDataCurves(int graph) const
{
    const CGraphView* v = view(graph);
    return v && (v->m_state.m_curves.modelFunctionCount() > 0 || v->m_state.m_curves.modelCurveCount() > 0);
}

void GraphCurveTargets::selectNoCurve(int graph)
{
    if (CGraphView* v = view(graph))
        v->m_state.m_selectedStroke = GraphViewState::kNothingSelected;
}

// Any nonzero legendOutdated asks for a new legend; the last two arguments have no effect here.
void GraphCurveTargets::updateAfterDataChange(int graph, int legendOutdated, int, int)
{
    if (CGraphView* v = view(graph))
        v->refresh().UpdateAfterDataChange(legendOutdated != 0);
}

void GraphCurveTargets::updateAfterValueChange(int graph)
{
    if (CGraphView* v = view(graph))
        v->refresh().UpdateAfterValueChange();
}

void GraphCurveTargets::redrawGraph(int graph)
{
    CGraphView* v = view(graph);
    if (!v)
        return;
    // The mark must be set for the repaint to build the strokes from the current values. Axis
    // limits and legend are not touched.
    v->m_state.m_rebuildStrokes = 1;
    v->update();
}

int GraphCurveTargets::currentGraph() const
{
    return m_frame.graphs().activeGraph();
}

void GraphCurveTargets::timeToSliderPos(int graph, double time)
{
    if (CGraphView* v = view(graph))
        v->axes().MoveCurrentTime(time);
}

void GraphCurveTargets::publishTimeSettings(int graph)
{
    if (CGraphView* v = view(graph))
        v->UpdateFrameTitle();
}

// The current time is fitted first, so that the slider is synchronised with the fitted time and
// not the previous one.
void GraphCurveTargets::fitTimeBar(double time)
{
    m_frame.graphs().FitCurrentTime(time);
    m_frame.SyncTimeSlider();
}
