#include "analysis/GraphCurves.h"

#include "core/FixedText.h"

#include <algorithm>

namespace analysis {
namespace {

size_t at(int i)
{
    return static_cast<size_t>(i);
}

template <typename Values> int countOf(const Values& values)
{
    return static_cast<int>(values.size());
}

// The formula's X values: its own grid, its X dataset, the stored times or
// the nodes of its layer at the graph's current time index.
CurvePoints formulaAbscissas(const GraphViewState& graph, GraphModelData& data, int formula)
{
    if (graph.m_formulaEqData[at(formula)].ownPointCount > 0) {
        const std::vector<double>& x = graph.m_formulaX[at(formula)];
        return {x.data(), 1, nullptr, 1, countOf(x)};
    }
    const int32_t link = graph.m_formulaXLink[at(formula)];
    if (link < 0) {
        if (~link >= countOf(graph.m_xDatasetValues))
            return {};
        const std::vector<double>& x = graph.m_xDatasetValues[at(~link)];
        return {x.data(), 1, nullptr, 1, countOf(x)};
    }
    if (graph.m_isTimeGraph != 0)
        return {data.Times(), 1, nullptr, 1, data.TimeCount()};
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
    points.count = points.x && points.y ? profile.nodeCount : 0;
    return points;
}

} // namespace

int CurveCount(const GraphViewState& graph)
{
    return graph.m_modelFuncCount + graph.m_xtCount + graph.m_formulaCount + graph.m_freeCurveCount;
}

CurveRef CurveOfNumber(const GraphViewState& graph, int number)
{
    if (number < graph.m_modelFuncCount)
        return {CurveKind::ModelFunction, number};
    number -= graph.m_modelFuncCount;
    if (number < graph.m_xtCount)
        return {CurveKind::FixedX, number};
    number -= graph.m_xtCount;
    if (number < graph.m_formulaCount)
        return {CurveKind::Formula, number};
    return {CurveKind::FreeCurve, number - graph.m_formulaCount};
}

int NumberOfCurve(const GraphViewState& graph, CurveRef curve)
{
    switch (curve.kind) {
    case CurveKind::ModelFunction: return curve.index;
    case CurveKind::FixedX: return graph.m_modelFuncCount + curve.index;
    case CurveKind::Formula: return graph.m_modelFuncCount + graph.m_xtCount + curve.index;
    case CurveKind::FreeCurve: break;
    }
    return graph.m_modelFuncCount + graph.m_xtCount + graph.m_formulaCount + curve.index;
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
    const int i = curve.index;
    switch (curve.kind) {
    case CurveKind::ModelFunction:
        if (i < 0 || i >= graph.m_modelFuncCount)
            return {};
        return modelFunctionPoints(graph, data, graph.m_modelFuncs[at(i)]);
    case CurveKind::FixedX: {
        if (i < 0 || i >= graph.m_xtCount)
            return {};
        const std::vector<double>& values = graph.m_xtValues[at(i)];
        return {data.Times(), 1, values.data(), 1, std::min(data.TimeCount(), countOf(values))};
    }
    case CurveKind::Formula: {
        if (i < 0 || i >= graph.m_formulaCount)
            return {};
        CurvePoints points = formulaAbscissas(graph, data, i);
        const std::vector<double>& values = graph.m_formulaY[at(i)];
        points.y = values.data();
        points.yIsDouble = 1;
        points.count = std::min(points.count, countOf(values));
        return points;
    }
    case CurveKind::FreeCurve: {
        if (i < 0 || i >= graph.m_freeCurveCount)
            return {};
        const int32_t link = graph.m_freeCurveXLink[at(i)];
        if (link < 0 || link >= countOf(graph.m_xDatasetValues))
            return {};
        const std::vector<double>& x = graph.m_xDatasetValues[at(link)];
        const std::vector<double>& y = graph.m_freeCurveValues[at(i)];
        return {x.data(), 1, y.data(), 1, std::min(countOf(x), countOf(y))};
    }
    }
    return {};
}

std::string CurveName(const GraphViewState& graph, GraphModelData& data, CurveRef curve)
{
    const int i = curve.index;
    switch (curve.kind) {
    case CurveKind::ModelFunction: {
        const int function = ModelFunctionOf(graph, curve);
        return graph.m_isTimeGraph != 0 ? data.FtName(function) : data.FxName(function);
    }
    case CurveKind::FixedX: return std::string(FixedTextView(graph.m_xtCurves[at(i)].name));
    case CurveKind::Formula: return graph.m_formulaEqData[at(i)].name;
    case CurveKind::FreeCurve: break;
    }
    return graph.m_freeCurveNames[at(i)];
}

const CURVEFORMAT& FormatOf(const GraphViewState& graph, CurveRef curve)
{
    const size_t i = at(curve.index);
    switch (curve.kind) {
    case CurveKind::ModelFunction: return graph.m_modelFormats[at(graph.m_modelFuncs[i])];
    case CurveKind::FixedX: return graph.m_xtFormats[i];
    case CurveKind::Formula: return graph.m_formulaFormats[i];
    case CurveKind::FreeCurve: break;
    }
    return graph.m_freeCurveFormats[i];
}

int ModelFunctionOf(const GraphViewState& graph, CurveRef curve)
{
    if (curve.kind == CurveKind::ModelFunction && curve.index >= 0 && curve.index < graph.m_modelFuncCount)
        return graph.m_modelFuncs[at(curve.index)];
    return -1;
}

} // namespace analysis
