/*
 * Copies one curve out of a graph as titles, points, precision marks and a format. TakeCurve finds
 * the kind by walking the selection number through the counts, and a helper for that kind sets the
 * curve's name before it reaches for points, so a curve whose data cannot be had still leaves with
 * its name. The points go through takeValues, except a free curve's, which are copied directly; x
 * and y are cut to the shorter of the two.
 */
#include "graph/CurveCopy.h"

#include "graph/CurvePipeline.h"
#include "graph/GraphModelData.h"
#include "graph/GraphViewState.h"
#include "graph/LiveRanges.h"

namespace {

size_t at(int32_t i)
{
    return static_cast<size_t>(i);
}

void takeValues(int32_t count, const double* doubles, const float* floats, std::vector<double>& values, bool& single)
{
    // Doubles win when both arrays are given; the mark is set for values that come as floats
    // alone. It is set before the count is tested, so an empty curve carries it too.
    single = doubles == nullptr && floats != nullptr;
    values.clear();
    if (count <= 0 || (!doubles && !floats))
        return;
    values.reserve(at(count));
    for (int32_t i = 0; i < count; ++i)
        values.push_back(doubles ? doubles[i] : static_cast<double>(floats[i]));
}

void takeModelFunction(const GraphViewState& s, const GraphModelData& data, int32_t f, const AxisTitles& titles,
                       CopiedCurve& curve)
{
    if (s.m_isTimeGraph != 0) {
        curve.xTitle = titles.time;
        curve.yTitle = data.FtName(f);
        const formula::TimeFunctionData values = data.TimeFunction(f);
        const int32_t count = std::min(values.timeCount, values.valueCount);
        takeValues(count, values.times, nullptr, curve.x, curve.xSingle);
        takeValues(count, values.values, nullptr, curve.y, curve.ySingle);
        return;
    }
    curve.xTitle = titles.coordinate;
    // Here m_currentTimeIndex must not be used to look up a time or profile, so the curve gets its
    // bare function name and no points.
    if (!CurrentTimeStored(s, data)) {
        curve.yTitle = data.FxName(f);
        return;
    }
    curve.yTitle = plotdata::TitleAtTime(data.FxName(f), data.Times()[s.m_currentTimeIndex]);
    const formula::NodeProfileData grid = data.Grid(data.FxRecord(f), s.m_currentTimeIndex);
    const formula::NodeProfileData profile = data.Profile(f, s.m_currentTimeIndex);
    // Nodes without a value, or values without a node, are dropped: 101 nodes and 100 values give
    // 100 points.
    const int32_t count = std::min(grid.nodeCount, profile.nodeCount);
    takeValues(count, grid.nodesDouble, grid.nodesFloat, curve.x, curve.xSingle);
    takeValues(count, profile.valuesDouble, profile.valuesFloat, curve.y, curve.ySingle);
}

void takeXtCurve(const GraphViewState& s, const GraphModelData& data, int32_t k, const AxisTitles& titles,
                 CopiedCurve& curve)
{
    const XTDATA& xt = s.m_curves.modelCurve(k).curve;
    curve.xTitle = titles.time;
    curve.yTitle = std::string(FixedTextView(xt.name));
    const std::vector<double>& values = s.m_curves.modelCurve(k).values;
    const int32_t count = std::min(data.TimeCount(), static_cast<int32_t>(values.size()));
    takeValues(count, data.Times(), nullptr, curve.x, curve.xSingle);
    // The values are held in doubles, so takeValues would report double precision; its answer is
    // discarded and the mark set from the profile below.
    bool single = false;
    takeValues(count, values.data(), nullptr, curve.y, single);
    // Values computed from profiles kept in single precision have no more digits.
    const formula::NodeProfileData profile = data.Profile(xt.function, 0);
    curve.ySingle = profile.valuesFloat != nullptr;
}

void takeFormula(GraphViewState& s, const GraphModelData& data, CurvePipeline& pipeline, int32_t a,
                 const AxisTitles& titles, CopiedCurve& curve)
{
    const formula::EQDATA& eq = s.m_curves.formula(a).eqData;
    const formula::OPDATA& code = s.m_curves.formula(a).code;
    curve.xTitle = s.m_isTimeGraph != 0 ? titles.time : titles.coordinate;
    curve.yTitle = eq.name;
    // Code that reads model data (profiles, f(t) functions, the stored
    // arrays) names the time its values belong to.
    if (s.m_isTimeGraph == 0 && (code.usesFx != 0 || code.usesT != 0 || code.usesFt != 0 || code.usesModelData != 0)) {
        // Code that uses fx or t is titled with the stored time at the current index if there is
        // one; code that uses just ft or model data is titled with m_currentTime.
        const bool current = (code.usesFx != 0 || code.usesT != 0) && CurrentTimeStored(s, data);
        curve.yTitle = plotdata::TitleAtTime(eq.name, current ? data.Times()[s.m_currentTimeIndex] : s.m_currentTime);
    }
    // A formula in error keeps its titles but hands over no values.
    if (eq.errorFlag != 0)
        return;
    const std::vector<double>& y = s.m_curves.formula(a).y;
    const AbscissaView x = pipeline.FormulaAbscissas(a);
    const int32_t count = std::min(x.count, static_cast<int32_t>(y.size()));
    takeValues(count, x.xDouble, x.xFloat, curve.x, curve.xSingle);
    // The precision reported for y is dropped, so ySingle stays false as TakeCurve reset it.
    bool single = false;
    takeValues(count, y.data(), nullptr, curve.y, single);
}

void takeFreeCurve(const GraphViewState& s, int32_t e, CopiedCurve& curve)
{
    const int32_t link = s.m_curves.freeCurve(e).xLink;
    curve.yTitle = s.m_curves.freeCurve(e).name;
    // A link outside the x datasets leaves the curve its name and no points; this test must come
    // before the lookups by link below.
    if (link < 0 || link >= s.m_curves.xDatasetCount())
        return;
    curve.xTitle = s.m_curves.xDataset(link).name;
    const std::vector<double>& x = s.m_curves.xDataset(link).values;
    const std::vector<double>& y = s.m_curves.freeCurve(e).values;
    const size_t count = std::min(x.size(), y.size());
    curve.x.assign(x.begin(), x.begin() + static_cast<long>(count));
    curve.y.assign(y.begin(), y.begin() + static_cast<long>(count));
}

} // namespace

bool TakeCurve(GraphViewState& s, GraphModelData& data, CurvePipeline& pipeline, int32_t selection,
               const AxisTitles& titles, CopiedCurve& curve)
{
    // Clears what an earlier curve left, since the helpers can return early with fields unset.
    curve = CopiedCurve{};
    int32_t k = selection;
    if (k < 0)
        return false;
    if (k < s.m_curves.modelFunctionCount()) {
        // Selections count the shown functions, while names, profiles and formats go by function
        // number.
        const int32_t f = s.m_curves.shownModelFunction(k);
        takeModelFunction(s, data, f, titles, curve);
        curve.format = s.m_curves.modelFunction(f).format;
        // A model function's format is kept per function, without these words.
        curve.format.number = 0;
        curve.format.pointStep = 0;
        return true;
    }
    // The subtraction makes k the index within the next kind. With 2 model functions, 1 XTDATA
    // curve and 3 formulas, selection 4 gives 2, then 1: formula 1.
    if ((k -= s.m_curves.modelFunctionCount()) < s.m_curves.modelCurveCount()) {
        takeXtCurve(s, data, k, titles, curve);
        curve.format = s.m_curves.modelCurve(k).format;
        return true;
    }
    k -= s.m_curves.modelCurveCount();
    if (k < s.m_curves.formulaCount()) {
        takeFormula(s, data, pipeline, k, titles, curve);
        curve.format = s.m_curves.formula(k).format;
        return true;
    }
    if ((k -= s.m_curves.formulaCount()) < s.m_curves.freeCurveCount()) {
        takeFreeCurve(s, k, curve);
        curve.format = s.m_curves.freeCurve(k).format;
        return true;
    }
    return false;
}
