#pragma once
// Curves of each kind added to a test graph through the curve set's own
// operations, for tests and benchmarks that need a graph of a given make-up.
#include "graph/CurveSet.h"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace testcurves {

// Model functions `functions` shown, in that order, of a family large enough.
inline void ShowModelFunctions(CurveSet& curves, const std::vector<int32_t>& functions)
{
    int32_t family = 0;
    for (int32_t f : functions)
        family = std::max(family, f + 1);
    curves.SetModelFamily(family);
    curves.ShowModelFunctions(functions);
}

// `count` model curves at a fixed coordinate, without points.
inline void AddModelCurves(CurveSet& curves, int32_t count)
{
    for (int32_t k = 0; k < count; ++k)
        curves.InsertModelCurve(curves.modelCurveCount(), {});
}

// `count` formulas on the model grid, without text or points, shown when
// their format is plotted.
inline void AddFormulas(CurveSet& curves, int32_t count, const CURVEFORMAT& format = {})
{
    for (int32_t j = 0; j < count; ++j) {
        FormulaCurve formula;
        formula.format = format;
        curves.AppendFormula(std::move(formula), format.IsPlotted());
    }
}

// An X dataset of `values` with `count` free curves on it, each with the
// values given, shown when their format is plotted. Returns the dataset.
inline int32_t AddFreeCurves(CurveSet& curves, std::vector<double> values, int32_t count,
                             const std::vector<double>& y = {}, const CURVEFORMAT& format = {})
{
    XDataset set;
    set.values = std::move(values);
    const int32_t x = curves.AddXDataset(std::move(set));
    for (int32_t e = 0; e < count; ++e) {
        FreeCurve curve;
        curve.xLink = x;
        curve.values = y.empty() ? std::vector<double>(curves.xDataset(x).values.size()) : y;
        curve.format = format;
        curves.AppendFreeCurve(std::move(curve), format.IsPlotted());
    }
    return x;
}

// One field of every record of a kind, for comparing whole lists.
template <typename Records, typename Field> auto Fields(const Records& records, Field field)
{
    std::vector<std::decay_t<decltype(records[0].*field)>> values;
    for (const auto& record : records)
        values.push_back(record.*field);
    return values;
}

} // namespace testcurves
