// The curve arrays of a graph's record in the project file, to and from the
// curve set.
#include "core/GraphRecord.h"
#include "formula/LocalValues.h"
#include "graph/CurveFormat.h"
#include "graph/CurveSet.h"
#include "graph/GraphRecordRepairs.h"

#include <algorithm>

namespace {

constexpr int32_t kLastLayer = static_cast<int32_t>(GraphLimitsRecord::kLayerCount) - 1;

int32_t sizeOf(const auto& v)
{
    return static_cast<int32_t>(v.size());
}

CURVEFORMAT clamped(CURVEFORMAT format)
{
    ClampStyleIndices(format);
    return format;
}

// A formula's link: a model set (the stored times in a graph of time
// functions, a layer's nodes in a coordinate graph) or, negative, X dataset ~v.
bool linkExists(int32_t link, bool timeGraph, int32_t xDatasets)
{
    // A graph of time functions accepts any non-negative link; elsewhere it has to be a layer
    // index.
    if (link >= 0)
        return timeGraph || link <= kLastLayer;
    // With two X datasets, -1 and -2 name datasets 0 and 1, while -3 names none.
    return ~link < xDatasets;
}

} // namespace

EqDataRecord SavedRecord(const FormulaCurve& curve)
{
    // The curve is const, so the local values of its code are combined with a copy of its EQDATA,
    // and the record is made from that copy.
    formula::EQDATA eq = curve.eqData;
    formula::TakeLiveValues(eq, curve.code.localValues);
    return RecordFromEqData(eq);
}

void CurveSet::FillRecord(int32_t familyCount, int32_t windowNumber, GRAPHRECORD& r) const
{
    r.modelFuncs = m_shownModelFunctions;
    // The count is held within 0 and kMaxCurves, which bounds the index into m_modelFunctions
    // below.
    const int32_t family = std::clamp(familyCount, 0, kMaxCurves);
    r.modelFormats.clear();
    r.modelAnalysis.clear();
    r.modelSmoothing.clear();
    for (int32_t f = 0; f < family; ++f) {
        const ModelFunctionCurve& curve = m_modelFunctions[at(f)];
        r.modelFormats.push_back(curve.format);
        r.modelFormats.back().number = f;
        r.modelAnalysis.push_back(curve.analysis);
        r.modelSmoothing.push_back(curve.smoothing);
    }
    r.xDatasets.clear();
    for (const XDataset& set : m_xDatasets)
        r.xDatasets.push_back({set.values, set.members, set.firstVisible, set.lastVisible, set.maxPoints, set.name});
    r.xtCurves.clear();
    for (const ModelCurve& c : m_modelCurves)
        r.xtCurves.push_back({c.curve, c.format, c.analysis});
    r.formulas.clear();
    for (const FormulaCurve& c : m_formulas) {
        GraphFormulaRecord& f = r.formulas.emplace_back();
        f.xLink = c.xLink;
        f.text = c.text;
        f.eqData = SavedRecord(c);
        f.format = c.format;
        f.analysis = c.analysis;
        // Values go into the record only when its EQDATA says they are kept; otherwise
        // storedValues stays empty.
        if (f.eqData.KeepsValues())
            f.storedValues = c.y;
        f.viewData = c.viewData;
        f.viewData.graph = windowNumber;
    }
    r.freeCurves.clear();
    for (const FreeCurve& c : m_freeCurves)
        r.freeCurves.push_back({c.xLink, c.name.substr(0, GraphFreeCurveRecord::kNameBytes - 1), c.values, c.format,
                                c.analysis, c.smoothing});
    r.curveOrder = m_curveOrder;
}

// Restores the model's own curves, leaving out and counting in `repairs` those the current model
// cannot supply. The family is set first because modelFamilyCount() bounds the checks that follow.
void CurveSet::RestoreModelCurves(GraphModelCurves curves, const CurveRestoreContext& context,
                                  GraphRecordRepairs& repairs)
{
    // Model functions: those the model has, each shown once.
    SetModelFamily(context.familyCount);
    std::vector<int32_t> shown;
    // With a family of 3, {1, 5, 1, 0} is shown as {1, 0}: 5 is out of range and the second 1 is a
    // repeat, so two drops are counted.
    for (int32_t f : curves.modelFuncs) {
        if (f < 0 || f >= modelFamilyCount() || std::find(shown.begin(), shown.end(), f) != shown.end())
            ++repairs.droppedModelFunctions;
        else
            shown.push_back(f);
    }
    ShowModelFunctions(shown);
    // The model may have grown or shrunk since saving, so only functions present on both sides
    // take a saved look. The analysis and smoothing lists are read with the same index and must
    // reach as far as the formats.
    const int32_t stored = std::min(modelFamilyCount(), sizeOf(curves.modelFormats));
    for (int32_t f = 0; f < stored; ++f) {
        ModelFunctionCurve& curve = m_modelFunctions[at(f)];
        curve.format = clamped(curves.modelFormats[at(f)]);
        curve.format.number = f;
        curve.analysis = curves.modelAnalysis[at(f)];
        curve.smoothing = curves.modelSmoothing[at(f)];
        curve.stroke = kNoStroke;
    }
    ResetModelLooks(stored, context.modelFormat);

    // Model curves of functions and layers the model has.
    m_modelCurves.clear();
    for (GraphXtCurveRecord& c : curves.xtCurves) {
        const XTDATA& curve = c.curve;
        if (curve.function < 0 || curve.function >= context.coordFunctionCount || curve.layer < 0 ||
            curve.layer > kLastLayer) {
            ++repairs.droppedXtCurves;
            continue;
        }
        ModelCurve& added = m_modelCurves.emplace_back();
        added.curve = curve;
        added.format = clamped(c.format);
        added.analysis = c.analysis;
    }
}

// Moves the contents out of `r`, which should not be read for its curves afterwards. X datasets,
// free curves and formulas are appended without clearing, so the set must start with none.
// Datasets come before formulas because link checks need their count, and the curve order comes
// last because it needs both curve counts.
void CurveSet::RestoreFromRecord(GRAPHRECORD& r, const CurveRestoreContext& context, GraphRecordRepairs& repairs)
{
    RestoreModelCurves({std::move(r.modelFuncs), std::move(r.modelFormats), std::move(r.modelAnalysis),
                        std::move(r.modelSmoothing), std::move(r.xtCurves)},
                       context, repairs);

    // X datasets with the members that name a curve.
    const int32_t formulas = sizeOf(r.formulas);
    const int32_t freeCurves = sizeOf(r.freeCurves);
    for (GraphXDatasetRecord& set : r.xDatasets) {
        XDataset& added = m_xDatasets.emplace_back();
        for (int32_t id : set.members) {
            // Checked against the record's counts, as the curves themselves are not restored yet.
            // With 2 formulas and 1 free curve, ids 0, 1 and -1 are kept, while 2 and -2 are
            // dropped.
            if (id >= 0 ? id < formulas : ~id < freeCurves)
                added.members.push_back(id);
            else
                ++repairs.droppedMembers;
        }
        added.values = std::move(set.values);
        added.firstVisible = set.firstVisible;
        added.lastVisible = set.lastVisible;
        added.name = std::move(set.name);
        added.maxPoints = set.maxPoints;
    }

    for (GraphFreeCurveRecord& c : r.freeCurves) {
        FreeCurve& added = m_freeCurves.emplace_back();
        added.xLink = c.xLink;
        added.name = c.name.substr(0, GraphFreeCurveRecord::kNameBytes - 1);
        added.values = std::move(c.values);
        added.format = clamped(c.format);
        added.analysis = c.analysis;
        added.smoothing = c.smoothing;
    }

    for (GraphFormulaRecord& f : r.formulas) {
        FormulaCurve& added = m_formulas.emplace_back();
        added.xLink = f.xLink;
        if (!linkExists(added.xLink, context.timeGraph, xDatasetCount())) {
            // A formula with a broken link is kept and falls back to link 0 instead of being
            // dropped.
            added.xLink = 0;
            ++repairs.relinkedFormulas;
        }
        added.text = std::move(f.text);
        added.eqData = EqDataFromRecord(f.eqData);
        added.y = std::move(f.storedValues);
        added.format = clamped(f.format);
        added.analysis = f.analysis;
        added.viewData = f.viewData;
        // The graph takes its present window number, whatever number was saved with the view data.
        added.viewData.graph = context.windowNumber;
    }
    repairs.curveOrderRebuilt = !RestoreCurveOrder(std::move(r.curveOrder));
}

// Accepts the order only if it is a permutation of all formula and free curve numbers: right
// length, each in range, none twice. Of three curves, {2, 0, 1} is kept, while {2, 0, 2} is
// replaced by {0, 1, 2}. Returns false when it was replaced.
bool CurveSet::RestoreCurveOrder(std::vector<int32_t> order)
{
    const int32_t curves = formulaCount() + freeCurveCount();
    std::vector<bool> seen(at(curves), false);
    bool complete = sizeOf(order) == curves;
    for (size_t i = 0; complete && i < order.size(); ++i) {
        const int32_t v = order[i];
        complete = v >= 0 && v < curves && !seen[at(v)];
        if (complete)
            seen[at(v)] = true;
    }
    m_curveOrder = std::move(order);
    if (!complete) {
        m_curveOrder.resize(at(curves));
        for (int32_t v = 0; v < curves; ++v)
            m_curveOrder[at(v)] = v;
    }
    m_shownCurves.clear();
    // The shown list is derived from the order and never read from the record, so it keeps the
    // same sequence with unplotted curves left out. With 2 formulas, number 3 is free curve 1.
    for (int32_t v : m_curveOrder) {
        const CURVEFORMAT& format =
            v < formulaCount() ? m_formulas[at(v)].format : m_freeCurves[at(v - formulaCount())].format;
        if (format.IsPlotted())
            m_shownCurves.push_back(v);
    }
    return complete;
}
