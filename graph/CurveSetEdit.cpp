/*
 * Deletes curves and X datasets from a graph whose curves are parallel arrays indexed by number,
 * with the counts kept beside them. DeleteCurve turns a stroke number into a kind and an index and
 * passes it to that kind's helper. The formula and free curve helpers then rewrite member lists,
 * curve order and fitting, and call afterMemberLeft, which drops an X dataset once its last member
 * is gone. Links use two encodings: a formula writes dataset k as ~k, a free curve as k. The
 * helpers leave m_curveCount and the selection to their callers.
 */
#include "graph/CurveSetEdit.h"

#include "core/FitRecords.h"
#include "core/FormulaData.h"
#include "graph/GraphViewState.h"

#include <algorithm>

namespace {

template <typename Container> void eraseAt(Container& items, int32_t at)
{
    // An index past the end is ignored, so an array shorter than its count is left as it is.
    if (at >= 0 && static_cast<size_t>(at) < items.size())
        items.erase(items.begin() + at);
}

// Takes `removed` out of a list of curve numbers; numbers above it drop by one.
void removeNumber(std::vector<int32_t>& list, int32_t removed)
{
    // The number goes before the others are lowered; the other way round, removed + 1 would become
    // removed and be erased too. Removing 1 from {0, 3, 1} gives {0, 2}.
    std::erase(list, removed);
    for (int32_t& entry : list)
        if (entry > removed)
            --entry;
}

// A member list writes formula a as a (>= 0) and free curve e as ~e.
void removeFormulaMember(std::vector<int32_t>& members, int32_t a)
{
    std::erase(members, a);
    // Free curve entries are negative, so they are never above a and keep their value.
    for (int32_t& id : members)
        if (id > a)
            --id;
}

void removeFreeCurveMember(std::vector<int32_t>& members, int32_t v)
{
    // Free curve 1 is stored as -2 and free curve 2 as -3, so removing 1 erases -2 and raises -3
    // to -2. Formula entries are never below ~v.
    std::erase(members, ~v);
    for (int32_t& id : members)
        if (id < ~v)
            ++id;
}

// The additional times a time graph's X dataset `k` gave go with it; those of
// later datasets of the graph follow their dataset.
void removeDatasetTimes(const GraphViewState& s, int32_t k, AdditionalTimes& times)
{
    const int32_t graph = s.m_windowNumber;
    std::erase_if(times.datasets,
                  [&](const AdditionalTimes::DatasetTimes& d) { return d.graph == graph && d.dataset == k; });
    for (AdditionalTimes::DatasetTimes& d : times.datasets)
        if (d.graph == graph && d.dataset > k)
            --d.dataset;
}

// The X dataset `k` lost a member: with none left it goes.
void afterMemberLeft(GraphViewState& s, int32_t k, const CurveSetReferences& references, CurveRemoval& result)
{
    // The departing curve must already be out of the member lists, as only an empty list lets the
    // dataset go. A link that names no dataset is ignored.
    if (k < 0 || k >= s.m_xDatasetCount || !s.m_xDatasetMembers[static_cast<size_t>(k)].empty())
        return;
    result.freedBytes += RemoveXDataset(s, k);
    result.removedXDataset = k;
    if (s.m_isTimeGraph != 0 && references.additionalTimes)
        removeDatasetTimes(s, k, *references.additionalTimes);
}

// A dataset of a fitting function lost the dataset it was weighted by: it is
// weighted by its own curve again, and a fit that used it must start anew.
void weighByOwnCurve(DATASETFITDATA& dataset, int32_t ownCurve, CurveRemoval& result)
{
    dataset.weightingDataset = ownCurve;
    constexpr int32_t kWeightedByDataset = 3;
    if (dataset.errorRule == kWeightedByDataset && dataset.inUse != 0)
        result.fittingResetNeeded = true;
}

void renumberFittingForFormula(FitState& fit, int32_t graph, int32_t a, CurveRemoval& result)
{
    // Functions on formula a go first, since lowering a + 1 to a beforehand would erase its
    // functions as well. Model functions have negative curve numbers (-1 - f), which the
    // renumbering below leaves alone.
    std::erase_if(fit.functions, [&](const FitFunction& f) { return f.graph == graph && f.curve == a; });
    for (FitFunction& function : fit.functions) {
        if (function.graph != graph)
            continue;
        if (function.curve > a)
            --function.curve;
        for (DATASETFITDATA& dataset : function.datasets) {
            // Formula a as a weighting source is -1 - a: when formula 2 goes, -3 is replaced by
            // the dataset's own curve and -4 (formula 3) becomes -3.
            if (dataset.weightingDataset == -1 - a)
                weighByOwnCurve(dataset, dataset.dataset >= 0 ? dataset.dataset : -1 - dataset.dataset, result);
            else if (dataset.weightingDataset < -1 - a)
                ++dataset.weightingDataset;
        }
    }
}

void renumberFittingForFreeCurve(FitState& fit, int32_t graph, int32_t v, CurveRemoval& result)
{
    for (FitFunction& function : fit.functions) {
        if (function.graph != graph)
            continue;
        // Datasets of free curves count their weighting references from 0.
        for (DATASETFITDATA& dataset : function.datasets) {
            if (dataset.dataset >= 0)
                continue;
            if (dataset.weightingDataset == v)
                weighByOwnCurve(dataset, -1 - dataset.dataset, result);
            else if (dataset.weightingDataset > v)
                --dataset.weightingDataset;
        }
        // Free curve v is -1 - v here. With v = 1, -2 is erased before -3 moves up to -2; in the
        // reverse order both would go.
        std::erase_if(function.datasets, [&](const DATASETFITDATA& d) { return d.dataset == -1 - v; });
        for (DATASETFITDATA& dataset : function.datasets)
            if (dataset.dataset < -1 - v)
                ++dataset.dataset;
    }
}

void deleteModelFunction(GraphViewState& s, int32_t position, FitState* fit)
{
    const int32_t f = s.m_modelFuncs[static_cast<size_t>(position)];
    if (fit)
        std::erase_if(fit->functions,
                      [&](const FitFunction& fn) { return fn.graph == s.m_windowNumber && fn.curve == -1 - f; });
    if (f >= 0 && static_cast<size_t>(f) < s.m_modelFuncSlot.size())
        s.m_modelFuncSlot[static_cast<size_t>(f)] = -1;
    eraseAt(s.m_modelFuncs, position);
    --s.m_modelFuncCount;
    // The functions behind the gap moved down one position, so their slots are written again.
    // Deleting position 0 of {4, 2, 7} sets slot 4 to -1, slot 2 to 0 and slot 7 to 1.
    for (size_t i = static_cast<size_t>(position); i < s.m_modelFuncs.size(); ++i) {
        const int32_t moved = s.m_modelFuncs[i];
        if (moved >= 0 && static_cast<size_t>(moved) < s.m_modelFuncSlot.size())
            s.m_modelFuncSlot[static_cast<size_t>(moved)] = static_cast<int32_t>(i);
    }
}

void deleteXtCurve(GraphViewState& s, int32_t k)
{
    eraseAt(s.m_xtCurves, k);
    eraseAt(s.m_xtFormats, k);
    eraseAt(s.m_xtAnalysis, k);
    eraseAt(s.m_xtValues, k);
    eraseAt(s.m_xtBracket, k);
    eraseAt(s.m_xtStroke, k);
    --s.m_xtCount;
}

void deleteFormula(GraphViewState& s, int32_t a, const CurveSetReferences& references, CurveRemoval& result)
{
    if (references.fit)
        renumberFittingForFormula(*references.fit, s.m_windowNumber, a, result);
    // Both values are read before the arrays shrink, because index a then belongs to the next
    // formula.
    const int32_t link = s.m_formulaXLink[static_cast<size_t>(a)];
    const bool onOwnGrid = s.m_formulaEqData[static_cast<size_t>(a)].ownPointCount > 0;
    eraseAt(s.m_formulaTexts, a);
    eraseAt(s.m_formulaEqData, a);
    eraseAt(s.m_formulaCode, a);
    eraseAt(s.m_formulaX, a);
    eraseAt(s.m_formulaY, a);
    eraseAt(s.m_formulaFormats, a);
    eraseAt(s.m_formulaAnalysis, a);
    eraseAt(s.m_formulaXLink, a);
    eraseAt(s.m_formulaFlags, a);
    eraseAt(s.m_formulaViewData, a);
    eraseAt(s.m_formulaStroke, a);
    eraseAt(s.m_formulaHasData, a);
    eraseAt(s.m_formulaTimeIndex, a);
    --s.m_formulaCount;
    for (std::vector<int32_t>& members : s.m_xDatasetMembers)
        removeFormulaMember(members, a);
    // Curve order numbers formulas first and free curves after them, so free curves drop by one
    // too: with three formulas, free curve 0 goes from 3 to 2.
    removeNumber(s.m_curveOrder, a);
    removeNumber(s.m_shownCurves, a);
    s.m_shownCurveCount = static_cast<int32_t>(s.m_shownCurves.size());
    // This has to follow the member list update above, since the dataset is tested for being
    // empty. A formula with its own points has no dataset to leave.
    if (link < 0 && !onOwnGrid)
        afterMemberLeft(s, ~link, references, result);
    s.CountFormulas();
}

void deleteFreeCurve(GraphViewState& s, int32_t v, const CurveSetReferences& references, CurveRemoval& result)
{
    const int32_t x = s.m_freeCurveXLink[static_cast<size_t>(v)];
    // The curve is counted at 8 bytes per X value of its dataset, and the dataset adds the same
    // again if it goes: 100 values give 800 or 1600 bytes. The size is read while the dataset
    // still exists.
    if (x >= 0 && x < s.m_xDatasetCount)
        result.freedBytes += 8 * static_cast<int64_t>(s.m_xDatasetValues[static_cast<size_t>(x)].size());
    eraseAt(s.m_freeCurveNames, v);
    eraseAt(s.m_freeCurveValues, v);
    eraseAt(s.m_freeCurveXLink, v);
    eraseAt(s.m_freeCurveFormats, v);
    eraseAt(s.m_freeCurveAnalysis, v);
    eraseAt(s.m_freeCurveSmoothing, v);
    eraseAt(s.m_freeCurveStroke, v);
    eraseAt(s.m_freeCurveFlags, v);
    --s.m_freeCurveCount;
    for (std::vector<int32_t>& members : s.m_xDatasetMembers)
        removeFreeCurveMember(members, v);
    if (references.fit)
        renumberFittingForFreeCurve(*references.fit, s.m_windowNumber, v, result);
    removeNumber(s.m_curveOrder, s.m_formulaCount + v);
    removeNumber(s.m_shownCurves, s.m_formulaCount + v);
    s.m_shownCurveCount = static_cast<int32_t>(s.m_shownCurves.size());
    afterMemberLeft(s, x, references, result);
}

} // namespace

CurveRemoval DeleteCurve(GraphViewState& s, int32_t stroke, const CurveSetReferences& references)
{
    CurveRemoval result;
    int32_t k = stroke;
    if (k < 0)
        return result;
    // Each failed test takes that kind's count off k. With 2 model functions, 1 XTDATA curve and 3
    // formulas, stroke 4 becomes 2, then 1, which is formula 1.
    if (k < s.m_modelFuncCount) {
        deleteModelFunction(s, k, references.fit);
    } else if ((k -= s.m_modelFuncCount) < s.m_xtCount) {
        deleteXtCurve(s, k);
    } else if ((k -= s.m_xtCount) < s.m_formulaCount) {
        deleteFormula(s, k, references, result);
        result.formulaOrFreeCurve = true;
    } else if ((k -= s.m_formulaCount) < s.m_freeCurveCount) {
        deleteFreeCurve(s, k, references, result);
        result.formulaOrFreeCurve = true;
    } else {
        return result;
    }
    result.removed = true;
    --s.m_curveCount;
    // Stroke numbers behind the removed curve have shifted, so a kept selection could point at a
    // different curve.
    s.m_selectedStroke = GraphViewState::kNothingSelected;
    return result;
}

bool ClearModelCurves(GraphViewState& s, FitState* fit)
{
    // Summed up front because the loops below bring both counts to zero, while m_curveCount is
    // lowered only once at the end.
    const int32_t removed = s.m_modelFuncCount + s.m_xtCount;
    if (removed == 0)
        return false;
    // Working from the back means no later function has to move to a new slot.
    while (s.m_modelFuncCount > 0)
        deleteModelFunction(s, s.m_modelFuncCount - 1, fit);
    while (s.m_xtCount > 0)
        deleteXtCurve(s, s.m_xtCount - 1);
    std::fill(s.m_modelFuncSlot.begin(), s.m_modelFuncSlot.end(), -1);
    s.m_curveCount -= removed;
    s.m_selectedStroke = GraphViewState::kNothingSelected;
    s.m_rebuildStrokes = 1;
    if (s.m_hasLegend != 0)
        s.m_legendOutdated = 1;
    return true;
}

int64_t RemoveXDataset(GraphViewState& s, int32_t k)
{
    if (k < 0 || k >= s.m_xDatasetCount)
        return 0;
    // Formula links are complements, so later datasets have smaller values: removing dataset 1
    // (-2) turns -3 into -2. Links to k itself stay unchanged, so its users must have left
    // beforehand.
    for (int32_t& link : s.m_formulaXLink)
        if (link < ~k)
            ++link;
    const int64_t bytes = 8 * static_cast<int64_t>(s.m_xDatasetValues[static_cast<size_t>(k)].size());
    eraseAt(s.m_xDatasetValues, k);
    eraseAt(s.m_xDatasetMembers, k);
    eraseAt(s.m_xDatasetFirstVisible, k);
    eraseAt(s.m_xDatasetLastVisible, k);
    eraseAt(s.m_xDatasetNames, k);
    eraseAt(s.m_xDatasetMaxPoints, k);
    --s.m_xDatasetCount;
    for (int32_t& link : s.m_freeCurveXLink)
        if (link > k)
            --link;
    return bytes;
}
