#pragma once
// Which data point a cell of a data table shows: editing and selecting a
// cell both work on the point of a curve, so an X cell stands for the point
// of the first value column of its run that has a value on the same row.
#include "tables/DataTableColumns.h"

#include <cstdint>
#include <optional>

namespace tables {

// Cell (row, col) holds a value of its column.
bool IsDataCell(const DataTableColumns& columns, int32_t row, int32_t col);

struct CellPoint {
    int32_t valueColumn = 0; // the column of the curve the point belongs to
    int32_t place = 0;       // the point's place among that column's values
    bool xCell = false;
};

// The point of data cell (row, col); none outside the values, and for an X
// cell on a row without a value.
std::optional<CellPoint> PointOfCell(const DataTableColumns& columns, int32_t row, int32_t col);

} // namespace tables
