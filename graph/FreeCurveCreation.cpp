/*
 * Turns columns of numbers into free curves of a graph. CreateFreeCurves does the work on a
 * request, which ConstantFreeCurves can build for horizontal lines: it sorts the columns, then
 * either joins an existing X dataset, resampling the values where they came with their own X
 * column, or adds a new dataset. After that it gives each curve a format, a name and its link, and
 * appends it. FreePlaces limits how many of the new curves are shown; the others are added hidden.
 * The request's columns are moved from and are used up by the call.
 */
#include "graph/FreeCurveCreation.h"

#include "core/GraphRecord.h"
#include "core/UniqueCurveName.h"
#include "formula/NumericRoutines.h"
#include "formula/TableInterpolation.h"
#include "graph/FormatChooser.h"
#include "graph/FormulaPoints.h"
#include "graph/GraphViewState.h"

#include <algorithm>

namespace {

size_t at(int32_t i)
{
    return static_cast<size_t>(i);
}

// The curve's own format, its line and symbols hidden by negating them.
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
    // A single point has no interval to interpolate on, and reading y[k + 1] below would pass the
    // end, so its value is used throughout.
    if (m == 1) {
        std::fill(values.begin(), values.end(), y[0]);
        return values;
    }
    for (size_t i = 0; i < target.size(); ++i) {
        const double xi = target[i];
        const size_t k = at(intervals[i]);
        // On an interval from x = 2 to 4 with values 10 and 20, the linear branch gives 12.5 at
        // 2.5. A target value outside the interval continues the same line.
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
    // Without a NUL, find returns the largest size_t, so the field's limit wins. One byte of the
    // field is left for a terminating NUL.
    const size_t end = std::min(title.find('\0'), GraphFreeCurveRecord::kNameBytes - 1);
    return title.substr(0, end);
}

} // namespace

// The abscissas must be ascending and each curve must have as many values as `x`. The result is
// true only when the abscissas already equal the target; an empty side gives false with the curves
// unchanged, and a completed resampling also gives false.
bool ResampleOntoXDataset(const std::vector<double>& x, std::vector<std::vector<double>>& curves,
                          const std::vector<double>& target)
{
    if (x == target)
        return true;
    if (x.empty() || target.empty())
        return false;
    const auto m = static_cast<int32_t>(x.size());
    int32_t start = 0;
    // The clamp keeps both ends of the interval, start and start + 1, inside the table. It needs
    // at least two points, since its upper bound m - 2 would otherwise lie below 0.
    if (m >= 2)
        start = std::clamp(formula::LocateInSortedArray(target.front(), x.data(), m, -1, 40), 0, m - 2);
    // The interval of each target value, each search starting one interval
    // before the previous one's; every column is interpolated on these.
    std::vector<int32_t> intervals(target.size(), start);
    if (m >= 2) {
        int32_t a = start;
        for (size_t i = 0; i < target.size(); ++i) {
            // Called for the interval number it writes to `a`; the interpolated value is dropped,
            // so `x` can serve as its own table of values.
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

void ApplyLink(const GraphViewState& s, const FreeCurveLink& link, plotdata::ReadSettings& settings)
{
    settings.mode = link.mode;
    // With an X column in the data itself, or a dataset number out of range, only the mode is set;
    // size and direction stay as the caller had them.
    if (link.mode == plotdata::ColumnMode::XAndCurves || link.xDataset < 0 ||
        link.xDataset >= s.m_curves.xDatasetCount())
        return;
    settings.xDatasetSize = static_cast<int64_t>(s.m_curves.xDataset(link.xDataset).values.size());
    settings.direction = link.reverse ? -1 : 1;
}

FreeCurveRequest ConstantFreeCurves(const GraphViewState& s, const ConstantCurves& curves,
                                    const std::vector<std::string>& namesInUse)
{
    FreeCurveRequest request;
    request.xDataset = curves.xDataset;
    // Curves for an existing dataset need no X column. Without one, the evenly spaced grid below
    // becomes the X column of a new dataset.
    request.mode = curves.xDataset >= 0 ? plotdata::ColumnMode::AllCurves : plotdata::ColumnMode::XAndCurves;
    request.showForFreePlaces = true;
    plotdata::PlotColumns& columns = request.columns;
    size_t values = 0;
    if (curves.xDataset >= 0) {
        values = s.m_curves.xDataset(curves.xDataset).values.size();
    } else {
        EvenlySpacedGrid(curves.points, curves.xMin, curves.xMax, columns.x);
        columns.xTitle = curves.xName;
        values = columns.x.size();
    }
    columns.points = static_cast<int64_t>(values);
    columns.direction = 1;
    std::vector<std::string> names = namesInUse;
    for (int32_t m = 0; m < curves.count; ++m) {
        // The first curve lies exactly at yMin and the last exactly at yMax, free of rounding; a
        // single curve lies at yMin, which also avoids dividing by zero. Five curves from 0 to 10
        // lie at 0, 2.5, 5, 7.5 and 10.
        double y = curves.yMin;
        if (m > 0 && m == curves.count - 1)
            y = curves.yMax;
        else if (m > 0)
            y = curves.yMin + m * (curves.yMax - curves.yMin) / (curves.count - 1);
        columns.curves.emplace_back(values, y);
        // Built anew in each pass: the push_back below may move the strings and leave older views
        // dangling, and the name just given has to count as used for the next curve.
        const std::vector<std::string_view> views(names.begin(), names.end());
        names.push_back("A" + std::to_string(GenerateUniqueCurveName("A", 0, 0, views)));
        columns.names.push_back(names.back());
    }
    return request;
}

int32_t FreePlaces(const GraphViewState& s)
{
    const int32_t limit = s.m_hideNewCurvesLimit;
    // A limit of 0 or less leaves no places, so CreateFreeCurves hides every new curve.
    if (limit <= 0)
        return 0;
    // All model functions take a place, whether plotted or not; the other curves only when
    // plotted. With a limit of 10, three model functions and four plotted curves, three places
    // remain.
    int32_t plotted = s.m_curves.modelFunctionCount();
    auto count = [&](const CURVEFORMAT& format) {
        if (plotted < limit && format.IsPlotted())
            ++plotted;
    };
    for (const ModelCurve& c : s.m_curves.modelCurves())
        count(c.format);
    for (const FreeCurve& c : s.m_curves.freeCurves())
        count(c.format);
    for (const FormulaCurve& c : s.m_curves.formulas())
        count(c.format);
    return std::max(limit - plotted, 0);
}

bool DrawsFreeCurvesFrom(const CurveSet& curves, int32_t first)
{
    for (int32_t e = std::max(first, 0); e < curves.freeCurveCount(); ++e)
        if (curves.freeCurve(e).format.IsPlotted())
            return true;
    const auto formulas = curves.formulas();
    // Hidden free curves can still affect the drawing through a plotted formula that reads them,
    // provided that formula has no error.
    return std::any_of(formulas.begin(), formulas.end(), [first](const FormulaCurve& f) {
        return f.format.IsPlotted() && f.eqData.errorFlag == 0 &&
            std::any_of(f.code.fcUsed.begin(), f.code.fcUsed.end(), [first](int32_t n) { return n >= first; });
    });
}

FreeCurveResult CreateFreeCurves(GraphViewState& s, FreeCurveRequest request)
{
    CurveSet& curves = s.m_curves;
    plotdata::PlotColumns& columns = request.columns;
    const auto n = static_cast<int32_t>(columns.curves.size());
    const int32_t first = curves.freeCurveCount();
    FreeCurveResult result{first, n, 0, 0};
    curves.ReserveForFreeCurves(static_cast<size_t>(n));
    // Sorting comes before resampling, which searches the X column as a sorted table, and before
    // the column is moved into a new dataset.
    plotdata::MakeAscending(columns);

    int32_t x = request.xDataset;
    if (x >= 0) {
        XDataset& set = curves.xDataset(x);
        if (request.mode == plotdata::ColumnMode::XAndCurves)
            ResampleOntoXDataset(columns.x, columns.curves, set.values);
        // A dataset with one member takes over that member's maxPoints, which the loop below then
        // passes on to the new curves.
        if (set.members.size() == 1) {
            const int32_t only = set.members.front();
            set.maxPoints =
                only >= 0 ? curves.formula(only).format.maxPoints : curves.freeCurve(~only).format.maxPoints;
            // A formula's set of its own becomes one it shares: its record
            // keeps the number of values as an X dataset's, negated.
            result.formulaSetShared = only >= 0;
            // The negative sign makes the formula's source an X dataset: 200 values are kept as
            // -200. An empty set is kept as -1, since 0 would still mean an independent set.
            if (only >= 0)
                curves.formula(only).eqData.xDatasetLink =
                    set.values.empty() ? -1 : -static_cast<int32_t>(set.values.size());
        }
        result.addedBytes = 8 * static_cast<int64_t>(n) * static_cast<int64_t>(set.values.size());
    } else {
        XDataset set;
        set.maxPoints = n == 1 ? -1 : request.format ? request.format->maxPoints : s.m_defaultFormulaFormat.maxPoints;
        // The new X column counts as well: three curves of 1000 points add 8 * 4 * 1000 = 32000
        // bytes. Joining an existing dataset adds only the curves' values.
        result.addedBytes = 8 * static_cast<int64_t>(n + 1) * columns.points;
        set.values = std::move(columns.x);
        set.name = std::move(columns.xTitle);
        x = curves.AddXDataset(std::move(set));
    }

    // Taken before any new curve is appended; from here on result.shown counts the places used, so
    // no curve is counted twice.
    const int32_t freePlaces = FreePlaces(s);
    const int32_t maxPoints = curves.xDataset(x).maxPoints;
    const size_t xSize = curves.xDataset(x).values.size();
    for (int32_t j = 0; j < n; ++j) {
        FreeCurve curve;
        curve.format = request.format.value_or(s.m_defaultFormulaFormat);
        // Fewer than two points make no line, so symbols are shown instead, unless the request
        // brought its own format.
        if (!request.format && xSize < 2) {
            curve.format.line = 0;
            curve.format.symbols = 1;
        }
        const bool shown = result.shown < freePlaces && (request.showForFreePlaces || curve.format.IsPlotted());
        if (shown) {
            if (!request.formatChosen)
                PickDistinctFormat(s, CurveKind::FreeCurve, first + j, curve.format, {});
            ++result.shown;
        } else {
            curve.format.Hide();
        }
        // A value of 0 or less, such as the -1 of a new dataset with a single curve, leaves the
        // format's own maxPoints in place.
        if (maxPoints > 0)
            curve.format.maxPoints = maxPoints;
        // There may be fewer titles than curves; the rest keep the default name.
        if (j < static_cast<int32_t>(columns.names.size()))
            curve.name = fieldName(columns.names[at(j)]);
        curve.values = std::move(columns.curves[at(j)]);
        curve.xLink = x;
        curves.AppendFreeCurve(std::move(curve), shown);
    }
    // The total includes the hidden curves.
    s.m_curveCount += n;
    s.m_selectedStroke = GraphViewState::kNothingSelected;
    return result;
}
