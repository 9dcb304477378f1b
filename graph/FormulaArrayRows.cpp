/*
 * Hands formulas direct pointers to a graph's curve values, one row per curve. RowOf selects the
 * source: free curves for XC and FC, a formula's computed values for FA, and the pipeline's
 * abscissas otherwise. FillFormulaRows collects the pointers and DescribeFormulaRow the length and
 * element type of one row, both through RowOf so that they agree. The rows own nothing and stop
 * being valid when the underlying vectors reallocate.
 */
#include "graph/FormulaArrayRows.h"

#include "formula/ArrayData.h"
#include "formula/ArrayElementTypes.h"
#include "formula/Opcodes.h"

#include <algorithm>

namespace {

struct Row {
    void* data = nullptr;
    int32_t count = 0;
    bool isFloat = false;
};

Row DoubleRow(const std::vector<double>& values, size_t count)
{
    // Built-in arrays are read-only to formulas: the rows may point at data
    // the graph holds as constant.
    count = std::min(count, values.size());
    // An empty row is null explicitly, since data() of an empty vector need not be.
    return {count > 0 ? const_cast<double*>(values.data()) : nullptr, static_cast<int32_t>(count), false};
}

Row FreeCurveRow(const GraphViewState& s, int which, int c)
{
    const formula::FreeCurveData curve = FreeCurveOf(s, c);
    // Built-in arrays are read-only to formulas.
    const double* row = which == formula::ArrXC ? curve.xs : curve.ys;
    return {curve.count > 0 ? const_cast<double*>(row) : nullptr, curve.count, false};
}

Row RowOf(CurvePipeline& pipeline, int which, int j)
{
    if (which == formula::ArrXC || which == formula::ArrFC)
        return FreeCurveRow(pipeline.state(), which, j);
    if (which == formula::ArrFA) {
        const std::vector<double>& y = pipeline.state().m_curves.formula(j).y;
        return DoubleRow(y, y.size());
    }
    const AbscissaView x = pipeline.FormulaAbscissas(j);
    if (x.count <= 0)
        return {};
    // Abscissas come as float or double; the flag must travel with the untyped pointer, or the
    // elements would be read at the wrong size.
    if (x.xFloat)
        return {const_cast<float*>(x.xFloat), x.count, true};
    return {const_cast<double*>(x.xDouble), x.count, false};
}

} // namespace

formula::FreeCurveData FreeCurveOf(const GraphViewState& s, int curve)
{
    if (curve < 0 || curve >= s.m_curves.freeCurveCount())
        return {};
    // A free curve's values lie on its X dataset, one per dataset value.
    const int32_t link = s.m_curves.freeCurve(curve).xLink;
    if (link < 0 || link >= s.m_curves.xDatasetCount())
        return {};
    const std::vector<double>& x = s.m_curves.xDataset(link).values;
    const std::vector<double>& y = s.m_curves.freeCurve(curve).values;
    // The shorter vector sets the count, so 5 X values with 3 curve values give 3 points and
    // neither is read past its end.
    return {static_cast<int32_t>(std::min(x.size(), y.size())), x.data(), y.data()};
}

int CurveRowCount(CurvePipeline& pipeline, int which)
{
    const GraphViewState& s = pipeline.state();
    if (which == formula::ArrXC || which == formula::ArrFC)
        return s.m_curves.freeCurveCount();
    return s.m_curves.formulaCount();
}

void FillFormulaRows(CurvePipeline& pipeline, int which, int width, std::vector<void*>& rows)
{
    // A negative width yields no entries, and the loop below then does not run. Width 6 with 4
    // curves leaves entries 4 and 5 null.
    rows.assign(static_cast<size_t>(std::max(width, 0)), nullptr);
    const int curves = std::min(CurveRowCount(pipeline, which), width);
    for (int j = 0; j < curves; ++j)
        rows[static_cast<size_t>(j)] = RowOf(pipeline, which, j).data;
}

void DescribeFormulaRow(CurvePipeline& pipeline, int j, formula::ARRAYDATA& array)
{
    // The built-in number counts from 1, while the array constants compared in RowOf are one
    // lower.
    const int which = array.builtInNumber - 1;
    // For a curve that does not exist the extent and type stay as the caller left them.
    if (j < 0 || j >= CurveRowCount(pipeline, which))
        return;
    const Row row = RowOf(pipeline, which, j);
    // A null row reports extent 0, and its type falls back to double.
    array.extents[2] = static_cast<uint32_t>(row.data ? row.count : 0);
    array.elementType = row.isFloat ? formula::ElementFloat : formula::ElementDouble;
}
