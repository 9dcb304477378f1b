/*
 * Turns the datasets of the used fitting functions into one flat run of points and gives each
 * accepted point a positive, finite error factor. RecomputeDatasetRange comes first: it converts
 * range values into point indices and, for profiles, node ranges, which CollectFitPoints then
 * reads without recomputing them, so a changed range needs a new call. CollectFitPoints works slot
 * by slot: a Collector appends the points of a free curve, a model time function or model
 * profiles, and a second pass over the same slot fills in the factors. Model data is read under
 * the host's data lock.
 */
#include "analysis/FitPoints.h"

#include <cmath>
#include <mutex>

#include "core/ModelFunctionViews.h"
#include "core/ModelHost.h"
#include "formula/DatasetInterpolation.h"
#include "formula/NumericRoutines.h"
#include "platform/TextFormat.h"

namespace analysis {

// The arrays are parallel and count() looks at x alone, so they have to be emptied together.
void FitPoints::clear()
{
    x.clear(), y.clear(), time.clear(), w.clear(), timeIndex.clear();
}

namespace {

// The double array wins when the profile has one, otherwise the float array is read. The node is
// not checked here; callers keep it within 0 and nodeCount - 1.
double NodeAt(const formula::NodeProfileData& profile, int node)
{
    return profile.nodesDouble ? profile.nodesDouble[node] : profile.nodesFloat[node];
}

double ValueAt(const formula::NodeProfileData& profile, int node)
{
    return profile.valuesDouble ? profile.valuesDouble[node] : profile.valuesFloat[node];
}

// The stored time nearest to t: of two candidates the later wins only when
// strictly nearer.
int32_t NearestTimeIndex(const DynArray<double>& times, int32_t count, double t)
{
    // Stays -1 when there are no stored times, which the caller takes as "no stored time for this
    // point".
    int32_t nearest = -1;
    for (int32_t i = 0; i < count; ++i)
        if (nearest < 0 || std::fabs(times.data[i] - t) < std::fabs(times.data[nearest] - t))
            nearest = i;
    return nearest;
}

// Appends points of one dataset at a time. z runs parallel to the arrays in points, so both must
// be empty when collection starts and grow together through add(); ErrorFactors indexes them with
// the same i.
struct Collector {
    const FitPointSources& sources;
    FitPoints& points;
    std::vector<double> z; // rule 3: the weighting dataset's value per point

    void add(double x, double y, int32_t timeIndex, double time, double weight)
    {
        points.x.push_back(x), points.y.push_back(y), points.timeIndex.push_back(timeIndex);
        // The factor is a placeholder: it can depend on the mean of the whole dataset, so it is
        // computed once all points are in.
        points.time.push_back(time), points.w.push_back(0.0), z.push_back(weight);
    }

    void freeCurve(const FitSlot& slot, const FitFunction& function, const DATASETFITDATA& d);
    void modelTimeFunction(const FitFunction& function, const DATASETFITDATA& d);
    void modelProfiles(const FitFunction& function, int datasetIndex, const DATASETFITDATA& d,
                       std::vector<int32_t>& groupStarts, std::vector<int32_t>& groupEnds);
};

void Collector::freeCurve(const FitSlot& slot, const FitFunction& function, const DATASETFITDATA& d)
{
    // Negative dataset numbers count free curves from -1: -1 is curve 0, -2 is curve 1.
    const FitCurveData curve = sources.graphs.freeCurve(function.graph, -(d.dataset + 1));
    const FitCurveData weighting =
        d.weightingDataset < 0 ? FitCurveData() : sources.graphs.freeCurve(function.graph, d.weightingDataset);
    const FitFormula weightingFormula = d.errorRule == 3 && d.weightingDataset < 0
        ? sources.graphs.formula(function.graph, -(d.weightingDataset + 1))
        : FitFormula();
    // The rule 3 weight for curve index i. An index past the weighting values yields NaN, which
    // makes ErrorFactors refuse the dataset instead of fitting a point without a weight.
    auto zAt = [&](int i) {
        if (d.errorRule != 3)
            return 0.0;
        if (d.weightingDataset < 0)
            return i < weightingFormula.curveCount ? weightingFormula.curveValues[i] : NAN;
        return weighting.y && i < weighting.count ? weighting.y[i] : NAN;
    };
    const bool timeGraph = sources.graphs.isTimeGraph(function.graph);
    // A formula that uses model data is compared at the model's stored times, so the points need a
    // time index and not just a time.
    const bool modelTimes = slot.formula.valid() && slot.formula.code->usesModelData;
    const HOSTSERVICES& s = sources.host.model().services;
    const int first = std::max(d.firstPoint, 0), last = std::min(d.lastPoint, curve.count - 1);
    if (first > last || !curve.y)
        return;
    if (timeGraph && modelTimes) {
        // The points are the stored times between the dataset's abscissas.
        const formula::FreeCurveData view{curve.count, curve.x, curve.y};
        // The y values are interpolated, so the number of points follows the stored times and not
        // the curve: with curve x from 0 to 10 and stored times 0, 4, 8 and 12, three points
        // result. No weight is looked up for them; NaN goes in, which matters only under rule 3.
        for (int32_t k = 0; k < std::min(s.nTimes, s.times.count); ++k) {
            const double t = s.times.data[k];
            if (t >= curve.x[first] && t <= curve.x[last])
                add(t, formula::InterpolateFreeCurve(view, t), k, t, NAN);
        }
        return;
    }
    // On an x graph the whole curve belongs to one time. Where the model is involved, that is the
    // stored time nearest to freeCurveTime, and each point carries its index. Otherwise, or when
    // nothing is stored, the index is -1 and freeCurveTime itself is used.
    const bool atStoredTime = !timeGraph && (!function.isFormula() || modelTimes);
    const int32_t nearest =
        atStoredTime ? NearestTimeIndex(s.times, std::min(s.nTimes, s.times.count), d.freeCurveTime) : -1;
    for (int i = first; i <= last; ++i) {
        if (timeGraph)
            add(curve.x[i], curve.y[i], -1, curve.x[i], zAt(i));
        else if (nearest >= 0)
            add(curve.x[i], curve.y[i], nearest, s.times.data[nearest], zAt(i));
        else
            add(curve.x[i], curve.y[i], -1, d.freeCurveTime, zAt(i));
    }
}

void Collector::modelTimeFunction(const FitFunction& function, const DATASETFITDATA& d)
{
    const formula::TimeFunctionData data = ModelTimeFunctionView(sources.host, d.dataset);
    const formula::TimeFunctionData weighting = d.errorRule == 3 && d.weightingDataset >= 0
        ? ModelTimeFunctionView(sources.host, d.weightingDataset)
        : formula::TimeFunctionData();
    const FitFormula weightingFormula = d.errorRule == 3 && d.weightingDataset < 0
        ? sources.graphs.formula(function.graph, -(d.weightingDataset + 1))
        : FitFormula();
    // The stored range may be longer than the data now available, so it is cut to the values and
    // the times, whichever ends first.
    const int last = std::min({d.lastPoint, data.valueCount - 1, data.timeCount - 1});
    for (int k = std::max(d.firstPoint, 0); k <= last; ++k) {
        double z = 0.0;
        if (d.errorRule == 3)
            z = d.weightingDataset < 0 ? (k < weightingFormula.curveCount ? weightingFormula.curveValues[k] : NAN)
                                       : (k < weighting.valueCount ? weighting.values[k] : NAN);
        add(data.times[k], data.values[k], k, data.times[k], z);
    }
}

void Collector::modelProfiles(const FitFunction& function, int datasetIndex, const DATASETFITDATA& d,
                              std::vector<int32_t>& groupStarts, std::vector<int32_t>& groupEnds)
{
    // Group bounds are relative to this position, the dataset's first point in the overall arrays.
    const int32_t datasetFirst = points.count();
    if (datasetIndex >= static_cast<int>(function.nodeRanges.size()))
        return;
    const FitFunction::NodeRange& nodes = function.nodeRanges[datasetIndex];
    const HOSTSERVICES& s = sources.host.model().services;
    for (int k = std::max(d.firstPoint, 0); k <= d.lastPoint; ++k) {
        // Node ranges are stored from the dataset's first time on, so with firstPoint 3, time 5
        // uses entry 2. This pairing relies on firstPoint being unchanged since
        // RecomputeDatasetRange filled the entries.
        const size_t entry = static_cast<size_t>(k - std::max(d.firstPoint, 0));
        if (entry >= nodes.first.size() || k >= s.times.count)
            break;
        const formula::NodeProfileData profile = ModelProfileView(sources.host, d.dataset, k);
        const formula::NodeProfileData weighting = d.errorRule == 3 && d.weightingDataset >= 0
            ? ModelProfileView(sources.host, d.weightingDataset, k)
            : formula::NodeProfileData();
        // The node count is checked again because the profile is read afresh and may have fewer
        // nodes than when the range was computed.
        const int last = std::min(nodes.last[entry], profile.nodeCount - 1);
        const int32_t groupFirst = points.count();
        for (int node = std::max(nodes.first[entry], 0); node <= last; ++node) {
            const double z = d.errorRule == 3 && node < weighting.nodeCount ? ValueAt(weighting, node) : NAN;
            add(NodeAt(profile, node), ValueAt(profile, node), k, s.times.data[k], d.errorRule == 3 ? z : 0.0);
        }
        // A time without points gets no group. If the dataset starts at point 50 and its first
        // time adds points 50 to 54, the group is 0 to 4.
        if (points.count() > groupFirst) {
            groupStarts.push_back(groupFirst - datasetFirst);
            groupEnds.push_back(points.count() - 1 - datasetFirst);
        }
    }
}

// w of every point of one dataset, by its rule; false when one is not a
// positive finite number.
bool ErrorFactors(const DATASETFITDATA& d, int first, int last, const std::vector<double>& z, FitPoints& points)
{
    // In mode 1, e is relative to the mean of |y|: for y = 2, -4, 6 the mean is 4, so an e of 0.05
    // becomes 0.2. If all y are zero the mean would wipe e out, so it stays as given.
    double e = d.e;
    if (d.eMode == 1 && last >= first) {
        double sum = 0.0;
        for (int i = first; i <= last; ++i)
            sum += std::fabs(points.y[i]);
        if (sum != 0.0)
            e = sum / (last - first + 1) * d.e;
    }
    for (int i = first; i <= last; ++i) {
        const double y = std::fabs(points.y[i]);
        double w = e;
        // With e = 1, f = 0.5 and |y| = 6, rule 1 gives 3.5 and rule 2 gives 2. Rule 3 ignores e
        // and f, and any other rule uses e alone.
        switch (d.errorRule) {
        case 1: w = (e + y) * d.f; break;
        case 2: w = std::sqrt(e + y * d.f); break;
        case 3: w = z[i]; break;
        default: break;
        }
        // Written as a negated comparison so that NaN fails it too.
        if (!(w > 0.0) || !std::isfinite(w))
            return false;
        points.w[i] = w;
    }
    return true;
}

// The points of [start, end] among `count` ascending values, all compared as
// the project's number format prints them: the search clamps to the values,
// so a range beyond them would keep the nearest end point; such a range holds
// none (first past the last).
void RangeIndices(const double* values, int count, double start, double end, const std::string& format, int32_t& first,
                  int32_t& last)
{
    first = formula::FindPointIndexByX(0, start, values, format, count);
    last = formula::FindPointIndexByX(1, end, values, format, count);
    // For values 1, 2, 3 and a start of 5 the clamped search ends at 3, which prints below 5, so
    // first becomes 3, past the last index. An end of 0 likewise turns last into -1. The count
    // test keeps an empty array from being read.
    if (count > 0 && formula::PrintedValue(values[first], format) < formula::PrintedValue(start, format))
        first = count;
    if (count > 0 && last >= 0 && formula::PrintedValue(values[last], format) > formula::PrintedValue(end, format))
        last = -1;
}

} // namespace

std::string DatasetName(const FitPointSources& sources, const FitFunction& function, const DATASETFITDATA& dataset)
{
    if (dataset.dataset < 0)
        return sources.graphs.freeCurve(function.graph, -(dataset.dataset + 1)).name;
    // Model datasets are numbered from 0 but shown from 1, so dataset 2 reads FT3 on a time graph
    // and FX3 otherwise.
    return platform::formatText(sources.graphs.isTimeGraph(function.graph) ? "FT%d" : "FX%d", {dataset.dataset + 1});
}

bool CollectFitPoints(const FitPointSources& sources, std::vector<FitSlot>& slots, FitPoints& points,
                      std::string& refusedDataset)
{
    // Held for the whole collection, so that the times, values and profiles read for different
    // datasets belong to the same model state.
    std::lock_guard<platform::RecursiveLock> guard(sources.host.dataLock());
    points.clear();
    Collector collector{sources, points, {}};
    for (FitSlot& slot : slots) {
        const FitFunction& function = sources.state.functions[slot.function];
        const bool timeGraph = sources.graphs.isTimeGraph(function.graph);
        // Preset to an empty range, with one entry per dataset in use, so that position a means
        // the same in all these lists.
        slot.first.assign(slot.datasets.size(), 0);
        slot.last.assign(slot.datasets.size(), -1);
        slot.groupStarts.assign(slot.datasets.size(), {});
        slot.groupEnds.assign(slot.datasets.size(), {});
        const int functionFirst = points.count();
        for (size_t a = 0; a < slot.datasets.size(); ++a) {
            const DATASETFITDATA& d = function.datasets[slot.datasets[a]];
            slot.first[a] = points.count();
            if (d.dataset < 0)
                collector.freeCurve(slot, function, d);
            else if (timeGraph)
                collector.modelTimeFunction(function, d);
            else
                collector.modelProfiles(function, slot.datasets[a], d, slot.groupStarts[a], slot.groupEnds[a]);
            slot.last[a] = points.count() - 1;
        }
        // N covers all datasets of the function, so it is known only after the loop above; this is
        // why the factors need a second pass.
        const double sqrtN = std::sqrt(static_cast<double>(points.count() - functionFirst));
        for (size_t a = 0; a < slot.datasets.size(); ++a) {
            const DATASETFITDATA& d = function.datasets[slot.datasets[a]];
            if (slot.last[a] < slot.first[a])
                continue;
            // On refusal the points collected so far stay in the arrays, some with a factor still
            // at 0, so a caller must not use them after false.
            if (!ErrorFactors(d, slot.first[a], slot.last[a], collector.z, points)) {
                refusedDataset = DatasetName(sources, function, d);
                return false;
            }
            // Applied after the check and to this dataset alone: with 100 points in the function,
            // w grows tenfold.
            if (d.divideByPoints)
                for (int i = slot.first[a]; i <= slot.last[a]; ++i)
                    points.w[i] *= sqrtN;
        }
    }
    return true;
}

void RecomputeDatasetRange(FitState& state, int k, int a, FitGraphSource& graphs, ModelHost& host,
                           const std::string& numberFormat)
{
    FitFunction& function = state.functions[k];
    DATASETFITDATA& d = function.datasets[a];
    // A minimum above the maximum marks "no extent"; it remains for free curves, time graphs and
    // profiles without a node in range.
    d.xExtentMin = 0.0;
    d.xExtentMax = -1.0;
    if (d.dataset < 0) {
        const FitCurveData curve = graphs.freeCurve(function.graph, -(d.dataset + 1));
        RangeIndices(curve.x, curve.count, d.rangeStart, d.rangeEnd, numberFormat, d.firstPoint, d.lastPoint);
        return;
    }
    std::lock_guard<platform::RecursiveLock> guard(host.dataLock());
    const HOSTSERVICES& s = host.model().services;
    const int count = std::min(s.nTimes, s.times.count);
    RangeIndices(s.times.data, count, d.rangeStart, d.rangeEnd, numberFormat, d.firstPoint, d.lastPoint);
    if (graphs.isTimeGraph(function.graph))
        return;
    // Node ranges are kept by dataset position, and growing the list leaves the entries of other
    // datasets alone.
    if (function.nodeRanges.size() < function.datasets.size())
        function.nodeRanges.resize(function.datasets.size());
    FitFunction::NodeRange& nodes = function.nodeRanges[a];
    nodes = FitFunction::NodeRange();
    bool extentSet = false;
    for (int t = std::max(d.firstPoint, 0); t <= d.lastPoint; ++t) {
        const formula::NodeProfileData profile = ModelProfileView(host, d.dataset, t);
        int first = 0;
        // Both scans take the nodes as ascending. For nodes 0, 1, 2, 3 and a range of 0.5 to 2.5
        // they stop at 1 and 2; for 1.2 to 1.8 they cross, giving first 2 and last 1, an empty
        // range.
        while (first < profile.nodeCount && NodeAt(profile, first) < d.xMin)
            ++first;
        int last = profile.nodeCount - 1;
        while (last >= 0 && NodeAt(profile, last) > d.xMax)
            --last;
        // Stored even when empty, since modelProfiles finds a time's entry by its distance from
        // the first time.
        nodes.first.push_back(first);
        nodes.last.push_back(last);
        if (last < first)
            continue;
        const double low = NodeAt(profile, first), high = NodeAt(profile, last);
        // The extent is the union over all times, and the first non-empty time sets it, as the
        // initial 0 and -1 are not real bounds.
        d.xExtentMin = extentSet ? std::min(d.xExtentMin, low) : low;
        d.xExtentMax = extentSet ? std::max(d.xExtentMax, high) : high;
        extentSet = true;
    }
}

} // namespace analysis
