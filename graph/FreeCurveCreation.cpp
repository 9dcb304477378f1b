#include "graph/FreeCurveCreation.h"

#include "core/GraphRecord.h"
#include "formula/NumericRoutines.h"
#include "formula/TableInterpolation.h"
#include "graph/FormatChooser.h"
#include "graph/GraphViewState.h"

#include <algorithm>

namespace {

size_t at(int32_t i)
{
    return static_cast<size_t>(i);
}

// The curve's own format, its line and symbols hidden by negating them.
void hide(CURVEFORMAT& format)
{
    if (format.IsPlotted()) {
        format.line = -format.line;
        format.symbols = -format.symbols;
    }
}

// The values of the curve `y` at `target`, on the intervals of `x` found for
// each target value: the first column as the table interpolation gives them,
// the others linearly on the same interval (the value at its start when the
// interval has no width).
std::vector<double> resampled(const std::vector<double>& x, const std::vector<double>& y,
                              const std::vector<double>& target, const std::vector<int32_t>& intervals,
                              bool firstColumn)
{
    const auto m = static_cast<int32_t>(x.size());
    std::vector<double> values(target.size());
    if (m == 1) {
        std::fill(values.begin(), values.end(), y[0]);
        return values;
    }
    for (size_t i = 0; i < target.size(); ++i) {
        const double xi = target[i];
        const size_t k = at(intervals[i]);
        if (firstColumn)
            values[i] = formula::InterpolateTable(x.data(), y.data(), m, xi, intervals[i]);
        else
            values[i] = x[k + 1] > x[k] ? y[k] + (y[k + 1] - y[k]) * (xi - x[k]) / (x[k + 1] - x[k]) : y[k];
    }
    return values;
}

// A column title as a curve name: up to a NUL, cut to the name's field in
// the project file.
std::string fieldName(const std::string& title)
{
    const size_t end = std::min(title.find('\0'), GraphFreeCurveRecord::kNameBytes - 1);
    return title.substr(0, end);
}

// Room for `n` more free curves and one more X dataset in every list, taken
// before the graph changes: a failed allocation then leaves it as it was.
void reserveForNewCurves(GraphViewState& s, size_t n)
{
    const auto grow = [n](auto& list) { list.reserve(list.size() + n); };
    grow(s.m_freeCurveNames);
    grow(s.m_freeCurveValues);
    grow(s.m_freeCurveXLink);
    grow(s.m_freeCurveFormats);
    grow(s.m_freeCurveAnalysis);
    grow(s.m_freeCurveSmoothing);
    grow(s.m_freeCurveStroke);
    grow(s.m_freeCurveFlags);
    grow(s.m_curveOrder);
    grow(s.m_shownCurves);
    const auto growOne = [](auto& list) { list.reserve(list.size() + 1); };
    growOne(s.m_xDatasetValues);
    growOne(s.m_xDatasetMembers);
    growOne(s.m_xDatasetFirstVisible);
    growOne(s.m_xDatasetLastVisible);
    growOne(s.m_xDatasetNames);
    growOne(s.m_xDatasetMaxPoints);
}

} // namespace

bool ResampleOntoXDataset(const std::vector<double>& x, std::vector<std::vector<double>>& curves,
                          const std::vector<double>& target)
{
    if (x == target)
        return true;
    if (x.empty() || target.empty())
        return false;
    const auto m = static_cast<int32_t>(x.size());
    int32_t start = 0;
    if (m >= 2)
        start = std::clamp(formula::LocateInSortedArray(target.front(), x.data(), m, -1, 40), 0, m - 2);
    // The interval of each target value, each search starting one interval
    // before the previous one's; every column is interpolated on these.
    std::vector<int32_t> intervals(target.size(), start);
    if (m >= 2) {
        int32_t a = start;
        for (size_t i = 0; i < target.size(); ++i) {
            formula::InterpolateTable(x.data(), x.data(), m, target[i], a, &a);
            intervals[i] = a;
            if (a > 0)
                --a;
        }
    }
    std::vector<std::vector<double>> onTarget;
    onTarget.reserve(curves.size());
    for (size_t c = 0; c < curves.size(); ++c)
        onTarget.push_back(resampled(x, curves[c], target, intervals, c == 0));
    curves = std::move(onTarget);
    return false;
}

int32_t FreePlaces(const GraphViewState& s)
{
    const int32_t limit = s.m_hideNewCurvesLimit;
    if (limit <= 0)
        return 0;
    int32_t plotted = s.m_modelFuncCount;
    auto count = [&](const std::vector<CURVEFORMAT>& formats) {
        for (const CURVEFORMAT& format : formats)
            if (plotted < limit && format.IsPlotted())
                ++plotted;
    };
    count(s.m_xtFormats);
    count(s.m_freeCurveFormats);
    count(s.m_formulaFormats);
    return std::max(limit - plotted, 0);
}

FreeCurveResult CreateFreeCurves(GraphViewState& s, FreeCurveRequest request)
{
    plotdata::PlotColumns& columns = request.columns;
    const auto n = static_cast<int32_t>(columns.curves.size());
    const int32_t first = s.m_freeCurveCount;
    FreeCurveResult result{first, n, 0, 0};
    reserveForNewCurves(s, static_cast<size_t>(n));
    plotdata::MakeAscending(columns);

    int32_t x = request.xDataset;
    if (x >= 0) {
        if (request.mode == plotdata::ColumnMode::XAndCurves)
            ResampleOntoXDataset(columns.x, columns.curves, s.m_xDatasetValues[at(x)]);
        std::vector<int32_t>& members = s.m_xDatasetMembers[at(x)];
        if (members.size() == 1) {
            const int32_t only = members.front();
            s.m_xDatasetMaxPoints[at(x)] =
                only >= 0 ? s.m_formulaFormats[at(only)].maxPoints : s.m_freeCurveFormats[at(~only)].maxPoints;
        }
        // New free curves follow the free curves already there, before the formulas.
        const auto formulas = std::find_if(members.begin(), members.end(), [](int32_t id) { return id >= 0; });
        std::vector<int32_t> ids;
        for (int32_t j = 0; j < n; ++j)
            ids.push_back(~(first + j));
        members.insert(formulas, ids.begin(), ids.end());
        result.addedBytes = 8 * static_cast<int64_t>(n) * static_cast<int64_t>(s.m_xDatasetValues[at(x)].size());
    } else {
        x = s.m_xDatasetCount++;
        const int32_t maxPoints = n == 1 ? -1
            : request.format             ? request.format->maxPoints
                                         : s.m_defaultFormulaFormat.maxPoints;
        result.addedBytes = 8 * static_cast<int64_t>(n + 1) * columns.points;
        s.m_xDatasetValues.push_back(std::move(columns.x));
        std::vector<int32_t> ids;
        for (int32_t j = 0; j < n; ++j)
            ids.push_back(~(first + j));
        s.m_xDatasetMembers.push_back(std::move(ids));
        s.m_xDatasetFirstVisible.push_back(-1);
        s.m_xDatasetLastVisible.push_back(-1);
        s.m_xDatasetNames.push_back(std::move(columns.xTitle));
        s.m_xDatasetMaxPoints.push_back(maxPoints);
    }

    const int32_t freePlaces = FreePlaces(s);
    const size_t xSize = s.m_xDatasetValues[at(x)].size();
    for (int32_t j = 0; j < n; ++j) {
        CURVEFORMAT format = request.format.value_or(s.m_defaultFormulaFormat);
        if (!request.format && xSize < 2) {
            format.line = 0;
            format.symbols = 1;
        }
        const int32_t number = s.m_formulaCount + first + j;
        if (result.shown < freePlaces && (request.showForFreePlaces || format.IsPlotted())) {
            PickDistinctFormat(s, CurveKind::FreeCurve, first + j, format, {});
            s.m_shownCurves.push_back(number);
            ++s.m_shownCurveCount;
            ++result.shown;
        } else {
            hide(format);
        }
        if (s.m_xDatasetMaxPoints[at(x)] > 0)
            format.maxPoints = s.m_xDatasetMaxPoints[at(x)];
        s.m_freeCurveNames.push_back(j < static_cast<int32_t>(columns.names.size()) ? fieldName(columns.names[at(j)])
                                                                                    : std::string());
        s.m_freeCurveValues.push_back(std::move(columns.curves[at(j)]));
        s.m_freeCurveXLink.push_back(x);
        s.m_freeCurveFormats.push_back(format);
        s.m_freeCurveAnalysis.push_back(request.analysis);
        s.m_freeCurveSmoothing.push_back(request.smoothing);
        s.m_freeCurveStroke.push_back(GraphViewState::kNoStroke);
        s.m_freeCurveFlags.push_back(0);
        s.m_curveOrder.push_back(number);
        ++s.m_freeCurveCount;
    }
    s.m_curveCount += n;
    s.m_selectedStroke = GraphViewState::kNothingSelected;
    return result;
}
