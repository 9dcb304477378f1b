/*
 * Sets the length of every table column and turns single cells into text. BuildTableColumns has
 * the columns collected and laid out, then sets their extents; DataTableCells::Text relies on
 * those extents and on each column's first row to find the value behind a cell, and Print
 * multiplies and formats it.
 */
#include "tables/DataTableCells.h"

#include <algorithm>

namespace tables {

int32_t BuildTableColumns(DataTableColumns& columns, const DataTableFacts& facts, const DataTableValues& values,
                          bool allData)
{
    columns.Collect(facts, allData);
    const int32_t layoutRows = columns.Layout(facts, allData);
    if (allData) {
        // Each column as many rows as it has values now.
        int32_t rows = kHeaderRows;
        for (int32_t c = 1; c < columns.columnCount(); ++c) {
            columns.SetExtent(c, values.Count(columns.id(c)));
            rows = std::max(rows, columns.endRows[static_cast<size_t>(c)]);
        }
        return rows;
    }
    // Value columns come first, because the X columns' lengths below are taken from their end
    // rows.
    for (int32_t c = 1; c < columns.columnCount(); ++c)
        if (!columns.id(c).isX())
            columns.SetExtent(c, columns.id(c).count);
    for (int32_t x = 1; x < columns.columnCount(); x = columns.runEnd(x)) {
        int32_t end = kHeaderRows;
        for (int32_t c = x + 1; c < columns.runEnd(x); ++c)
            end = std::max(end, columns.endRows[static_cast<size_t>(c)]);
        columns.SetExtent(x, end - kHeaderRows);
    }
    return layoutRows;
}

std::string DataTableCells::Print(int32_t col, double value) const
{
    return PrintShown(col, value * (m_columns.id(col).isX() ? m_numbers.xMultiplier : m_numbers.yMultiplier));
}

std::string DataTableCells::PrintShown(int32_t col, double shown) const
{
    // A column without an entry in m_doubleFormat prints as an 8-byte value.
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
    // An X cell in plotted-only mode takes its x from the first value column of the run that has a
    // point in this row, as the columns may cover different rows.
    const int32_t valueColumn = id.isX() ? m_columns.ValueColumnCovering(col, row) : col;
    if (valueColumn == 0 || !m_columns.Covers(valueColumn, row))
        return {};
    const DatasetId& curve = m_columns.id(valueColumn);
    // Points count from the column's own first row: with curve.first = 3, data row 5 is point 2.
    const auto point = m_values.PlottedPoint(curve.curve, row - kHeaderRows - curve.first);
    if (!point)
        return {};
    return Print(col, id.isX() ? point->x : point->y);
}

} // namespace tables
