/*
 * Locates the X and Y values of a graph's curve and describes them as a CurvePoints view without
 * copying them. PointsOf branches on the kind of curve: model functions and layer grids come from
 * the model data store, the other values from the graph's CurveSet, with X taken from the stored
 * times or a linked dataset. The view's flags tell X() and Y() which of double and float to read.
 * Since a view holds bare pointers, it is good only while those arrays stay unchanged. A curve
 * index outside its list gives an empty view.
 */
#include "analysis/GraphCurves.h"

#include "core/FixedText.h"

#include <algorithm>

namespace analysis {
namespace {

template <typename Values> int countOf(const Values& values)
{
    return static_cast<int>(values.size());
}

// The formula's X values: its own grid, its X dataset, the stored times or
// the nodes of its layer at the graph's current time index.
CurvePoints formulaAbscissas(const GraphViewState& graph, GraphModelData& data, int formula)
{
    const FormulaCurve& curve = graph.m_curves.formula(formula);
    // A grid of the formula's own takes precedence over the link, which is then not looked at.
    if (curve.eqData.ownPointCount > 0)
        return {curve.x.data(), 1, nullptr, 1, countOf(curve.x)};
    const int32_t link = curve.xLink;
    // A negative link is the complement of a dataset index, so -1 means dataset 0 and -3 means
    // dataset 2. Zero and above is a layer number, used only in a coordinate graph.
    if (link < 0) {
        if (~link >= graph.m_curves.xDatasetCount())
            return {};
        const std::vector<double>& x = graph.m_curves.xDataset(~link).values;
        return {x.data(), 1, nullptr, 1, countOf(x)};
    }
    if (graph.m_isTimeGraph != 0)
        return {data.Times(), 1, nullptr, 1, data.TimeCount()};
    // Nodes belong to a stored time, so without a valid current time index there is no grid to
    // show.
    if (graph.m_currentTimeIndex < 0 || graph.m_currentTimeIndex >= data.TimeCount())
        return {};
    const formula::NodeProfileData grid = data.Grid(link, graph.m_currentTimeIndex);
    if (grid.nodesDouble)
        return {grid.nodesDouble, 1, nullptr, 1, grid.nodeCount};
    return {grid.nodesFloat, 0, nullptr, 1, grid.nodeCount};
}

CurvePoints modelFunctionPoints(const GraphViewState& graph, GraphModelData& data, int function)
{
    if (graph.m_isTimeGraph != 0) {
        const formula::TimeFunctionData values = data.TimeFunction(function);
        // The shorter of the two arrays sets the count, so that each index has both a time and a
        // value.
        return {values.times, 1, values.values, 1, std::min(values.timeCount, values.valueCount)};
    }
    if (graph.m_currentTimeIndex < 0 || graph.m_currentTimeIndex >= data.TimeCount())
        return {};
    const formula::NodeProfileData profile = data.Profile(function, graph.m_currentTimeIndex);
    CurvePoints points;
    points.x = profile.nodesDouble ? static_cast<const void*>(profile.nodesDouble) : profile.nodesFloat;
    points.xIsDouble = profile.nodesDouble ? 1 : 0;
    points.y = profile.valuesDouble ? static_cast<const void*>(profile.valuesDouble) : profile.valuesFloat;
    points.yIsDouble = profile.valuesDouble ? 1 : 0;
    // X and Y choose their format independently, and a profile lacking either array counts as
    // empty, whatever its node count says.
    points.count = points.x && points.y ? profile.nodeCount : 0;
    return points;
}

} // namespace

int CurveCount(const GraphViewState& graph)
{
    return graph.m_curves.curveStrokeCount();
}

CurveRef CurveOfNumber(const GraphViewState& graph, int number)
{
    const CurveSet& curves = graph.m_curves;
    if (const std::optional<CurveRef> curve = curves.CurveOfStroke(number))
        return *curve;
    // A number that is no stroke is carried on from the first free curve. If free curves start at
    // number 7 and there are two of them, number 12 becomes free curve 5, which PointsOf answers
    // with an empty view.
    return {CurveKind::FreeCurve, number - curves.StrokeOf({CurveKind::FreeCurve, 0})};
}

int NumberOfCurve(const GraphViewState& graph, CurveRef curve)
{
    return graph.m_curves.StrokeOf(curve);
}

double CurvePoints::X(int i) const
{
    return xIsDouble ? static_cast<const double*>(x)[i] : static_cast<const float*>(x)[i];
}

double CurvePoints::Y(int i) const
{
    return yIsDouble ? static_cast<const double*>(y)[i] : static_cast<const float*>(y)[i];
}

CurvePoints PointsOf(const GraphViewState& graph, GraphModelData& data, CurveRef curve)
{
    const CurveSet& curves = graph.m_curves;
    const int i = curve.index;
    switch (curve.kind) {
    case CurveKind::ModelFunction:
        if (i < 0 || i >= curves.modelFunctionCount())
            return {};
        return modelFunctionPoints(graph, data, curves.shownModelFunction(i));
    case CurveKind::FixedX: {
        if (i < 0 || i >= curves.modelCurveCount())
            return {};
        const std::vector<double>& values = curves.modelCurve(i).values;
        // The times are shared by the f(x=const,t) curves, and a curve may hold fewer values than
        // there are times.
        return {data.Times(), 1, values.data(), 1, std::min(data.TimeCount(), countOf(values))};
    }
    case CurveKind::Formula: {
        if (i < 0 || i >= curves.formulaCount())
            return {};
        // The helper supplies only X and its count. An empty X view has count 0, so the minimum
        // below keeps the result empty even when the formula still holds Y values.
        CurvePoints points = formulaAbscissas(graph, data, i);
        const std::vector<double>& values = curves.formula(i).y;
        points.y = values.data();
        points.yIsDouble = 1;
        points.count = std::min(points.count, countOf(values));
        return points;
    }
    case CurveKind::FreeCurve: {
        if (i < 0 || i >= curves.freeCurveCount())
            return {};
        const FreeCurve& free = curves.freeCurve(i);
        if (free.xLink < 0 || free.xLink >= curves.xDatasetCount())
            return {};
        const std::vector<double>& x = curves.xDataset(free.xLink).values;
        return {x.data(), 1, free.values.data(), 1, std::min(countOf(x), countOf(free.values))};
    }
    }
    return {};
}

std::string CurveName(const GraphViewState& graph, GraphModelData& data, CurveRef curve)
{
    const int i = curve.index;
    switch (curve.kind) {
    case CurveKind::ModelFunction: {
        // The list position has to be turned into the model's function number first, because the
        // store names functions by that number.
        const int function = ModelFunctionOf(graph, curve);
        return graph.m_isTimeGraph != 0 ? data.FtName(function) : data.FxName(function);
    }
    case CurveKind::FixedX: return std::string(FixedTextView(graph.m_curves.modelCurve(i).curve.name));
    case CurveKind::Formula: return graph.m_curves.formula(i).eqData.name;
    case CurveKind::FreeCurve: break;
    }
    return graph.m_curves.freeCurve(i).name;
}

int ModelFunctionOf(const GraphViewState& graph, CurveRef curve)
{
    // The index is a place in the shown list, not a function number: with functions 4 and 1 shown
    // in that order, index 0 gives 4.
    if (curve.kind == CurveKind::ModelFunction && curve.index >= 0 && curve.index < graph.m_curves.modelFunctionCount())
        return graph.m_curves.shownModelFunction(curve.index);
    return -1;
}

} // namespace analysis
