/*
 * Hands a graph's free curves to formulas as pointers into the graph's own vectors, without
 * copying. Both row functions go through FreeCurveOf, so a curve whose X dataset link is out of
 * range counts as empty everywhere. The pointers last only as long as those vectors are neither
 * resized nor replaced.
 */
#include "graph/FreeCurveArrayRows.h"

#include "formula/ArrayData.h"
#include "formula/ArrayElementTypes.h"
#include "formula/Opcodes.h"
#include "graph/GraphViewState.h"

#include <algorithm>

namespace {

int FreeCurveCount(const GraphViewState& s)
{
    // The smallest of the three sizes keeps every accepted curve number a valid index into both
    // vectors.
    return std::min({s.m_freeCurveCount, static_cast<int>(s.m_freeCurveValues.size()),
                     static_cast<int>(s.m_freeCurveXLink.size())});
}

} // namespace

formula::FreeCurveData FreeCurveOf(const GraphViewState& s, int curve)
{
    if (curve < 0 || curve >= FreeCurveCount(s))
        return {};
    const int32_t link = s.m_freeCurveXLink[static_cast<size_t>(curve)];
    if (link < 0 || link >= static_cast<int32_t>(s.m_xDatasetValues.size()))
        return {};
    const std::vector<double>& x = s.m_xDatasetValues[static_cast<size_t>(link)];
    const std::vector<double>& y = s.m_freeCurveValues[static_cast<size_t>(curve)];
    // The shorter column sets the count, so neither pointer is read past its end.
    return {static_cast<int32_t>(std::min(x.size(), y.size())), x.data(), y.data()};
}

void FillFreeCurveRows(const GraphViewState& s, int which, int width, std::vector<void*>& rows)
{
    rows.assign(static_cast<size_t>(std::max(width, 0)), nullptr);
    const int curves = std::min(FreeCurveCount(s), width);
    for (int j = 0; j < curves; ++j) {
        const formula::FreeCurveData curve = FreeCurveOf(s, j);
        // Built-in arrays are read-only to formulas.
        const double* row = which == formula::ArrXC ? curve.xs : curve.ys;
        // A curve without points gets null, like the places past the last curve.
        rows[static_cast<size_t>(j)] = curve.count > 0 ? const_cast<double*>(row) : nullptr;
    }
}

void DescribeFreeCurveRow(const GraphViewState& s, int j, formula::ARRAYDATA& array)
{
    array.extents[2] = static_cast<uint32_t>(std::max(FreeCurveOf(s, j).count, 0));
    array.elementType = formula::ElementDouble;
}
