/*
 * Maps a table cell to a curve point: the column must cover the row, and the place is the row less
 * the header rows and the value column's first.
 */
#include "tables/TableCellPoints.h"

namespace tables {

bool IsDataCell(const DataTableColumns& columns, int32_t row, int32_t col)
{
    return col >= 1 && col < columns.columnCount() && columns.Covers(col, row);
}

std::optional<CellPoint> PointOfCell(const DataTableColumns& columns, int32_t row, int32_t col)
{
    if (!IsDataCell(columns, row, col))
        return std::nullopt;
    const bool xCell = columns.id(col).isX();
    const int32_t valueColumn = xCell ? columns.ValueColumnCovering(col, row) : col;
    // Column 0 never holds data, so 0 means no value column was found.
    if (valueColumn == 0)
        return std::nullopt;
    return CellPoint{valueColumn, row - (columns.id(valueColumn).first + kHeaderRows), xCell};
}

} // namespace tables
