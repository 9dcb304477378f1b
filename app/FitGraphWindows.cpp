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

namespace {

template <typename T> bool Within(int index, const std::vector<T>& values)
{
    return index >= 0 && static_cast<size_t>(index) < values.size();
}

} // namespace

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
    if (!view || curve < 0 || curve >= view->m_freeCurveCount || !Within(curve, view->m_freeCurveValues))
        return {};
    const int link = view->m_freeCurveXLink[static_cast<size_t>(curve)];
    if (!Within(link, view->m_xDatasetValues))
        return {};
    const std::vector<double>& x = view->m_xDatasetValues[static_cast<size_t>(link)];
    const std::vector<double>& y = view->m_freeCurveValues[static_cast<size_t>(curve)];
    return {x.data(), y.data(), static_cast<int>(std::min(x.size(), y.size())), link,
            view->m_freeCurveNames[static_cast<size_t>(curve)]};
}

analysis::FitCurveData FitGraphWindows::xDataset(int graph, int dataset) const
{
    const CGraphView* view = View(graph);
    if (!view || !Within(dataset, view->m_xDatasetValues))
        return {};
    const std::vector<double>& x = view->m_xDatasetValues[static_cast<size_t>(dataset)];
    return {x.data(), nullptr, static_cast<int>(x.size()), -1,
            Within(dataset, view->m_xDatasetNames) ? view->m_xDatasetNames[static_cast<size_t>(dataset)] : ""};
}

analysis::FitFormula FitGraphWindows::formula(int graph, int index)
{
    CGraphView* view = View(graph);
    if (!view || index < 0 || index >= view->m_formulaCount)
        return {};
    const size_t j = static_cast<size_t>(index);
    const std::vector<double>& y = view->m_formulaY[j];
    return {&view->m_formulaCode[j],    &view->m_formulaEqData[j],    &view->formulaGraph(), y.data(),
            static_cast<int>(y.size()), view->m_formulaEqData[j].name};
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
    return view ? view->m_formulaCount : 0;
}

int FitGraphWindows::formulaAbscissas(int graph, int formula) const
{
    const CGraphView* view = View(graph);
    if (!view || formula < 0 || formula >= view->m_formulaCount)
        return kOwnAbscissas;
    const size_t j = static_cast<size_t>(formula);
    if (view->m_formulaEqData[j].ownPointCount > 0)
        return kOwnAbscissas;
    const int link = view->m_formulaXLink[j];
    return link < 0 ? ~link : kModelAbscissas;
}

int FitGraphWindows::freeCurveCount(int graph) const
{
    const CGraphView* view = View(graph);
    return view ? view->m_freeCurveCount : 0;
}

std::vector<int> FitGraphWindows::shownModelFunctions(int graph) const
{
    const CGraphView* view = View(graph);
    if (!view)
        return {};
    const int count = std::clamp<int>(view->m_modelFuncCount, 0, static_cast<int>(view->m_modelFuncs.size()));
    return std::vector<int>(view->m_modelFuncs.begin(), view->m_modelFuncs.begin() + count);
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
    for (int j = 0; j < view->m_formulaCount; ++j)
        if (view->m_formulaEqData[static_cast<size_t>(j)].errorFlag == 0)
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
    if (!view || formula >= view->m_formulaCount)
        return nullptr;
    view->m_selectedStroke =
        formula < 0 ? GraphViewState::kNothingSelected : view->m_modelFuncCount + view->m_xtCount + formula;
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
    if (!view || position < 0 || position >= view->m_modelFuncCount)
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
