#pragma once
// The texts of a data table's cells, computed from the data for any cell:
// the row fill asks for the visible rows, Copy for any. Only the view keeps
// the column model; the values stay in the graph and the model data store.
#include "platform/TextFormat.h"
#include "tables/DataTableColumns.h"

#include <optional>
#include <string>
#include <vector>

namespace tables {

// The values a table shows, read from its graph (under the data lock).
class DataTableValues {
public:
    virtual ~DataTableValues() = default;
    // All-data mode: how many values column `column` has now.
    virtual int32_t Count(const DatasetId& column) const = 0;
    // Value i of the column in data units; none where the data have none
    // (beyond a dataset's own array, a formula that has a compile error).
    virtual std::optional<double> Value(const DatasetId& column, int32_t i) const = 0;
    // Plotted-only mode: point i (x, y) of curve `curve` as the graph plots it.
    struct Point {
        double x = 0.0;
        double y = 0.0;
    };
    virtual std::optional<Point> PlottedPoint(int32_t curve, int32_t i) const = 0;
};

// How numbers are printed: the project's formats for 8-byte and 4-byte
// values and the graph's multipliers.
struct DataTableNumbers {
    DataTableNumbers(std::string_view doubleFormat, std::string_view floatFormat, double xMul, double yMul)
        : doubles(doubleFormat)
        , floats(floatFormat)
        , xMultiplier(xMul)
        , yMultiplier(yMul)
    {
    }
    platform::DoubleFormatter doubles;
    platform::DoubleFormatter floats;
    double xMultiplier = 1.0;
    double yMultiplier = 1.0;
};

// Fills `columns` as a table of the mode freshly built shows them: collected
// and laid out from `facts`, every column as long as its values are now (all
// data) or as the plotted points it lists (an X column as long as the
// longest value column of its run). Returns the table's row count, header
// rows included.
int32_t BuildTableColumns(DataTableColumns& columns, const DataTableFacts& facts, const DataTableValues& values,
                          bool allData);

class DataTableCells {
public:
    DataTableCells(const DataTableColumns& columns, const std::vector<bool>& doubleFormat,
                   const DataTableValues& values, const DataTableNumbers& numbers, bool allData)
        : m_columns(columns)
        , m_doubleFormat(doubleFormat)
        , m_values(values)
        , m_numbers(numbers)
        , m_allData(allData)
    {
    }

    int32_t columnCount() const { return m_columns.columnCount(); }
    // The text of data cell (row, col), empty outside the column's values.
    std::string Text(int32_t row, int32_t col) const;
    // `value` (data units) as column `col` prints it.
    std::string Print(int32_t col, double value) const;
    // `shown` (already multiplied) in column `col`'s number format.
    std::string PrintShown(int32_t col, double shown) const;

private:
    const DataTableColumns& m_columns;
    const std::vector<bool>& m_doubleFormat;
    const DataTableValues& m_values;
    const DataTableNumbers& m_numbers;
    bool m_allData;
};

} // namespace tables
