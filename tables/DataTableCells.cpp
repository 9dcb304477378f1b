#include "tables/DataTableCells.h"

namespace tables {

std::string DataTableCells::Print(int32_t col, double value) const
{
    return PrintShown(col, value * (m_columns.id(col).isX() ? m_numbers.xMultiplier : m_numbers.yMultiplier));
}

std::string DataTableCells::PrintShown(int32_t col, double shown) const
{
    const bool eightBytes =
        static_cast<size_t>(col) >= m_doubleFormat.size() || m_doubleFormat[static_cast<size_t>(col)];
    std::string text;
    (eightBytes ? m_numbers.doubles : m_numbers.floats).Append(shown, text);
    return text;
}

std::string DataTableCells::Text(int32_t row, int32_t col) const
{
    if (col < 1 || col >= m_columns.columnCount() || row < kHeaderRows)
        return {};
    const DatasetId& id = m_columns.id(col);
    if (m_allData) {
        if (row >= m_columns.endRows[static_cast<size_t>(col)])
            return {};
        const auto value = m_values.Value(id, row - kHeaderRows);
        return value ? Print(col, *value) : std::string();
    }
    const int32_t valueColumn = id.isX() ? m_columns.ValueColumnCovering(col, row) : col;
    if (valueColumn == 0 || !m_columns.Covers(valueColumn, row))
        return {};
    const DatasetId& curve = m_columns.id(valueColumn);
    const auto point = m_values.PlottedPoint(curve.curve, row - kHeaderRows - curve.first);
    if (!point)
        return {};
    return Print(col, id.isX() ? point->x : point->y);
}

} // namespace tables
