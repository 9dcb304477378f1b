/*
 * Works out axis limits from what a graph shows and stores them in its view state. The X range
 * merges the model's range with those of the X datasets in use and falls back to the model's own
 * limits when that leaves nothing; the Y range comes from the extents of the last stroke build.
 * The setters pass limits through MakeAxisLimits and keep the old ones when it gives none. The log
 * decades depend on the Y limits and the extents, so they are updated after either changes.
 */
#include "graph/DataLimits.h"

#include "graph/LiveRanges.h"

#include <algorithm>
#include <limits>
#include <mutex>

namespace {

// A closed interval whose default, 1 to 0, stands for "no data yet", so ranges can be merged into
// it without a separate flag.
struct Range {
    double low = 1;
    double high = 0; // low > high: empty

    bool Empty() const { return low > high; }
    void Merge(const Range& other)
    {
        if (other.Empty())
            return;
        // The ends of an empty range are placeholders and must not enter the minimum and maximum:
        // merging 5 to 8 into 1 to 0 would otherwise give 1 to 8.
        if (Empty()) {
            *this = other;
            return;
        }
        low = std::min(low, other.low);
        high = std::max(high, other.high);
    }
};

double multiplierOf(const AXISOPTIONS& axis)
{
    // Zero, negative and NaN multipliers count as 1, which keeps the division in GetXDatasetRange
    // valid.
    return axis.multiplier > 0 ? axis.multiplier : 1.0;
}

// Hidden curves have negated codes, so only a positive code counts as drawn.
bool drawn(const CURVEFORMAT& format)
{
    return format.line > 0 || format.symbols > 0;
}

bool memberDrawn(const GraphViewState& s, int32_t member)
{
    if (member >= 0)
        return member < s.m_curves.formulaCount() && drawn(s.m_curves.formula(member).format);
    // Dataset members hold free curves as the complement of their index: -1 is curve 0 and -2 is
    // curve 1.
    const int32_t curve = ~member;
    return curve < s.m_curves.freeCurveCount() && drawn(s.m_curves.freeCurve(curve).format);
}

// Some shown formula takes its X values from the model's grid.
bool shownFormulaOnModelGrid(const GraphViewState& s, const CurvePipeline& pipeline)
{
    return std::any_of(s.m_curves.shownCurves().begin(), s.m_curves.shownCurves().end(),
                       [&](int32_t v) { return v >= 0 && v < s.m_curves.formulaCount() && pipeline.OnModelGrid(v); });
}

// A flat range: from 0 to twice its value, or nothing for 0.
std::optional<Range> widenFlat(Range r)
{
    // An empty range has differing ends too and passes through unchanged. A flat 5 becomes 0 to
    // 10, and a flat -5 becomes -10 to 0.
    if (r.low != r.high)
        return r;
    if (r.low > 0)
        return Range{0, 2 * r.high};
    if (r.low < 0)
        return Range{2 * r.low, 0};
    return std::nullopt;
}

Range timeGraphRange(CurvePipeline& pipeline)
{
    GraphViewState& s = pipeline.state();
    GraphModelData& data = pipeline.data();
    const bool withLimits = s.m_includeModelLimits != 0;
    Range model;
    data.GetModelTimeRange(model.low, model.high, withLimits);
    std::lock_guard<platform::RecursiveLock> guard(data.dataLock());
    const int32_t n = data.TimeCount();
    const bool otherCurves = s.m_curves.formulaCount() > 0 || s.m_curves.freeCurveCount() > 0;
    // The model's times are dropped when none are stored or no model curve is shown, provided
    // there are other curves to fit. A shown formula on the model's grid keeps them, but only
    // while times are stored.
    if ((n == 0 || !ModelCurvesShown(s)) && otherCurves && !(n > 0 && shownFormulaOnModelGrid(s, pipeline)))
        model = Range{};
    Range total = model;
    Range datasets;
    GetXDatasetRange(s, datasets.low, datasets.high);
    total.Merge(datasets);
    // An empty total and one that is only the point 0 are no use as an axis and go on to the
    // fallback below.
    if (!total.Empty() && !(total.low == 0 && total.high == 0))
        return widenFlat(total).value_or(total);

    const ModelLimits limits = data.Limits();
    const Range run{limits.initialTime, limits.finalTime};
    if (n == 0)
        return run;
    Range stored{data.Times()[0], data.Times()[n - 1]};
    if (withLimits && data.ModelLoaded())
        stored.Merge(run);
    // The fallback is stretched to hold 0: stored times 2 to 5 give 0 to 5. If it is still only
    // the point 0, the run's limits are taken instead.
    stored.low = std::min(stored.low, 0.0);
    stored.high = std::max(stored.high, 0.0);
    return stored.low == 0 && stored.high == 0 ? run : stored;
}

// Some record in use has f(x,t) functions and nodes at some stored time.
bool gridUsable(const GraphModelData& data)
{
    const int32_t n = data.TimeCount();
    // With a shared grid the search leaves out record 0.
    for (int record = data.GridSharing() ? 1 : 0; record < data.RecordCount(); ++record) {
        if (data.FxCountOf(record) == 0)
            continue;
        for (int32_t k = n - 1; k >= 0; --k) {
            if (data.Grid(record, k).nodeCount > 0)
                return true;
        }
    }
    return false;
}

Range coordinateGraphRange(CurvePipeline& pipeline)
{
    GraphViewState& s = pipeline.state();
    GraphModelData& data = pipeline.data();
    std::lock_guard<platform::RecursiveLock> guard(data.dataLock());
    const ModelLimits limits = data.Limits();
    // The ends may come in either order; unsorted, a reversed device would pass for an empty
    // range.
    const Range device{std::min(limits.deviceStart, limits.deviceEnd), std::max(limits.deviceStart, limits.deviceEnd)};
    const bool usable = gridUsable(data);
    Range model{limits.gridMin, limits.gridMax};
    if (s.m_includeModelLimits != 0 && data.ModelLoaded())
        model.Merge(device);
    Range datasets;
    GetXDatasetRange(s, datasets.low, datasets.high);
    Range total;
    // With model functions in the graph, an empty total always falls back to the device. Without
    // them, the model's grid counts only through a shown formula that uses it, and the fallback is
    // the grid range if one is usable, else the device.
    if (s.m_curves.modelFunctionCount() > 0) {
        if (ModelCurvesShown(s) && usable)
            total = model;
        total.Merge(datasets);
        if (total.Empty())
            total = device;
    } else {
        total = datasets;
        if (usable && shownFormulaOnModelGrid(s, pipeline))
            total.Merge(model);
        if (total.Empty())
            total = data.TimeCount() == 0 || !usable ? device : model;
    }
    // A total that is only the point 0 can't be widened, so the device range replaces it.
    return widenFlat(total).value_or(device);
}

} // namespace

void GetXDatasetRange(const GraphViewState& s, double& low, double& high)
{
    Range range{low, high};
    for (int32_t k = 0; k < s.m_curves.xDatasetCount(); ++k) {
        const std::vector<double>& values = s.m_curves.xDataset(k).values;
        const std::vector<int32_t>& members = s.m_curves.xDataset(k).members;
        if (values.empty() ||
            std::none_of(members.begin(), members.end(), [&](int32_t member) { return memberDrawn(s, member); }))
            continue;
        // The first and last values serve as the ends without a scan, which relies on the values
        // being in ascending order.
        range.Merge(Range{values.front(), values.back()});
    }
    // Nothing was merged into an empty input, so it goes back as it came and stays recognizable as
    // empty; clamping could alter its ends.
    if (range.Empty()) {
        low = range.low;
        high = range.high;
        return;
    }
    // The bound applies to values after scaling: with a multiplier of 1000 the unscaled limit is a
    // thousandth of kLargestShownValue.
    const double largest = kLargestShownValue / multiplierOf(s.m_xAxis);
    low = std::max(range.low, -largest);
    high = std::min(range.high, largest);
}

std::optional<AxisLimits> XRangeOfData(CurvePipeline& pipeline)
{
    // A coordinate graph of a model with f(x,t) functions has the device's
    // coordinates to fit while nothing is stored, as after new parameters
    // emptied the store: its X axis then shows a new layer stack before the run.
    const bool deviceToFit =
        pipeline.state().m_isTimeGraph == 0 && pipeline.data().ModelLoaded() && pipeline.data().FxTotal() > 0;
    if (!deviceToFit && !pipeline.HasVisibleCurves())
        return std::nullopt;
    const Range r = pipeline.state().m_isTimeGraph != 0 ? timeGraphRange(pipeline) : coordinateGraphRange(pipeline);
    return AxisLimits{r.low, r.high};
}

std::optional<AxisLimits> YRangeOfExtents(const GraphViewState& s, AxisLimits defaults)
{
    if (s.m_pointWindow == 0 && s.m_liveFormulaWords[0] == 0 && s.m_liveFormulaWords[1] == 0)
        return std::nullopt;
    return FitLimitsToExtent(true, s.m_dataExtents[0], s.m_dataExtents[1], defaults);
}

void SetXLimits(GraphViewState& s, AxisLimits x)
{
    // When no valid limits result, both old ones stay, so the pair never mixes old and new ends.
    if (const std::optional<AxisLimits> limits = MakeAxisLimits(x.min, x.max, multiplierOf(s.m_xAxis))) {
        s.m_xMin = limits->min;
        s.m_xMax = limits->max;
    }
}

void SetYLimits(GraphViewState& s, AxisLimits y)
{
    const std::optional<AxisLimits> limits = MakeAxisLimits(y.min, y.max, multiplierOf(s.m_yAxis));
    if (!limits)
        return;
    s.m_yMin = limits->min;
    s.m_yMax = limits->max;
    // Reads the Y limits just stored, so it has to follow both assignments.
    UpdateLogLimits(s);
}

void UpdateLogLimits(GraphViewState& s)
{
    const AxisLimits decades = LogLimitsFromLimits({s.m_yMin, s.m_yMax}, s.m_dataExtents[2], s.m_dataExtents[3]);
    // The multiplier is 1 here, because the decades are computed from the unscaled Y limits.
    if (const std::optional<AxisLimits> log = MakeAxisLimits(decades.min, decades.max, 1))
        s.m_logYLimits = {log->min, log->max};
}

void ForgetLogRange(GraphViewState& s)
{
    // What a build records when it measured no non-zero magnitude.
    s.m_dataExtents[2] = std::numeric_limits<double>::lowest();
    s.m_dataExtents[3] = std::numeric_limits<double>::max();
    UpdateLogLimits(s);
}
