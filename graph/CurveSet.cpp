/*
 * Keeps the curves of a graph in one list per kind and holds their numbering together when curves
 * or X datasets come and go. Curves refer to each other by position, so each insertion or removal
 * shifts the numbers stored in links, member lists, the drawing order, the fitting and the
 * additional times. A deletion enters through DeleteCurve, which turns the stroke into a kind and
 * index; the function for that kind then renumbers the references and finally deals with the
 * dataset the curve left. References written as ~k or -1 - k grow by one where plain indices drop
 * by one.
 */
#include "graph/CurveSet.h"

#include "core/FitRecords.h"
#include "core/FitStateEdits.h"
#include "core/FormulaData.h"

#include <algorithm>

namespace {

// Takes `removed` out of a list of curve numbers; numbers above it drop by one.
void removeNumber(std::vector<int32_t>& list, int32_t removed)
{
    // The removed number goes first, so that a later curve moving down to it is not mistaken for
    // it: taking 2 out of {0, 2, 3, 1} leaves {0, 2, 1}.
    std::erase(list, removed);
    for (int32_t& entry : list)
        if (entry > removed)
            --entry;
}

// A member list writes formula a as a (>= 0) and free curve e as ~e.
void removeFormulaMember(std::vector<int32_t>& members, int32_t a)
{
    std::erase(members, a);
    // Free curves are negative here and a is 0 or more, so the test passes over them.
    for (int32_t& id : members)
        if (id > a)
            --id;
}

void removeFreeCurveMember(std::vector<int32_t>& members, int32_t e)
{
    std::erase(members, ~e);
    // Later free curves have smaller codes: with e = 1 the code -2 is erased, and free curve 2,
    // written -3, becomes -2.
    for (int32_t& id : members)
        if (id < ~e)
            ++id;
}

// The additional times a time graph's X dataset `k` gave go with it; those of
// later datasets of the graph follow their dataset.
void removeDatasetTimes(int32_t graph, int32_t k, AdditionalTimes& times)
{
    std::erase_if(times.datasets,
                  [&](const AdditionalTimes::DatasetTimes& d) { return d.graph == graph && d.dataset == k; });
    // Runs after the erasure, since dataset k + 1 is numbered k from here on and would otherwise
    // be erased too.
    for (AdditionalTimes::DatasetTimes& d : times.datasets)
        if (d.graph == graph && d.dataset > k)
            --d.dataset;
}

// A dataset of a fitting function lost the dataset it was weighted by: it is
// weighted by its own curve again, and a fit that used it must start anew.
void weighByOwnCurve(DATASETFITDATA& dataset, CurveRemoval& result)
{
    dataset.weightingDataset = OwnWeighting(dataset.dataset);
    constexpr int32_t kWeightedByDataset = 3;
    // The reset is asked for only when the dataset is in use and its error rule actually read the
    // lost weights; otherwise the fit's result did not depend on them.
    if (dataset.errorRule == kWeightedByDataset && dataset.inUse != 0)
        result.fittingResetNeeded = true;
}

// The fitting's removals ask for the kinds of graphs; without an answer
// every graph counts as one of coordinates.
TimeGraphTest kindsOfGraphs(const CurveSetReferences& references)
{
    if (references.timeGraph)
        return references.timeGraph;
    return [](int) { return false; };
}

// The fitting functions of the graph's curve `code` go as the fitting removes
// them, which keeps the other datasets' links and the fit's results right.
void removeFitFunctions(const CurveSetReferences& references, int32_t code)
{
    FitState& fit = *references.fit;
    const TimeGraphTest timeGraph = kindsOfGraphs(references);
    // Goes from the last function to the first, so that a removal does not shift the indices still
    // to be visited.
    for (auto k = static_cast<int>(fit.functions.size()) - 1; k >= 0; --k) {
        const FitFunction& function = fit.functions[static_cast<size_t>(k)];
        if (function.graph == references.graph && function.curve == code)
            RemoveFitFunction(fit, k, timeGraph);
    }
}

void renumberFittingForFormula(const CurveSetReferences& references, int32_t a, CurveRemoval& result)
{
    FitState& fit = *references.fit;
    const int32_t graph = references.graph;
    // Must come before the renumbering below: function curve a + 1 becomes a there and would be
    // removed along with the deleted one.
    removeFitFunctions(references, a);
    for (FitFunction& function : fit.functions) {
        if (function.graph != graph)
            continue;
        // Model functions are coded -1 - f in the same field, so being negative they keep their
        // code.
        if (function.curve > a)
            --function.curve;
        for (DATASETFITDATA& dataset : function.datasets) {
            // A weighting by formula a is written -1 - a. With a = 1, a reference of -2 loses its
            // dataset and -3 moves up to -2.
            if (dataset.weightingDataset == -1 - a)
                weighByOwnCurve(dataset, result);
            else if (dataset.weightingDataset < -1 - a)
                ++dataset.weightingDataset;
        }
    }
}

void renumberFittingForFreeCurve(const CurveSetReferences& references, int32_t e, CurveRemoval& result)
{
    FitState& fit = *references.fit;
    const int32_t graph = references.graph;
    for (FitFunction& function : fit.functions) {
        if (function.graph != graph)
            continue;
        // Datasets of free curves count their weighting references from 0.
        for (DATASETFITDATA& dataset : function.datasets) {
            // Other datasets write formulas as negative weighting references, which the formula
            // removal renumbers; a free curve going does not move those.
            if (dataset.dataset >= 0)
                continue;
            if (dataset.weightingDataset == e)
                weighByOwnCurve(dataset, result);
            else if (dataset.weightingDataset > e)
                --dataset.weightingDataset;
        }
    }
    // Only now do the datasets themselves go. A free curve is written -1 - e as a dataset but
    // plain e as a weighting reference, so the two passes shift in opposite directions.
    const TimeGraphTest timeGraph = kindsOfGraphs(references);
    for (auto k = static_cast<int>(fit.functions.size()) - 1; k >= 0; --k) {
        if (fit.functions[static_cast<size_t>(k)].graph != graph)
            continue;
        const std::vector<DATASETFITDATA>& datasets = fit.functions[static_cast<size_t>(k)].datasets;
        for (auto a = static_cast<int>(datasets.size()) - 1; a >= 0; --a)
            if (datasets[static_cast<size_t>(a)].dataset == -1 - e)
                RemoveFitDataset(fit, k, a, timeGraph);
        // Done after the removal, or the dataset of free curve e + 1 would take the code being
        // removed. With e = 1, -3 becomes -2.
        for (DATASETFITDATA& dataset : fit.functions[static_cast<size_t>(k)].datasets)
            if (dataset.dataset < -1 - e)
                ++dataset.dataset;
    }
}

int64_t valueBytes(const std::vector<double>& values)
{
    return 8 * static_cast<int64_t>(values.size());
}

} // namespace

// Every possible function gets its look up front, so modelFunction(f) is valid for f below
// kMaxCurves whatever the size of the family.
CurveSet::CurveSet()
    : m_modelFunctions(kMaxCurves)
{
}

// ---- Model functions.

int32_t CurveSet::ModelFunctionPosition(int32_t f) const
{
    return f >= 0 && at(f) < m_modelPositions.size() ? m_modelPositions[at(f)] : -1;
}

void CurveSet::SetModelFamily(int32_t count)
{
    m_shownModelFunctions.clear();
    // The length of this list is the family's size, and -1 marks a function that is not shown.
    m_modelPositions.assign(at(std::clamp(count, 0, kMaxCurves)), -1);
}

void CurveSet::ResetModelLooks(int32_t first, const CURVEFORMAT& format)
{
    for (int32_t f = std::max(first, 0); f < kMaxCurves; ++f) {
        ModelFunctionCurve& curve = m_modelFunctions[at(f)];
        curve = ModelFunctionCurve{};
        curve.format = format;
        curve.format.number = f;
    }
}

int32_t CurveSet::ShowModelFunctions(const std::vector<int32_t>& chosen)
{
    std::fill(m_modelPositions.begin(), m_modelPositions.end(), -1);
    m_shownModelFunctions.clear();
    for (int32_t f : chosen) {
        // A position already set marks a repeated choice. In a family of 6, {4, 9, 4} shows
        // function 4 once and drops 9.
        if (f < 0 || at(f) >= m_modelPositions.size() || m_modelPositions[at(f)] >= 0)
            continue;
        // Taken before the push, when the count still equals the place the function is about to
        // get.
        m_modelPositions[at(f)] = modelFunctionCount();
        m_shownModelFunctions.push_back(f);
    }
    return modelFunctionCount();
}

// ---- Adding curves.

int32_t CurveSet::InsertModelCurve(int32_t position, ModelCurve curve)
{
    const int32_t k = std::clamp(position, 0, modelCurveCount());
    m_modelCurves.insert(m_modelCurves.begin() + k, std::move(curve));
    return k;
}

int32_t CurveSet::AppendFormula(FormulaCurve curve, bool shown)
{
    // With 2 formulas the free curves are numbered from 2. They move up to start at 3 before the
    // new formula enters the lists as 2, or it would be shifted as well.
    const int32_t j = formulaCount();
    // Free curves follow the formulas in the drawing order.
    for (auto* list : {&m_curveOrder, &m_shownCurves})
        for (int32_t& v : *list)
            if (v >= j)
                ++v;
    curve.viewData.formula = j;
    // A formula with its own number of points is not listed as a member even when its link names a
    // dataset.
    if (curve.inXDataset() && ~curve.xLink < xDatasetCount())
        m_xDatasets[at(~curve.xLink)].members.push_back(j);
    m_formulas.push_back(std::move(curve));
    m_curveOrder.push_back(j);
    if (shown)
        m_shownCurves.push_back(j);
    return j;
}

int32_t CurveSet::AppendFreeCurve(FreeCurve curve, bool shown)
{
    const int32_t e = freeCurveCount();
    if (curve.xLink >= 0 && curve.xLink < xDatasetCount()) {
        // New free curves follow the free curves already there, before the formulas.
        std::vector<int32_t>& members = m_xDatasets[at(curve.xLink)].members;
        members.insert(std::find_if(members.begin(), members.end(), [](int32_t id) { return id >= 0; }), ~e);
    }
    m_freeCurves.push_back(std::move(curve));
    // The order number depends on the formula count: with 4 formulas, free curve 0 is number 4.
    const int32_t number = formulaCount() + e;
    m_curveOrder.push_back(number);
    if (shown)
        m_shownCurves.push_back(number);
    return e;
}

void CurveSet::ReserveForFreeCurves(size_t count)
{
    m_freeCurves.reserve(m_freeCurves.size() + count);
    m_curveOrder.reserve(m_curveOrder.size() + count);
    m_shownCurves.reserve(m_shownCurves.size() + count);
    m_xDatasets.reserve(m_xDatasets.size() + 1);
}

int32_t CurveSet::AddXDataset(XDataset dataset)
{
    m_xDatasets.push_back(std::move(dataset));
    return xDatasetCount() - 1;
}

// ---- Shown curves.

bool CurveSet::HideCurve(int32_t number)
{
    return std::erase(m_shownCurves, number) > 0;
}

bool CurveSet::ShowCurve(int32_t number)
{
    if (std::find(m_shownCurves.begin(), m_shownCurves.end(), number) != m_shownCurves.end())
        return false;
    // With the order {2, 0, 1, 3} and {2, 3} shown, showing 0 tries 1, which is hidden, then finds
    // 3 and gives {2, 0, 3}. A failed search leaves the end position, so a curve with no shown
    // successor goes last.
    const auto self = std::find(m_curveOrder.begin(), m_curveOrder.end(), number);
    auto at = m_shownCurves.end();
    for (auto after = self == m_curveOrder.end() ? self : self + 1; after != m_curveOrder.end(); ++after) {
        at = std::find(m_shownCurves.begin(), m_shownCurves.end(), *after);
        if (at != m_shownCurves.end())
            break;
    }
    m_shownCurves.insert(at, number);
    return true;
}

// ---- Removing curves.

int64_t CurveSet::RemoveXDataset(int32_t k)
{
    if (k < 0 || k >= xDatasetCount())
        return 0;
    // Links to later datasets are smaller than ~k: when dataset 1 goes, a link of -3 to dataset 2
    // becomes -2. Links to model sets are 0 or more and stay.
    for (FormulaCurve& f : m_formulas) {
        if (f.xLink < ~k)
            ++f.xLink;
        // So does the X dataset reference of a record whose formula takes its
        // values from a user X dataset.
        formula::EQDATA& eq = f.eqData;
        if (eq.ownPointCount <= 0 && eq.xDatasetLink < 0 && eq.modelLink < ~k)
            ++eq.modelLink;
    }
    // Counted before the erasure, while k still names the dataset that goes.
    const int64_t bytes = valueBytes(m_xDatasets[at(k)].values);
    m_xDatasets.erase(m_xDatasets.begin() + k);
    for (FreeCurve& c : m_freeCurves)
        if (c.xLink > k)
            --c.xLink;
    return bytes;
}

void CurveSet::RemoveIfEmpty(int32_t k, const CurveSetReferences& references, CurveRemoval& result)
{
    if (k < 0 || k >= xDatasetCount() || !m_xDatasets[at(k)].members.empty())
        return;
    // The additional times are renumbered after the dataset is gone, and only when the caller
    // passes them.
    result.freedBytes += RemoveXDataset(k);
    result.removedXDataset = k;
    if (references.additionalTimes)
        removeDatasetTimes(references.graph, k, *references.additionalTimes);
}

void CurveSet::KeepLoneFormulaCount(int32_t k, CurveRemoval& result)
{
    if (k < 0 || k >= xDatasetCount())
        return;
    const XDataset& set = m_xDatasets[at(k)];
    // A free curve left alone needs nothing, because the count of values is kept only in formula
    // records.
    if (set.members.size() != 1 || set.members.front() < 0 || set.members.front() >= formulaCount())
        return;
    m_formulas[at(set.members.front())].TakeOwnXDataset(set.values.size());
    result.formulaRecordChanged = true;
}

void CurveSet::RemoveFromOrder(int32_t number)
{
    removeNumber(m_curveOrder, number);
    removeNumber(m_shownCurves, number);
}

void CurveSet::DeleteModelFunction(int32_t position, const CurveSetReferences& references)
{
    // The position is a place among the shown functions, while the fitting and the position list
    // know the function by its family number.
    const int32_t f = m_shownModelFunctions[at(position)];
    if (references.fit)
        removeFitFunctions(references, -1 - f);
    if (at(f) < m_modelPositions.size())
        m_modelPositions[at(f)] = -1;
    m_shownModelFunctions.erase(m_shownModelFunctions.begin() + position);
    // Later functions move down one place: with {5, 2, 7} shown, deleting position 0 gives
    // function 2 place 0 and function 7 place 1.
    for (size_t i = at(position); i < m_shownModelFunctions.size(); ++i) {
        const int32_t moved = m_shownModelFunctions[i];
        if (at(moved) < m_modelPositions.size())
            m_modelPositions[at(moved)] = static_cast<int32_t>(i);
    }
}

void CurveSet::DeleteFormula(int32_t a, const CurveSetReferences& references, CurveRemoval& result)
{
    if (references.fit)
        renumberFittingForFormula(references, a, result);
    const FormulaCurve& gone = m_formulas[at(a)];
    // Read before the erasure, which ends the reference. A formula that is not a member yields -1,
    // and both dataset steps at the end ignore it.
    const int32_t dataset = gone.inXDataset() ? ~gone.xLink : -1;
    m_formulas.erase(m_formulas.begin() + a);
    // The editor records of the later formulas take their new indices.
    for (size_t j = at(a); j < m_formulas.size(); ++j)
        m_formulas[j].viewData.formula = static_cast<int32_t>(j);
    // Every dataset is visited, not just the one left, because later formulas may be members
    // anywhere.
    for (XDataset& set : m_xDatasets)
        removeFormulaMember(set.members, a);
    RemoveFromOrder(a);
    // This has to precede RemoveIfEmpty: once that has erased a dataset, the same index names the
    // next one.
    KeepLoneFormulaCount(dataset, result);
    RemoveIfEmpty(dataset, references, result);
}

void CurveSet::DeleteFreeCurve(int32_t e, const CurveSetReferences& references, CurveRemoval& result)
{
    const int32_t x = m_freeCurves[at(e)].xLink;
    // These are the curve's own values, one per value of the dataset. If the dataset goes as well,
    // its values are added later: 100 values then count 800 + 800 bytes.
    if (x >= 0 && x < xDatasetCount())
        result.freedBytes += valueBytes(m_xDatasets[at(x)].values);
    m_freeCurves.erase(m_freeCurves.begin() + e);
    for (XDataset& set : m_xDatasets)
        removeFreeCurveMember(set.members, e);
    if (references.fit)
        renumberFittingForFreeCurve(references, e, result);
    // The formula count has not changed, so this is still the number the curve had in the drawing
    // order.
    RemoveFromOrder(formulaCount() + e);
    KeepLoneFormulaCount(x, result);
    RemoveIfEmpty(x, references, result);
}

CurveRemoval CurveSet::DeleteCurve(int32_t stroke, const CurveSetReferences& references)
{
    CurveRemoval result;
    const std::optional<CurveRef> curve = CurveOfStroke(stroke);
    if (!curve)
        return result;
    switch (curve->kind) {
    case CurveKind::ModelFunction: DeleteModelFunction(curve->index, references); break;
    // A model curve at a fixed coordinate has no number in the drawing order or in the member
    // lists, so erasing it leaves those as they are.
    case CurveKind::FixedX: m_modelCurves.erase(m_modelCurves.begin() + curve->index); break;
    case CurveKind::Formula: DeleteFormula(curve->index, references, result); break;
    case CurveKind::FreeCurve: DeleteFreeCurve(curve->index, references, result); break;
    }
    result.removed = true;
    // Reported for free curves too, since either kind leaving can shift the numbers formulas are
    // known by or linked through.
    result.formulaOrFreeCurve = curve->kind == CurveKind::Formula || curve->kind == CurveKind::FreeCurve;
    return result;
}

int32_t CurveSet::ClearModelCurves(const CurveSetReferences& references)
{
    const int32_t removed = modelFunctionCount() + modelCurveCount();
    // Taking the last one first leaves no later position to renumber.
    while (modelFunctionCount() > 0)
        DeleteModelFunction(modelFunctionCount() - 1, references);
    m_modelCurves.clear();
    return removed;
}

void CurveSet::CopyPointsFrom(const CurveSet& source)
{
    // Pairs curves by index and stops at the shorter list, so a set with fewer curves is not read
    // past its end.
    for (size_t k = 0; k < std::min(m_modelCurves.size(), source.m_modelCurves.size()); ++k) {
        m_modelCurves[k].values = source.m_modelCurves[k].values;
        m_modelCurves[k].bracket = source.m_modelCurves[k].bracket;
    }
    for (size_t j = 0; j < std::min(m_formulas.size(), source.m_formulas.size()); ++j) {
        m_formulas[j].x = source.m_formulas[j].x;
        m_formulas[j].y = source.m_formulas[j].y;
        m_formulas[j].timeIndex = source.m_formulas[j].timeIndex;
        m_formulas[j].time = source.m_formulas[j].time;
    }
}

// ---- Strokes and names.

int32_t CurveSet::curveStrokeCount() const
{
    return modelFunctionCount() + modelCurveCount() + formulaCount() + freeCurveCount();
}

std::optional<CurveRef> CurveSet::CurveOfStroke(int32_t stroke) const
{
    if (stroke < 0)
        return std::nullopt;
    // The counts must stand in the order of CurveKind, whose value is the loop index. With counts
    // 3, 2, 4 and 1, stroke 6 passes the first two kinds as 6 - 3 - 2 = 1 and is formula 1.
    const int32_t counts[] = {modelFunctionCount(), modelCurveCount(), formulaCount(), freeCurveCount()};
    for (int kind = 0; kind < 4; ++kind) {
        if (stroke < counts[kind])
            return CurveRef{static_cast<CurveKind>(kind), stroke};
        stroke -= counts[kind];
    }
    return std::nullopt;
}

int32_t CurveSet::StrokeOf(CurveRef curve) const
{
    const int32_t counts[] = {modelFunctionCount(), modelCurveCount(), formulaCount()};
    int32_t stroke = curve.index;
    // The reverse of CurveOfStroke: formula 1 behind 3 model functions and 2 model curves gives 1
    // + 3 + 2 = 6. Free curves add all three counts, so their own is not needed. The index is not
    // checked.
    for (int kind = 0; kind < static_cast<int>(curve.kind); ++kind)
        stroke += counts[kind];
    return stroke;
}

const CURVEFORMAT& CurveSet::Format(CurveRef curve) const
{
    switch (curve.kind) {
    // Looks are stored by family number, so the place among the shown functions is translated
    // first.
    case CurveKind::ModelFunction: return modelFunction(shownModelFunction(curve.index)).format;
    case CurveKind::FixedX: return modelCurve(curve.index).format;
    case CurveKind::Formula: return formula(curve.index).format;
    case CurveKind::FreeCurve: break;
    }
    return freeCurve(curve.index).format;
}

std::vector<std::string> CurveSet::Names() const
{
    std::vector<std::string> names;
    // Names come in stroke order, but without the model functions, so an index here is not a
    // stroke number.
    for (const ModelCurve& c : m_modelCurves)
        names.emplace_back(FixedTextView(c.curve.name));
    for (const FormulaCurve& f : m_formulas)
        names.push_back(f.eqData.name);
    for (const FreeCurve& c : m_freeCurves)
        names.push_back(c.name);
    return names;
}
