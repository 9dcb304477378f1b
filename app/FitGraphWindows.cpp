#include "app/FitGraphWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <mutex>

#include "frame/ui/MainFrame.h"
#include "graph/CurveVisibility.h"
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
    return dynamic_cast<CGraphView*>(m_frame.GraphView(graph));
}

bool FitGraphWindows::isTimeGraph(int graph) const
{
    const CGraphView* view = View(graph);
    return view && view->m_isTimeGraph != 0;
}

analysis::FitCurveData FitGraphWindows::freeCurve(int graph, int curve) const
{
    const CGraphView* view = View(graph);
    if (!view || curve < 0 || curve >= view->m_curves.freeCurveCount())
        return {};
    const FreeCurve& free = view->m_curves.freeCurve(curve);
    if (free.xLink < 0 || free.xLink >= view->m_curves.xDatasetCount())
        return {};
    const std::vector<double>& x = view->m_curves.xDataset(free.xLink).values;
    return {x.data(), free.values.data(), static_cast<int>(std::min(x.size(), free.values.size())), free.xLink,
            free.name};
}

analysis::FitCurveData FitGraphWindows::xDataset(int graph, int dataset) const
{
    const CGraphView* view = View(graph);
    if (!view || dataset < 0 || dataset >= view->m_curves.xDatasetCount())
        return {};
    const XDataset& set = view->m_curves.xDataset(dataset);
    return {set.values.data(), nullptr, static_cast<int>(set.values.size()), -1, set.name};
}

analysis::FitFormula FitGraphWindows::formula(int graph, int index)
{
    CGraphView* view = View(graph);
    if (!view || index < 0 || index >= view->m_curves.formulaCount())
        return {};
    FormulaCurve& curve = view->m_curves.formula(index);
    return {&curve.code,      &curve.eqData, &view->formulaGraph(), curve.y.data(), static_cast<int>(curve.y.size()),
            curve.eqData.name};
}

void FitGraphWindows::refreshGraph(int graph)
{
    updateGraph(graph);
}

int FitGraphWindows::graphCount() const
{
    return m_frame.m_graphCount;
}

std::string FitGraphWindows::graphTitle(int graph) const
{
    const CGraphView* view = View(graph);
    return view ? view->m_title : std::string();
}

int FitGraphWindows::activeGraph() const
{
    return m_frame.m_activeGraph;
}

int FitGraphWindows::formulaCount(int graph) const
{
    const CGraphView* view = View(graph);
    return view ? view->m_curves.formulaCount() : 0;
}

int FitGraphWindows::formulaAbscissas(int graph, int formula) const
{
    const CGraphView* view = View(graph);
    if (!view || formula < 0 || formula >= view->m_curves.formulaCount())
        return kOwnAbscissas;
    const FormulaCurve& curve = view->m_curves.formula(formula);
    if (curve.eqData.ownPointCount > 0)
        return kOwnAbscissas;
    const int link = curve.xLink;
    return link < 0 ? ~link : kModelAbscissas;
}

int FitGraphWindows::freeCurveCount(int graph) const
{
    const CGraphView* view = View(graph);
    return view ? view->m_curves.freeCurveCount() : 0;
}

std::vector<int> FitGraphWindows::shownModelFunctions(int graph) const
{
    const CGraphView* view = View(graph);
    if (!view)
        return {};
    const std::vector<int32_t>& shown = view->m_curves.shownModelFunctions();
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
    if (function < 0 || function >= (timeFunctions ? data.FtTotal() : data.FxTotal()))
        return std::string();
    return timeFunctions ? data.FtName(function) : data.FxName(function);
}

std::pair<double, double> FitGraphWindows::axisRange(int graph) const
{
    const CGraphView* view = View(graph);
    return view ? std::pair{view->m_xMin, view->m_xMax} : std::pair{0.0, 1.0};
}

double FitGraphWindows::currentTime(int graph) const
{
    const CGraphView* view = View(graph);
    return view ? view->m_currentTime : 0.0;
}

void FitGraphWindows::updateGraph(int graph)
{
    CGraphView* view = View(graph);
    if (!view)
        return;
    for (int j = 0; j < view->m_curves.formulaCount(); ++j)
        if (view->m_curves.formula(j).eqData.errorFlag == 0)
            view->EvaluateFormulaCurve(j);
    view->UpdateAfterDataChange(false);
}

void FitGraphWindows::recomputeFromModelData()
{
    m_frame.UpdateGraphsFromModelData(-1, 0, 1, 1);
}

CGraphView* FitGraphWindows::CurrentFormula(int graph, int formula)
{
    CGraphView* view = View(graph);
    if (!view || formula >= view->m_curves.formulaCount())
        return nullptr;
    view->m_selectedStroke =
        formula < 0 ? GraphViewState::kNothingSelected : view->m_curves.StrokeOf({CurveKind::Formula, formula});
    return view;
}

void FitGraphWindows::OpenFormulaWindow(int graph, int formula)
{
    CGraphView* view = CurrentFormula(graph, formula);
    if (!view)
        return;
    if (auto* window = qobject_cast<QMdiSubWindow*>(view->parentWidget()))
        m_frame.mdiArea().setActiveSubWindow(window);
    view->setFocus();
    m_frame.ExecuteCommand(graphCmd::Formula);
}

void FitGraphWindows::NewFormula(int graph)
{
    OpenFormulaWindow(graph, -1);
}

void FitGraphWindows::EditFormula(int graph, int formula)
{
    if (formula >= 0)
        OpenFormulaWindow(graph, formula);
}

void FitGraphWindows::CopyCurve(int graph, int formula)
{
    if (CGraphView* view = formula >= 0 ? CurrentFormula(graph, formula) : nullptr)
        view->curveClipboard().OnCopyCurve();
}

void FitGraphWindows::CopyFormula(int graph, int formula)
{
    if (CGraphView* view = formula >= 0 ? CurrentFormula(graph, formula) : nullptr)
        view->curveClipboard().OnCopyFormula();
}

bool FitGraphWindows::formulaShown(int graph, int formula) const
{
    const CGraphView* view = View(graph);
    return view && FormulaShown(*view, formula);
}

void FitGraphWindows::SetFormulaShown(int graph, int formula, bool shown)
{
    CGraphView* view = View(graph);
    if (!view)
        return;
    int32_t abscissas = 0;
    if (shown) {
        std::lock_guard<platform::RecursiveLock> guard(view->modelData().dataLock());
        abscissas = view->Pipeline().FormulaAbscissas(formula).count;
    }
    const bool changed = shown ? ShowFormula(*view, formula, abscissas) : HideFormula(*view, formula);
    if (changed)
        view->UpdateAfterDataChange(true);
}

void FitGraphWindows::DeleteFormula(int graph, int formula)
{
    if (CGraphView* view = formula >= 0 ? CurrentFormula(graph, formula) : nullptr)
        view->curveClipboard().OnDeleteCurve();
}

void FitGraphWindows::DeleteModelFunction(int graph, int position)
{
    CGraphView* view = View(graph);
    if (!view || position < 0 || position >= view->m_curves.modelFunctionCount())
        return;
    view->m_selectedStroke = position;
    view->curveClipboard().OnDeleteCurve();
}

void FitGraphWindows::ChooseModelFunctions(int graph)
{
    CGraphView* view = View(graph);
    if (!view)
        return;
    if (auto* window = qobject_cast<QMdiSubWindow*>(view->parentWidget()))
        m_frame.mdiArea().setActiveSubWindow(window);
    m_frame.ExecuteCommand(graphCmd::SelectFunctions);
}
