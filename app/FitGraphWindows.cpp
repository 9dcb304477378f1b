/*
 * Answers questions about the graph windows for curve fitting and carries out actions on them,
 * with graphs named by index. View looks the graph's view up afresh, and a missing one gives a
 * neutral value or no action. The curve data handed out holds raw pointers into vectors of the
 * view, so it is good only while those vectors stay unchanged. Copying and deleting work on the
 * graph's current curve, which is why the methods for them select a stroke first.
 */
#include "app/FitGraphWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

#include "frame/ui/MainFrame.h"
#include "graph/GraphCommands.h"
#include "graph/HostGraphModelData.h"
#include "graph/ui/GraphCurveClipboard.h"
#include "graph/ui/GraphView.h"

FitGraphWindows::FitGraphWindows(frame::CMainFrame& frame, ModelHost& host)
    : m_frame(frame)
    , m_host(host)
{
}

CGraphView* FitGraphWindows::View(int graph) const
{
    // The cast gives null both for an index without a view and for a view of another kind, so
    // callers have one test to make.
    return dynamic_cast<CGraphView*>(m_frame.GraphView(graph));
}

bool FitGraphWindows::isTimeGraph(int graph) const
{
    const CGraphView* view = View(graph);
    return view && view->isTimeGraph();
}

analysis::FitCurveData FitGraphWindows::freeCurve(int graph, int curve) const
{
    const CGraphView* view = View(graph);
    if (!view || curve < 0 || curve >= view->curves().freeCurveCount())
        return {};
    const FreeCurve& free = view->curves().freeCurve(curve);
    // The curve finds its abscissas through xLink; a link outside the X datasets gives empty data.
    if (free.xLink < 0 || free.xLink >= view->curves().xDatasetCount())
        return {};
    const std::vector<double>& x = view->curves().xDataset(free.xLink).values;
    // The shorter vector sets the point count, so that neither is read past its end: 100 abscissas
    // with 80 values give 80 points.
    return {x.data(), free.values.data(), static_cast<int>(std::min(x.size(), free.values.size())), free.xLink,
            free.name};
}

analysis::FitCurveData FitGraphWindows::xDataset(int graph, int dataset) const
{
    const CGraphView* view = View(graph);
    if (!view || dataset < 0 || dataset >= view->curves().xDatasetCount())
        return {};
    const XDataset& set = view->curves().xDataset(dataset);
    // An X dataset has no ordinates and no link of its own, hence the null pointer and the -1.
    return {set.values.data(), nullptr, static_cast<int>(set.values.size()), -1, set.name};
}

analysis::FitFormula FitGraphWindows::formula(int graph, int index)
{
    CGraphView* view = View(graph);
    if (!view || index < 0 || index >= view->curves().formulaCount())
        return {};
    const std::vector<double>& y = view->curves().formula(index).y;
    // Record, code and formula graph go out by address, not as copies, so they stay tied to this
    // view. The point count is that of the computed y values.
    formula::EQDATA& record = view->formulas().formulaRecord(index);
    return {&view->formulas().formulaCode(index), &record,    &view->formulas().formulaGraph(), y.data(),
            static_cast<int>(y.size()),           record.name};
}

void FitGraphWindows::refreshGraph(int graph)
{
    updateGraph(graph);
}

int FitGraphWindows::graphCount() const
{
    return m_frame.graphs().graphCount();
}

std::string FitGraphWindows::graphTitle(int graph) const
{
    const CGraphView* view = View(graph);
    return view ? view->title() : std::string();
}

int FitGraphWindows::activeGraph() const
{
    return m_frame.graphs().activeGraph();
}

int FitGraphWindows::formulaCount(int graph) const
{
    const CGraphView* view = View(graph);
    return view ? view->curves().formulaCount() : 0;
}

int FitGraphWindows::formulaAbscissas(int graph, int formula) const
{
    const CGraphView* view = View(graph);
    if (!view || formula < 0 || formula >= view->curves().formulaCount())
        return kOwnAbscissas;
    const FormulaCurve& curve = view->curves().formula(formula);
    // Points of the formula's own take precedence, whatever its link says.
    if (curve.eqData.ownPointCount > 0)
        return kOwnAbscissas;
    // A negative link holds the complement of an X dataset's index: -1 gives dataset 0 and -3
    // gives dataset 2. Zero or more means the model's abscissas.
    const int link = curve.xLink;
    return link < 0 ? ~link : kModelAbscissas;
}

int FitGraphWindows::freeCurveCount(int graph) const
{
    const CGraphView* view = View(graph);
    return view ? view->curves().freeCurveCount() : 0;
}

std::vector<int> FitGraphWindows::shownModelFunctions(int graph) const
{
    const CGraphView* view = View(graph);
    if (!view)
        return {};
    const std::vector<int32_t>& shown = view->curves().shownModelFunctions();
    return std::vector<int>(shown.begin(), shown.end());
}

int FitGraphWindows::modelFunctionCount(bool timeFunctions) const
{
    const HostGraphModelData data(m_host);
    return timeFunctions ? data.FtTotal() : data.FxTotal();
}

std::string FitGraphWindows::modelFunctionName(bool timeFunctions, int function) const
{
    const HostGraphModelData data(m_host);
    // The two kinds of function are numbered separately, so the bound has to come from the kind
    // asked for.
    if (function < 0 || function >= (timeFunctions ? data.FtTotal() : data.FxTotal()))
        return std::string();
    return timeFunctions ? data.FtName(function) : data.FxName(function);
}

std::pair<double, double> FitGraphWindows::axisRange(int graph) const
{
    const CGraphView* view = View(graph);
    // Without a view the range is 0 to 1, which still has a width.
    return view ? std::pair{view->xLimits().min, view->xLimits().max} : std::pair{0.0, 1.0};
}

double FitGraphWindows::currentTime(int graph) const
{
    const CGraphView* view = View(graph);
    return view ? view->state().m_currentTime : 0.0;
}

void FitGraphWindows::updateGraph(int graph)
{
    CGraphView* view = View(graph);
    if (!view)
        return;
    // Formulas with an error flag are not evaluated again. The refresh comes after the loop so
    // that it works from the new values.
    for (int j = 0; j < view->curves().formulaCount(); ++j)
        if (view->curves().formula(j).eqData.errorFlag == 0)
            view->formulas().EvaluateFormulaCurve(j);
    view->refresh().UpdateAfterDataChange(false);
}

void FitGraphWindows::recomputeFromModelData()
{
    m_frame.UpdateGraphsFromModelData(-1, 0, 1, 1);
}

// Makes the formula the graph's current curve and returns the view. A missing graph or too high an
// index gives null and leaves the selection alone. A negative index is accepted and clears the
// selection, which NewFormula relies on; methods that need an existing formula test the sign
// before they call.
CGraphView* FitGraphWindows::CurrentFormula(int graph, int formula)
{
    CGraphView* view = View(graph);
    if (!view || formula >= view->curves().formulaCount())
        return nullptr;
    view->SelectStroke(formula < 0 ? GraphViewState::kNothingSelected
                                   : view->curves().StrokeOf({CurveKind::Formula, formula}));
    return view;
}

void FitGraphWindows::OpenFormulaWindow(int graph, int formula)
{
    CGraphView* view = View(graph);
    if (!view || formula >= view->curves().formulaCount())
        return;
    // The graph is activated before its current curve is chosen: a formula
    // window it takes over from lets go of the current curve.
    if (auto* window = qobject_cast<QMdiSubWindow*>(view->parentWidget()))
        m_frame.mdiArea().setActiveSubWindow(window);
    view->setFocus();
    CurrentFormula(graph, formula);
    // The command names neither graph nor curve, so it depends on the activation and selection
    // made just before.
    m_frame.ExecuteCommand(graphCmd::Formula);
}

void FitGraphWindows::NewFormula(int graph)
{
    // With -1 no curve is selected when the formula command runs.
    OpenFormulaWindow(graph, -1);
}

void FitGraphWindows::EditFormula(int graph, int formula)
{
    // A negative index has to stop here, since OpenFormulaWindow would take it as a request for a
    // new formula.
    if (formula >= 0)
        OpenFormulaWindow(graph, formula);
}

void FitGraphWindows::CopyCurve(int graph, int formula)
{
    // Without the sign test, -1 would clear the selection and the copy would run with no current
    // curve.
    if (CGraphView* view = formula >= 0 ? CurrentFormula(graph, formula) : nullptr)
        view->curveClipboard().OnCopyCurve();
}

void FitGraphWindows::CopyFormula(int graph, int formula)
{
    if (CGraphView* view = formula >= 0 ? CurrentFormula(graph, formula) : nullptr)
        view->curveClipboard().OnCopyFormula();
}

bool FitGraphWindows::FormatFormula(int graph, int formula)
{
    CGraphView* view = formula >= 0 ? CurrentFormula(graph, formula) : nullptr;
    if (!view)
        return false;
    const std::optional<graph::CurveFormatOutcome> outcome =
        view->formats().Format(view->curves().StrokeOf({CurveKind::Formula, formula}));
    // No outcome from the formatting counts as an unchanged name.
    return outcome && outcome->nameChanged;
}

bool FitGraphWindows::formulaShown(int graph, int formula) const
{
    const CGraphView* view = View(graph);
    return view && view->formulas().formulaShown(formula);
}

void FitGraphWindows::SetFormulaShown(int graph, int formula, bool shown)
{
    if (CGraphView* view = View(graph))
        view->formulas().SetFormulaShown(formula, shown);
}

void FitGraphWindows::DeleteFormula(int graph, int formula)
{
    if (CGraphView* view = formula >= 0 ? CurrentFormula(graph, formula) : nullptr)
        view->curveClipboard().OnDeleteCurve();
}

void FitGraphWindows::DeleteModelFunction(int graph, int position)
{
    CGraphView* view = View(graph);
    if (!view || position < 0 || position >= view->curves().modelFunctionCount())
        return;
    // A model function's position serves directly as its stroke number, while formulas go through
    // StrokeOf.
    view->SelectStroke(position);
    view->curveClipboard().OnDeleteCurve();
}

void FitGraphWindows::ChooseModelFunctions(int graph)
{
    CGraphView* view = View(graph);
    if (!view)
        return;
    // The command sent to the frame carries no graph, so this graph's window is made the active
    // one first.
    if (auto* window = qobject_cast<QMdiSubWindow*>(view->parentWidget()))
        m_frame.mdiArea().setActiveSubWindow(window);
    m_frame.ExecuteCommand(graphCmd::SelectFunctions);
}
