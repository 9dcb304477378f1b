/*
 * Gives one curve an X dataset of its own, and hands one largest number of points to the curves on
 * an abscissa set. In relinking, the curve first leaves its set or, as its only member, marks it
 * for reuse; only then are the source's values copied and stored. Links and member lists are
 * stored separately, so a new set needs both written here. A user dataset k is passed as ~k
 * throughout, which lets a sign test tell it from the stored times or a record.
 */
#include "graph/CurveRelink.h"

#include <algorithm>
#include <mutex>
#include <optional>

namespace {

int64_t valueBytes(size_t count)
{
    return static_cast<int64_t>(count * sizeof(double));
}

// The values of a system set: the stored times in a time graph, else the
// nodes of record `record` at the graph's current time (none without one).
std::vector<double> SystemSetValues(const GraphViewState& s, GraphModelData& data, int32_t record)
{
    // The lock covers the copying too, so the returned vector no longer depends on the model's
    // arrays once it is released.
    std::lock_guard<platform::RecursiveLock> guard(data.dataLock());
    if (s.m_isTimeGraph != 0) {
        const double* times = data.Times();
        // Without stored times the count is 0, so the range built from the null pointer is empty.
        const int32_t count = times ? data.TimeCount() : 0;
        return std::vector<double>(times, times + std::max(count, 0));
    }
    if (s.m_currentTimeIndex < 0 || record >= data.RecordCount())
        return {};
    const formula::NodeProfileData grid = data.Grid(record, s.m_currentTimeIndex);
    std::vector<double> values(static_cast<size_t>(std::max(grid.nodeCount, 0)));
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = grid.nodesDouble ? grid.nodesDouble[i] : grid.nodesFloat ? grid.nodesFloat[i] : 0.0;
    return values;
}

struct SourceCopy {
    std::vector<double> values;
    std::string name;
};

SourceCopy CopySource(const GraphViewState& s, GraphModelData& data, int32_t source, const std::string& axisTitle)
{
    const CurveSet& curves = s.m_curves;
    // ~source turns -1 into dataset 0 and -3 into dataset 2. kNoRelinkSource becomes the largest
    // int32_t, which no dataset count exceeds, so it falls through to the empty copy.
    if (source < 0 && ~source < curves.xDatasetCount())
        return {curves.xDataset(~source).values, curves.xDataset(~source).name};
    if (source >= 0)
        return {SystemSetValues(s, data, source), axisTitle};
    return {{}, axisTitle};
}

} // namespace

RelinkResult RelinkCurve(GraphViewState& s, GraphModelData& data, const RelinkRequest& request,
                         const std::string& axisTitle)
{
    CurveSet& curves = s.m_curves;
    const bool isFormula = request.curve >= 0;
    const bool unlinkedFormula = isFormula && request.curve >= curves.formulaCount();
    // With 3 formulas, request 1 is formula 1 with its link and request 4 is formula 4 - 3 = 1
    // taken as unlinked. Request 7 gives 4, which the next check refuses.
    const int32_t index = !isFormula ? ~request.curve
        : unlinkedFormula            ? request.curve - curves.formulaCount()
                                     : request.curve;
    if (isFormula ? index >= curves.formulaCount() : index >= curves.freeCurveCount())
        return {};
    const int32_t memberId = isFormula ? index : ~index;
    RelinkResult result;

    // Step 1: the set the curve leaves, or reuses when it is its only member.
    int32_t reuse = -1;
    int32_t set = -1;
    if (isFormula) {
        // The set the formula is a member of: a formula still on its own
        // grid keeps the link a new formula names without being a member.
        const FormulaCurve& f = curves.formula(index);
        if (!unlinkedFormula && f.inXDataset() && ~f.xLink < curves.xDatasetCount()) {
            const std::vector<int32_t>& members = curves.xDataset(~f.xLink).members;
            if (std::find(members.begin(), members.end(), memberId) != members.end())
                set = ~f.xLink;
        }
    } else {
        set = curves.freeCurve(index).xLink;
        // Free curves go on only from a set with two or more members, so a set marked for reuse
        // below is a formula's.
        if (set < 0 || set >= curves.xDatasetCount() || curves.xDataset(set).members.size() <= 1)
            return {};
    }
    if (set >= 0) {
        XDataset& dataset = curves.xDataset(set);
        if (dataset.members.size() <= 1) {
            if (request.source == ~set)
                return {};
            reuse = set;
        } else {
            // Another member stays behind, so the set keeps its number, which request.source may
            // name for the copy below.
            curves.TakeOutOfXDataset(set, memberId);
            result.changed = true;
        }
    }

    // Step 2: only taken out.
    if (!request.create) {
        if (reuse < 0)
            return {-1, 0, result.changed};
        result.bytesAdded = -curves.RemoveXDataset(reuse);
        result.set = reuse;
        result.changed = true;
        return result;
    }

    // Steps 3 to 7: a set of its own with a copy of the source's values.
    SourceCopy copy = CopySource(s, data, request.source, axisTitle);
    result.bytesAdded = valueBytes(copy.values.size());
    result.changed = true;
    if (reuse >= 0) {
        XDataset& dataset = curves.xDataset(reuse);
        // Only the difference counts: 250 new values in place of 100 give 2000 - 800 = 1200 bytes.
        result.bytesAdded -= valueBytes(dataset.values.size());
        dataset.values = std::move(copy.values);
        dataset.name = std::move(copy.name);
        dataset.firstVisible = -1;
        dataset.lastVisible = -1;
        if (isFormula)
            curves.formula(index).TakeOwnXDataset(dataset.values.size());
        result.set = reuse;
        return result;
    }
    XDataset dataset;
    dataset.values = std::move(copy.values);
    dataset.members = {memberId};
    dataset.name = std::move(copy.name);
    // Read before the move, after which the vector's size can no longer be relied on.
    const size_t count = dataset.values.size();
    result.set = curves.AddXDataset(std::move(dataset));
    if (isFormula) {
        FormulaCurve& f = curves.formula(index);
        // The link alone is not enough for a formula with a positive own number of points:
        // inXDataset stays false until TakeOwnXDataset turns, say, 50 into -50.
        f.xLink = ~result.set;
        f.TakeOwnXDataset(count);
    } else {
        curves.freeCurve(index).xLink = result.set;
    }
    return result;
}

int32_t* CommonMaxPoints(GraphViewState& s, int32_t set)
{
    return const_cast<int32_t*>(CommonMaxPoints(static_cast<const GraphViewState&>(s), set));
}

const int32_t* CommonMaxPoints(const GraphViewState& s, int32_t set)
{
    if (set < 0)
        return ~set < s.m_curves.xDatasetCount() ? &s.m_curves.xDataset(~set).maxPoints : nullptr;
    if (s.m_isTimeGraph != 0)
        return &s.m_modelMaxPoints;
    return set < GraphViewState::kLayerCount ? &s.m_layerMaxPoints[static_cast<size_t>(set)] : nullptr;
}

std::vector<int32_t> PropagateMaxPoints(GraphViewState& s, const GraphModelData& data, int32_t largest, int32_t set,
                                        int mode)
{
    int32_t* common = CommonMaxPoints(s, set);
    if (!common || *common <= 0)
        return {};
    *common = largest;
    CurveSet& curves = s.m_curves;
    std::vector<int32_t> reset;
    auto give = [&](CURVEFORMAT& format, std::optional<CurveRef> shownAs) {
        // Compared before the number is overwritten, since a negative mode resets just the curves
        // whose number differed. A model function that is not shown takes the number but has no
        // stroke to return.
        const bool changed = format.maxPoints != largest;
        format.maxPoints = largest;
        if (shownAs && (mode > 0 || (mode < 0 && changed)))
            reset.push_back(curves.StrokeOf(*shownAs));
    };
    auto formulaOn = [&](int32_t j) { give(curves.formula(j).format, CurveRef{CurveKind::Formula, j}); };
    if (set < 0) {
        for (int32_t member : curves.xDataset(~set).members) {
            if (member >= 0 && member < curves.formulaCount())
                formulaOn(member);
            else if (member < 0 && ~member < curves.freeCurveCount())
                give(curves.freeCurve(~member).format, CurveRef{CurveKind::FreeCurve, ~member});
        }
        return reset;
    }
    for (int32_t f = 0; f < curves.modelFamilyCount(); ++f) {
        // All model functions of a time graph lie on the stored times; in a coordinate graph each
        // belongs to one record.
        if (s.m_isTimeGraph == 0 && data.FxRecord(f) != set)
            continue;
        const int32_t position = curves.ModelFunctionPosition(f);
        std::optional<CurveRef> shown;
        if (position >= 0)
            shown = CurveRef{CurveKind::ModelFunction, position};
        give(curves.modelFunction(f).format, shown);
    }
    if (s.m_isTimeGraph != 0) {
        for (int32_t k = 0; k < curves.modelCurveCount(); ++k)
            give(curves.modelCurve(k).format, CurveRef{CurveKind::FixedX, k});
    }
    for (int32_t j = 0; j < curves.formulaCount(); ++j) {
        const FormulaCurve& f = curves.formula(j);
        // In a time graph any link of 0 or more means the stored times, while a coordinate graph
        // needs the exact record. A positive own number of points excludes a formula whatever its
        // link.
        const bool onSet = s.m_isTimeGraph != 0 ? f.xLink >= 0 : f.xLink == set;
        if (f.eqData.ownPointCount <= 0 && onSet)
            formulaOn(j);
    }
    return reset;
}
