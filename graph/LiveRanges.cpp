/*
 * Works out which stored times, grid nodes and X data set values fall in a graph's window, and
 * whether its curves have data to show there. The results stay in GraphViewState, where the
 * previous indices serve as starting points for the next search. Each search guesses an index,
 * then steps to the exact place, so a poor guess costs time but not correctness, provided the
 * values ascend. CheckLiveTimeWindow has to run before CheckLiveFormulas, which reads the
 * live-time word it sets, and the node search needs the current time index first.
 */
#include "graph/LiveRanges.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// A guess of an index from a slope, kept inside 0..n-1 before it becomes an
// int (a huge or undefined guess would not fit one).
int32_t clampedIndex(double index, int32_t n)
{
    // Written as a negation so that a NaN guess also ends at 0.
    if (!(index > 0))
        return 0;
    return index >= n - 1 ? n - 1 : static_cast<int32_t>(index);
}

// Indices per unit of time (or of log time) between stored times a and b.
struct Slope {
    bool logarithmic = false;
    double k = 0.0;

    double distance(double from, double to) const { return logarithmic ? std::log(to) - std::log(from) : to - from; }
};

Slope slopeBetween(const double* t, int32_t a, int32_t b, bool logScale, double low, double high)
{
    Slope slope;
    // Logarithms are used when the lower end of both the times and the window is positive;
    // otherwise the slope falls back to linear even on a log scale.
    slope.logarithmic = logScale && std::min(low, t[a]) * std::max(high, t[b]) > 0 && t[a] > 0;
    const double span = slope.distance(t[a], t[b]);
    // Ten indices over 5 time units give k = 2. Equal times or an infinite span give 0, which
    // tells the callers to keep their old guess.
    slope.k = span > 0 && std::isfinite(span) ? (b - a) / span : 0.0;
    return slope;
}

// First index whose value is >= low, stepping from `guess` (n when none).
int32_t firstAtOrAbove(const double* v, int32_t n, int32_t guess, double low)
{
    int32_t i = std::clamp(guess, 0, n);
    // At most one of the two loops moves: the first corrects a guess that is too high, the second
    // one that is too low.
    while (i > 0 && v[i - 1] >= low)
        --i;
    while (i < n && v[i] < low)
        ++i;
    return i;
}

// First index whose value is > high, stepping from `guess` (n when none).
int32_t firstAbove(const double* v, int32_t n, int32_t guess, double high)
{
    int32_t j = std::clamp(guess, 0, n);
    while (j > 0 && v[j - 1] > high)
        --j;
    while (j < n && v[j] <= high)
        ++j;
    return j;
}

// The stored time nearest to tc (strictly inside the stored range) and its
// other neighbour, stepping from `guess`.
void nearestTime(const double* t, int32_t n, int32_t guess, double tc, int32_t& nearest, int32_t& other)
{
    // j with t[j] < tc <= t[j + 1].
    int32_t j = std::clamp(guess, 0, n - 2);
    bool upwards = false;
    while (j < n - 2 && t[j + 1] < tc) {
        ++j;
        upwards = true;
    }
    while (j > 0 && t[j] >= tc)
        --j;
    const double below = tc - t[j];
    const double above = t[j + 1] - tc;
    // On an exact tie the side depends on the direction of the search. With times 0, 1, 2 and tc =
    // 1.5, starting at 0 steps up and picks index 2, while starting at 1 picks index 1.
    const bool upper = above < below || (above == below && upwards);
    nearest = upper ? j + 1 : j;
    other = upper ? j : j + 1;
}

void updateTimeWindow(GraphViewState& s, const double* t, int32_t n, bool logScale)
{
    int32_t first = std::clamp(s.m_firstVisibleTime, 0, n - 1);
    int32_t last = std::clamp(s.m_lastVisibleTime, 0, n - 1);
    // An empty or single-point previous range gives no slope, so the whole stored range is used
    // instead.
    if (first >= last) {
        first = 0;
        last = n - 1;
    }
    const Slope slope = slopeBetween(t, first, last, logScale, s.m_xMin, s.m_xMax);
    if (slope.k > 0) {
        first = t[0] >= s.m_xMin ? 0 : clampedIndex(first + slope.k * slope.distance(t[first], s.m_xMin), n);
        last = t[n - 1] <= s.m_xMax ? n - 1 : clampedIndex(last + slope.k * slope.distance(t[last], s.m_xMax), n);
    }
    // The range takes in one stored time beyond each edge, where there is one, so that lines can
    // run up to the window's border. Times 0 to 5 in steps of 1 and a window of 1.5 to 3.5 give
    // indices 1 to 4. The +1 undoes the -1 of the previous result.
    s.m_firstVisibleTime = std::max(firstAtOrAbove(t, n, first + 1, s.m_xMin) - 1, 0);
    s.m_lastVisibleTime = std::min(firstAbove(t, n, last, s.m_xMax), n - 1);
}

void updateCurrentTimeIndex(GraphViewState& s, const double* t, int32_t n, bool logScale)
{
    const double tc = s.m_currentTime;
    if (n < 2) {
        s.m_currentTimeIndex = s.m_neighbourTimeIndex = 0;
    } else if (!(tc > t[0])) {
        // The negation also sends a NaN current time here. From here on the neighbour differs from
        // the current index, which needs the two stored times checked above.
        s.m_currentTimeIndex = 0;
        s.m_neighbourTimeIndex = 1;
    } else if (tc >= t[n - 1]) {
        s.m_currentTimeIndex = n - 1;
        s.m_neighbourTimeIndex = n - 2;
    } else {
        int32_t guess = std::clamp(s.m_currentTimeIndex, 0, n - 1);
        const Slope slope = slopeBetween(t, 0, n - 1, logScale, tc, tc);
        if (slope.k > 0)
            guess = clampedIndex(guess + slope.k * slope.distance(t[guess], tc), n);
        nearestTime(t, n, guess, tc, s.m_currentTimeIndex, s.m_neighbourTimeIndex);
    }
}

// The first record whose nodes a coordinate graph reads: record 0 takes
// record 1's grid when the model shares it.
int firstGridRecord(const GraphModelData& data)
{
    return data.GridSharing() ? 1 : 0;
}

// Node coordinate i of a grid, whatever its precision.
double nodeAt(const formula::NodeProfileData& grid, int32_t i)
{
    return grid.nodesDouble ? grid.nodesDouble[i] : static_cast<double>(grid.nodesFloat[i]);
}

bool overlaps(const std::vector<double>& values, double low, double high)
{
    // The values must ascend, since the first and last stand for the minimum and maximum. Touching
    // the window's edge counts as overlap.
    return !values.empty() && values.back() >= low && values.front() <= high;
}

// The current time of a coordinate graph is a stored one: within half a time
// step of the stored range, or with one stored time close to it.
bool currentTimeValid(const GraphViewState& s, const double* t, int32_t n)
{
    const double tc = s.m_currentTime;
    if (n == 1) {
        const double t0 = t[0];
        const double span = s.m_sliderMax - s.m_sliderMin;
        // A lone time has no step to measure by, so the tolerance is 0.5 % of the slider range:
        // with a slider from 0 to 200, less than 1 away.
        return tc == t0 || (t0 >= s.m_sliderMin && t0 <= s.m_sliderMax && std::fabs(tc - t0) < 0.005 * span);
    }
    // Each end uses its own neighbouring step: times 0, 1, 3 accept -0.5 to 4. At least one stored
    // time is required, which the callers ensure.
    return t[0] - 0.5 * (t[1] - t[0]) <= tc && tc <= t[n - 1] + 0.5 * (t[n - 1] - t[n - 2]);
}

// The model's grid meets the X window of a coordinate graph.
bool gridInWindow(const GraphViewState& s, const GraphModelData& data)
{
    const ModelLimits limits = data.Limits();
    return limits.gridMin <= s.m_xMax && limits.gridMax >= s.m_xMin;
}

bool liveWindow(GraphViewState& s, GraphModelData& data)
{
    const int32_t n = data.TimeCount();
    const double* t = data.Times();
    if (s.m_isTimeGraph != 0) {
        const bool inWindow = n > 0 && t[n - 1] >= s.m_xMin && t[0] <= s.m_xMax;
        s.m_liveTimeInView = inWindow ? 1 : 0;
        return inWindow;
    }
    // The word records the time test alone. It can be 1 while the result is false because the grid
    // lies outside the window.
    s.m_liveTimeInView = n > 0 && currentTimeValid(s, t, n) ? 1 : 0;
    return s.m_liveTimeInView != 0 && gridInWindow(s, data);
}

// The has-data word of formula j.
int32_t formulaHasData(const GraphViewState& s, const GraphModelData& data, size_t j)
{
    // Failed or aborted formulas have no data. The others are judged by where their X values come
    // from (own points first, then the model's grid or an X data set) and by the model data their
    // code reads.
    const formula::EQDATA& eq = s.m_curves.formula(j).eqData;
    const formula::OPDATA& code = s.m_curves.formula(j).code;
    if (eq.errorFlag != 0 || eq.status == 2 || code.abortState < 0)
        return 0;
    const int32_t link = s.m_curves.formula(j).xLink;
    const bool ownGrid = eq.ownPointCount > 0;
    const bool usesCurrentTime = s.m_isTimeGraph == 0 && (code.usesFx != 0 || code.usesT != 0);
    const bool usesTimeData = code.usesFt != 0;
    // The current time matters on the model's grid and, in a coordinate graph, to code that reads
    // Fx or t.
    if ((!ownGrid && link >= 0) || usesCurrentTime) {
        if (s.m_liveTimeInView == 0)
            return 0;
    }
    if (ownGrid)
        return !usesTimeData || TwoIncreasingTimes(data) ? 1 : 0;
    if (link >= 0)
        return 1;
    const int dataset = ~link;
    if (dataset >= s.m_curves.xDatasetCount() || !overlaps(s.m_curves.xDataset(dataset).values, s.m_xMin, s.m_xMax))
        return 0;
    return !usesTimeData || usesCurrentTime || TwoIncreasingTimes(data) ? 1 : 0;
}

} // namespace

bool CurrentTimeStored(const GraphViewState& s, const GraphModelData& data)
{
    // An index in 0..n-1 also proves that there is a stored time, as currentTimeValid needs.
    const int32_t n = data.TimeCount();
    const int32_t i = s.m_currentTimeIndex;
    return s.m_isTimeGraph == 0 && i >= 0 && i < n && currentTimeValid(s, data.Times(), n);
}

std::optional<double> StoredCurrentTime(const GraphViewState& s, const GraphModelData& data)
{
    if (!CurrentTimeStored(s, data) || !gridInWindow(s, data))
        return std::nullopt;
    // This is the stored time at the current index, which may differ from the graph's
    // m_currentTime.
    return data.Times()[s.m_currentTimeIndex];
}

bool ModelCurvesShown(const GraphViewState& s)
{
    for (int32_t i = 0; i < s.m_curves.modelFunctionCount(); ++i) {
        if (s.m_curves.modelFunction(s.m_curves.shownModelFunction(i)).format.IsPlotted())
            return true;
    }
    if (s.m_isTimeGraph == 0)
        return false;
    // Model curves count in a time graph, while the model functions above count in both kinds of
    // graph.
    const auto curves = s.m_curves.modelCurves();
    return std::any_of(curves.begin(), curves.end(), [](const ModelCurve& c) { return c.format.IsPlotted(); });
}

bool TwoIncreasingTimes(const GraphModelData& data)
{
    const int32_t n = data.TimeCount();
    // Compares just the two ends, so equal times in between do not matter.
    return n >= 2 && data.Times()[n - 1] > data.Times()[0];
}

bool CheckLiveTimeWindow(GraphViewState& s, GraphModelData& data)
{
    // The store an import fills holds part of a file, which may yet fail.
    if (data.ImportRunning()) {
        s.m_liveTimeInView = 0;
        s.m_liveWindowHit = 0;
        s.m_pointWindow = 0;
        return false;
    }
    // Does not wait for a busy store: the words stay as they were and the previous answer is
    // returned.
    std::unique_lock<platform::RecursiveLock> lock(data.dataLock(), std::try_to_lock);
    if (!lock.owns_lock())
        return s.m_liveWindowHit != 0;
    const bool hit = liveWindow(s, data);
    s.m_liveWindowHit = hit ? 1 : 0;
    s.m_pointWindow = hit && ModelCurvesShown(s) ? 1 : 0;
    return hit;
}

bool CheckLiveFormulas(GraphViewState& s, GraphModelData& data)
{
    std::unique_lock<platform::RecursiveLock> lock(data.dataLock(), std::try_to_lock);
    if (!lock.owns_lock())
        return s.m_liveFormulaWords[0] != 0;
    // Cleared after the lock is held, so that a busy store leaves the previous words intact.
    s.m_liveFormulaWords = {0, 0};
    for (int32_t v : s.m_curves.curveOrder()) {
        if (v < 0)
            continue;
        if (v < s.m_curves.formulaCount()) {
            const size_t j = static_cast<size_t>(v);
            s.m_curves.formula(j).hasData = formulaHasData(s, data, j);
            s.m_liveFormulaWords[0] |= s.m_curves.formula(j).hasData;
            continue;
        }
        // The curve order numbers free curves after the formulas: with 3 formulas, entry 4 is free
        // curve 1.
        const size_t c = static_cast<size_t>(v - s.m_curves.formulaCount());
        if (c >= static_cast<size_t>(s.m_curves.freeCurveCount()))
            continue;
        const int32_t dataset = s.m_curves.freeCurve(c).xLink;
        const bool shown = dataset >= 0 && dataset < s.m_curves.xDatasetCount() &&
            overlaps(s.m_curves.xDataset(dataset).values, s.m_xMin, s.m_xMax);
        s.m_curves.freeCurve(c).flags = shown ? 1 : 0;
        s.m_liveFormulaWords[1] |= s.m_curves.freeCurve(c).flags;
    }
    return s.m_liveFormulaWords[0] != 0;
}

void UpdateVisibleTimeRange(GraphViewState& s, const GraphModelData& data, bool logTimeScale)
{
    const int32_t n = data.TimeCount();
    if (n <= 0) {
        // -1 marks that nothing is stored; UpdateVisibleXRange returns at once on such an index.
        s.m_firstVisibleTime = s.m_lastVisibleTime = -1;
        s.m_currentTimeIndex = s.m_neighbourTimeIndex = -1;
        return;
    }
    const double* t = data.Times();
    if (s.m_isTimeGraph != 0)
        updateTimeWindow(s, t, n, logTimeScale);
    updateCurrentTimeIndex(s, t, n, logTimeScale);
}

void UpdateVisibleXRange(GraphViewState& s, const GraphModelData& data)
{
    if (s.m_currentTimeIndex < 0)
        return;
    const int records = std::min(data.RecordCount(), GraphViewState::kLayerCount);
    for (int record = firstGridRecord(data); record < records; ++record) {
        const formula::NodeProfileData grid = data.Grid(record, s.m_currentTimeIndex);
        const int32_t n = grid.nodeCount;
        if (n <= 0)
            continue;
        int32_t first = 0;
        while (first < n && nodeAt(grid, first) < s.m_xMin)
            ++first;
        int32_t last = n - 1;
        while (last > 0 && nodeAt(grid, last - 1) > s.m_xMax)
            --last;
        // As with the times, one node beyond each edge is included: nodes 0, 10, 20, 30, 40 and a
        // window of 12 to 28 give 1 to 3. A record without nodes keeps its earlier range.
        s.m_layerXWindow[static_cast<size_t>(record)] = {std::max(first - 1, 0), last};
    }
    // With a shared grid the loop began at record 1, so record 0 gets its range here.
    if (data.GridSharing())
        s.m_layerXWindow[0] = s.m_layerXWindow[1];
}

void FindCurrentStoredTime(GraphViewState& s, const GraphModelData& data)
{
    // Forgetting the old index makes the result independent of earlier searches, ties included.
    // The time index must be found before the node ranges, which are read from the grid at that
    // time.
    s.m_currentTimeIndex = -1;
    UpdateVisibleTimeRange(s, data, false);
    UpdateVisibleXRange(s, data);
}

void UpdateXDatasetVisibleRange(GraphViewState& s, int dataset)
{
    if (dataset < 0 || dataset >= s.m_curves.xDatasetCount())
        return;
    const std::vector<double>& values = s.m_curves.xDataset(dataset).values;
    const int32_t n = static_cast<int32_t>(values.size());
    if (n == 0)
        return;
    int32_t& first = s.m_curves.xDataset(dataset).firstVisible;
    int32_t& last = s.m_curves.xDataset(dataset).lastVisible;
    // Without a previous range the search starts from the ends.
    const int32_t firstGuess = first < 0 ? 0 : first + 1;
    // The stored last index already lies one past the window unless capped at the end, so it needs
    // no shift, unlike the first.
    const int32_t lastGuess = last < 0 ? n : last;
    first = std::max(firstAtOrAbove(values.data(), n, firstGuess, s.m_xMin) - 1, 0);
    last = std::min(firstAbove(values.data(), n, lastGuess, s.m_xMax), n - 1);
}

void UpdateXDatasetVisibleRanges(GraphViewState& s)
{
    for (int k = 0; k < s.m_curves.xDatasetCount(); ++k)
        UpdateXDatasetVisibleRange(s, k);
}
