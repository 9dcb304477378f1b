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

Row RowOf(CurvePipeline& pipeline, int which, int j)
{
    if (which == formula::ArrFA) {
        std::vector<double>& y = pipeline.state().m_formulaY[static_cast<size_t>(j)];
        return {y.empty() ? nullptr : y.data(), static_cast<int32_t>(y.size()), false};
    }
    // Built-in arrays are read-only to formulas: the rows may point at
    // abscissas the graph holds as constant.
    const AbscissaView x = pipeline.FormulaAbscissas(j);
    if (x.count <= 0)
        return {};
    if (x.xFloat)
        return {const_cast<float*>(x.xFloat), x.count, true};
    return {const_cast<double*>(x.xDouble), x.count, false};
}

int FormulaCount(CurvePipeline& pipeline)
{
    const GraphViewState& s = pipeline.state();
    return std::min<int>(s.m_formulaCount, static_cast<int>(s.m_formulaY.size()));
}

} // namespace

void FillFormulaRows(CurvePipeline& pipeline, int which, int width, std::vector<void*>& rows)
{
    rows.assign(static_cast<size_t>(std::max(width, 0)), nullptr);
    const int formulas = std::min(FormulaCount(pipeline), width);
    for (int j = 0; j < formulas; ++j)
        rows[static_cast<size_t>(j)] = RowOf(pipeline, which, j).data;
}

void DescribeFormulaRow(CurvePipeline& pipeline, int j, formula::ARRAYDATA& array)
{
    if (j < 0 || j >= FormulaCount(pipeline))
        return;
    const Row row = RowOf(pipeline, array.builtInNumber - 1, j);
    array.extents[2] = static_cast<uint32_t>(row.data ? row.count : 0);
    array.elementType = row.isFloat ? formula::ElementFloat : formula::ElementDouble;
}
