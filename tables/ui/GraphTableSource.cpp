/*
 * Translates a graph's curves and model data into what the data table works with. GraphTableFacts
 * takes one snapshot of names, counts, precisions and plot positions, from which columns can be
 * laid out. GraphTableValues keeps no copy: each call looks up the graph's current data again,
 * first by column type, then by curve kind. Its stroke methods convert between a curve's data
 * indices and its plotted points. Nothing here takes a lock, so a caller that needs a count and
 * the values read after it to agree must keep the data unchanged meanwhile.
 */
#include "tables/ui/GraphTableSource.h"

#include "core/AppSettings.h"
#include "core/FixedText.h"
#include "graph/ui/GraphDoc.h"
#include "graph/ui/GraphView.h"

#include <algorithm>

namespace tables {

namespace {

size_t at(int32_t i)
{
    return static_cast<size_t>(i);
}

// Where the graph plots a curve: its stroke's points, the first one's index
// in the curve's own values and the step between them.
TablePlot PlotOfStroke(const CGraphView& graph, int32_t stroke)
{
    TablePlot plot;
    const StrokeList& strokes = graph.GetGraphDoc().m_strokes;
    // A curve without a stroke, or with a number beyond the list, gets the default plot.
    if (stroke < 0 || at(stroke) >= strokes.size())
        return plot;
    const CStroke& s = strokes[at(stroke)];
    plot.position = stroke;
    plot.points = s.PointCount();
    if (!s.m_dataIndices.empty())
        plot.firstSource = s.m_dataIndices[0];
    // The first two indices alone give the step: 10, 15, 20 yield firstSource 10 and step 5. The
    // subtraction is done in 64 bits so it cannot overflow, and equal or falling indices give step
    // 1.
    if (s.m_dataIndices.size() > 1)
        plot.step = std::max<int64_t>(int64_t(s.m_dataIndices[1]) - s.m_dataIndices[0], 1);
    return plot;
}

// Limits the current time to the stored ones: with 10 times, index 12 becomes 9. The result is -1
// when there are no times or none is current, and callers must test for that before they ask for a
// profile or grid.
int32_t CurrentTimeIndex(const GraphViewState& state, const GraphModelData& data)
{
    const int32_t count = data.TimeCount();
    if (count <= 0 || state.m_currentTimeIndex < 0)
        return -1;
    return std::min(state.m_currentTimeIndex, count - 1);
}

// The double array wins when present. Otherwise the float array is read without a test, so one of
// the two must exist, and the caller has checked the index.
double ValueAt(const double* d, const float* f, int32_t i)
{
    return d ? d[i] : static_cast<double>(f[i]);
}

} // namespace

DataTableFacts GraphTableFacts(CGraphView& graph, const AppSettings& settings)
{
    const GraphViewState& state = graph.state();
    const CurveSet& curves = graph.curves();
    GraphModelData& data = graph.modelData();
    DataTableFacts facts;
    facts.timeGraph = graph.isTimeGraph();
    const int32_t timeIndex = CurrentTimeIndex(state, data);
    // An entry's place in the list and its function number differ: if functions 2 and 5 are shown,
    // entries 0 and 1 carry the numbers 2 and 5.
    for (const int32_t f : curves.shownModelFunctions()) {
        TableModelFunction function;
        function.number = f;
        const ModelFunctionCurve& look = curves.modelFunction(f);
        function.shown = look.format.IsPlotted();
        function.plot = PlotOfStroke(graph, look.stroke);
        if (facts.timeGraph) {
            function.name = data.FtName(f);
        } else {
            function.record = std::max(data.FxRecord(f), 0);
            function.name = data.FxName(f);
            // The time test comes first so that Profile is never asked for index -1. With no
            // current time the values count as double; otherwise a missing float array marks them
            // as double.
            function.doubleValues = timeIndex < 0 || data.Profile(f, timeIndex).valuesFloat == nullptr;
        }
        facts.modelFunctions.push_back(std::move(function));
    }
    for (const ModelCurve& curve : curves.modelCurves()) {
        TableFixedXCurve fixed;
        fixed.shown = curve.format.IsPlotted();
        fixed.count = static_cast<int32_t>(curve.values.size());
        fixed.name = std::string(FixedTextView(curve.curve.name));
        // Values interpolated on single-precision profiles have no more digits.
        fixed.doubleValues = data.Profile(curve.curve.function, 0).valuesFloat == nullptr;
        fixed.plot = PlotOfStroke(graph, curve.stroke);
        facts.fixedXCurves.push_back(std::move(fixed));
    }
    for (const FormulaCurve& curve : curves.formulas()) {
        TableFormula formula;
        // The formula's own points take precedence over its X link. Without own points, a negative
        // link means an X dataset and any other link is the record number; in a time graph the
        // record is always 0.
        if (curve.eqData.ownPointCount > 0) {
            formula.abscissa = TableFormula::Abscissa::OwnGrid;
            formula.ownPoints = curve.eqData.ownPointCount;
        } else if (curve.xLink < 0) {
            formula.abscissa = TableFormula::Abscissa::XDataset;
        } else {
            formula.record = facts.timeGraph ? 0 : curve.xLink;
        }
        formula.count = static_cast<int32_t>(curve.y.size());
        // A formula counts as drawn only if it has a stroke and its format is plotted; the free
        // curves below follow the same rule.
        formula.drawn = curve.stroke != kNoStroke && curve.format.IsPlotted();
        formula.computable = curve.eqData.errorFlag == 0;
        formula.name = curve.eqData.name;
        formula.plot = PlotOfStroke(graph, curve.stroke);
        facts.formulas.push_back(std::move(formula));
    }
    for (const FreeCurve& curve : curves.freeCurves())
        facts.freeCurves.push_back(
            {curve.stroke != kNoStroke && curve.format.IsPlotted(), curve.name, PlotOfStroke(graph, curve.stroke)});
    for (const XDataset& set : curves.xDatasets())
        facts.xDatasets.push_back({set.name, set.members, set.maxPoints, static_cast<int32_t>(set.values.size())});
    facts.modelTimeMaxPoints = state.m_modelMaxPoints;
    facts.recordMaxPoints.assign(state.m_layerMaxPoints.begin(), state.m_layerMaxPoints.end());
    facts.layersInUse = data.GridSharing();
    facts.timeCount = data.TimeCount();
    // Each record gets an entry in both lists even when no time is current, so index r means the
    // same record in either.
    for (int32_t r = 0; r < data.RecordCount(); ++r) {
        const formula::NodeProfileData grid = timeIndex >= 0 ? data.Grid(r, timeIndex) : formula::NodeProfileData{};
        facts.recordNodeCounts.push_back(grid.nodeCount);
        facts.recordDoubleGrid.push_back(grid.nodesFloat == nullptr);
    }
    const DefaultSettings project = settings.Settings(SettingCopy::Project);
    facts.timeAxisTitle = std::string(FixedTextView(project.axisTitles[0]));
    facts.coordinateAxisTitle = std::string(FixedTextView(project.axisTitles[1]));
    return facts;
}

int32_t GraphTableValues::TimeIndex() const
{
    return CurrentTimeIndex(m_graph.state(), m_graph.modelData());
}

// The sign of the type selects the data: negative is a formula's own X grid, positive is an X
// column, and zero is a Y column told apart by its kind.
int32_t GraphTableValues::Count(const DatasetId& column) const
{
    GraphModelData& data = m_graph.modelData();
    const CurveSet& curves = m_graph.curves();
    const bool timeGraph = m_graph.isTimeGraph();
    if (column.type < 0)
        return curves.formula(column.index).eqData.ownPointCount;
    if (column.type > 0) {
        // A negative index of an X column is the complement of an X dataset's number: -1 is
        // dataset 0 and -3 is dataset 2. Other indices are record numbers.
        if (column.index < 0)
            return static_cast<int32_t>(curves.xDataset(~column.index).values.size());
        if (timeGraph)
            return data.TimeCount();
        return TimeIndex() < 0 ? 0 : data.Grid(column.index, TimeIndex()).nodeCount;
    }
    switch (column.kind) {
    case kModelFunction: {
        const int32_t f = curves.shownModelFunction(column.index);
        // The smaller count is used so that each row has both a time and a value: 100 times with
        // 98 function values give 98 rows.
        if (timeGraph)
            return std::min(data.TimeCount(), data.TimeFunction(f).valueCount);
        return TimeIndex() < 0 ? 0 : data.Profile(f, TimeIndex()).nodeCount;
    }
    case kFixedXCurve: return static_cast<int32_t>(curves.modelCurve(column.index).values.size());
    case kFormula: return static_cast<int32_t>(curves.formula(column.index).y.size());
    default: {
        // A free curve is as long as the X dataset it links to, whatever the number of its own
        // values; a link outside the datasets gives 0.
        const FreeCurve& curve = curves.freeCurve(column.index);
        return curve.xLink >= 0 && curve.xLink < curves.xDatasetCount()
            ? static_cast<int32_t>(curves.xDataset(curve.xLink).values.size())
            : 0;
    }
    }
}

// Follows the same case order as Count. An index outside the data gives no value instead of an
// error, so a row may be asked for even where its column is shorter.
std::optional<double> GraphTableValues::Value(const DatasetId& column, int32_t i) const
{
    GraphModelData& data = m_graph.modelData();
    const CurveSet& curves = m_graph.curves();
    const bool timeGraph = m_graph.isTimeGraph();
    auto from = [i](const auto& values) -> std::optional<double> {
        if (i < 0 || at(i) >= values.size())
            return std::nullopt;
        return values[at(i)];
    };
    // The branches below that read raw arrays test only the upper bound, so negative indices have
    // to end here.
    if (i < 0)
        return std::nullopt;
    if (column.type < 0)
        return from(curves.formula(column.index).x);
    if (column.type > 0) {
        if (column.index < 0)
            return from(curves.xDataset(~column.index).values);
        if (timeGraph)
            return i < data.TimeCount() ? std::optional<double>(data.Times()[i]) : std::nullopt;
        if (TimeIndex() < 0)
            return std::nullopt;
        const formula::NodeProfileData grid = data.Grid(column.index, TimeIndex());
        return i < grid.nodeCount ? std::optional<double>(ValueAt(grid.nodesDouble, grid.nodesFloat, i)) : std::nullopt;
    }
    switch (column.kind) {
    case kModelFunction: {
        const int32_t f = curves.shownModelFunction(column.index);
        if (timeGraph) {
            const formula::TimeFunctionData values = data.TimeFunction(f);
            // Both limits matter: a value is given only where its time is stored too, which
            // matches Count.
            return i < std::min(values.valueCount, data.TimeCount()) ? std::optional<double>(values.values[i])
                                                                     : std::nullopt;
        }
        if (TimeIndex() < 0)
            return std::nullopt;
        const formula::NodeProfileData profile = data.Profile(f, TimeIndex());
        return i < profile.nodeCount ? std::optional<double>(ValueAt(profile.valuesDouble, profile.valuesFloat, i))
                                     : std::nullopt;
    }
    case kFixedXCurve: return from(curves.modelCurve(column.index).values);
    case kFormula: {
        const FormulaCurve& formula = curves.formula(column.index);
        // A formula with an error yields no values, although Count still reports the size of its y
        // array.
        return formula.eqData.errorFlag != 0 ? std::nullopt : from(formula.y);
    }
    default: return from(curves.freeCurve(column.index).values);
    }
}

// Curve numbers run through model functions, fixed X curves, formulas and free curves in that
// order, and each test subtracts the groups before it. With 3 model functions, 2 fixed X curves
// and 4 formulas, curve 6 is formula 1 and curve 9 is free curve 0. Numbers outside all groups
// give kNoStroke.
int32_t GraphTableValues::StrokeNumber(int32_t curve) const
{
    const CurveSet& curves = m_graph.curves();
    const int32_t models = curves.modelFunctionCount();
    const int32_t fixed = curves.modelCurveCount();
    const int32_t formulas = curves.formulaCount();
    if (curve < 0)
        return kNoStroke;
    if (curve < models)
        return curves.modelFunction(curves.shownModelFunction(curve)).stroke;
    if (curve < models + fixed)
        return curves.modelCurve(curve - models).stroke;
    if (curve < models + fixed + formulas)
        return curves.formula(curve - models - fixed).stroke;
    if (curve - models - fixed - formulas < curves.freeCurveCount())
        return curves.freeCurve(curve - models - fixed - formulas).stroke;
    return kNoStroke;
}

// The pointer refers to an element of the document's own stroke list; it is null when the curve
// has no stroke there.
const CStroke* GraphTableValues::StrokeOfCurve(int32_t curve) const
{
    const int32_t stroke = StrokeNumber(curve);
    const StrokeList& strokes = m_graph.GetGraphDoc().m_strokes;
    return stroke >= 0 && at(stroke) < strokes.size() ? &strokes[at(stroke)] : nullptr;
}

// Goes from plotted point to data index: with indices 10, 15, 20, point 1 gives 15. A missing
// stroke or point gives -1.
int32_t GraphTableValues::DataIndexOfPlotted(int32_t curve, int32_t i) const
{
    const CStroke* stroke = StrokeOfCurve(curve);
    if (!stroke || i < 0 || at(i) >= stroke->m_dataIndices.size())
        return -1;
    return stroke->m_dataIndices[at(i)];
}

// The reverse of DataIndexOfPlotted, by a linear search that returns the first match. With indices
// 10, 15, 20, data index 15 gives 1, while 12, which is not plotted, gives -1.
int32_t GraphTableValues::PlottedIndexOf(int32_t curve, int32_t dataIndex) const
{
    const CStroke* stroke = StrokeOfCurve(curve);
    if (!stroke)
        return -1;
    const auto& indices = stroke->m_dataIndices;
    const auto found = std::find(indices.begin(), indices.end(), dataIndex);
    return found == indices.end() ? -1 : static_cast<int32_t>(found - indices.begin());
}

std::optional<DataTableValues::Point> GraphTableValues::PlottedPoint(int32_t curve, int32_t i) const
{
    const CStroke* stroke = StrokeOfCurve(curve);
    // The bound is that of the points, not of the data indices, as the two are separate arrays of
    // the stroke.
    if (!stroke || i < 0 || at(i) >= stroke->m_dataPoints.size())
        return std::nullopt;
    const DoublePoint p = stroke->m_dataPoints[at(i)];
    return Point{p.x, p.y};
}

double GraphXMultiplier(const CGraphView& graph)
{
    const double m = graph.state().m_xAxis.multiplier;
    // A zero, negative or NaN multiplier fails this test and becomes 1, so callers can divide by
    // the result.
    return m > 0 ? m : 1.0;
}

double GraphYMultiplier(const CGraphView& graph)
{
    const double m = graph.state().m_yAxis.multiplier;
    // Same rule as for the X axis: the result is always positive.
    return m > 0 ? m : 1.0;
}

} // namespace tables
