#include "program/GraphFormulas.h"

#include "platform/NoCase.h"

#include <algorithm>

namespace program {

namespace {

template <typename List> void EraseAt(List& list, int j)
{
    if (j < static_cast<int>(list.size()))
        list.erase(list.begin() + j);
}

// Curve order numbers: formulas first, then free curves. Formula j goes and
// every later number moves down one.
void RenumberCurveList(std::vector<int32_t>& list, int j)
{
    list.erase(std::remove(list.begin(), list.end(), j), list.end());
    for (int32_t& v : list)
        if (v > j)
            --v;
}

} // namespace

int NextCurveNumber(std::string_view prefix, const std::vector<std::string>& names)
{
    for (int n = 1;; ++n) {
        const std::string candidate = std::string(prefix) + std::to_string(n);
        if (std::none_of(names.begin(), names.end(),
                         [&](const std::string& name) { return platform::EqualNoCase(name, candidate); }))
            return n;
    }
}

void CollectCurveNames(const GraphViewState& graph, std::vector<std::string>& names)
{
    for (const formula::EQDATA& eq : graph.m_formulaEqData)
        names.push_back(eq.name);
    for (const std::string& name : graph.m_freeCurveNames)
        names.push_back(name);
    for (const XTDATA& curve : graph.m_xtCurves)
        names.emplace_back(FixedTextView(curve.name));
}

int32_t NewFormulaLink(const ModelSets& model, const GraphViewState& graph)
{
    if (model.providesFunctions)
        return model.records >= 2 ? 1 : 0;
    return graph.m_freeCurveCount > 0 && graph.m_xDatasetCount > 0 ? -1 : 0;
}

int AppendFormula(GraphViewState& graph, std::string name, int32_t link)
{
    const int j = graph.m_formulaCount;
    graph.m_formulaTexts.resize(j);
    graph.m_formulaTexts.emplace_back();
    formula::EQDATA& eq = graph.m_formulaEqData.emplace_back();
    eq.name = std::move(name);
    eq.ownPointCount = kNewFormulaPoints;
    graph.m_formulaCode.emplace_back();
    graph.m_formulaX.emplace_back();
    graph.m_formulaY.emplace_back();
    graph.m_formulaXLink.push_back(link);
    graph.m_formulaFormats.push_back(graph.m_defaultFormulaFormat);
    graph.m_formulaAnalysis.emplace_back();
    graph.m_formulaFlags.push_back(0);
    PRGVIEWDATA& view = graph.m_formulaViewData.emplace_back();
    view.subroutine = -1;
    view.graph = graph.m_windowNumber;
    view.formula = j;
    graph.m_formulaStroke.push_back(GraphViewState::kNoStroke);
    // Free curves follow the formulas in the curve order.
    for (auto* list : {&graph.m_curveOrder, &graph.m_shownCurves})
        for (int32_t& v : *list)
            if (v >= j)
                ++v;
    graph.m_curveOrder.push_back(j);
    graph.m_shownCurves.push_back(j);
    graph.m_shownCurveCount = static_cast<int32_t>(graph.m_shownCurves.size());
    graph.m_formulaCount = j + 1;
    graph.SizeFormulaWork();
    graph.CountFormulas();
    graph.CountStrokes();
    graph.m_rebuildStrokes = 1;
    return j;
}

void RemoveFormula(GraphViewState& graph, int j)
{
    if (j < 0 || j >= graph.m_formulaCount)
        return;
    EraseAt(graph.m_formulaTexts, j);
    EraseAt(graph.m_formulaEqData, j);
    EraseAt(graph.m_formulaCode, j);
    EraseAt(graph.m_formulaX, j);
    EraseAt(graph.m_formulaY, j);
    EraseAt(graph.m_formulaXLink, j);
    EraseAt(graph.m_formulaFormats, j);
    EraseAt(graph.m_formulaAnalysis, j);
    EraseAt(graph.m_formulaFlags, j);
    EraseAt(graph.m_formulaViewData, j);
    EraseAt(graph.m_formulaStroke, j);
    EraseAt(graph.m_formulaHasData, j);
    EraseAt(graph.m_formulaTimeIndex, j);
    for (size_t f = static_cast<size_t>(j); f < graph.m_formulaViewData.size(); ++f)
        graph.m_formulaViewData[f].formula = static_cast<int32_t>(f);
    RenumberCurveList(graph.m_curveOrder, j);
    RenumberCurveList(graph.m_shownCurves, j);
    graph.m_shownCurveCount = static_cast<int32_t>(graph.m_shownCurves.size());
    --graph.m_formulaCount;
    graph.SizeFormulaWork();
    graph.CountFormulas();
    graph.CountStrokes();
    graph.m_selectedStroke = GraphViewState::kNothingSelected;
    graph.m_rebuildStrokes = 1;
}

} // namespace program
