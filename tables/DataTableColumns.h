#pragma once
// The columns of a graph's data table: which datasets become columns and in
// which order, which share an X column, what the three header rows say and
// on which row each column's values start. Column 0 holds the row numbers;
// rows 0 to 2 are the header rows (column number, dataset identifier,
// dataset name) and the data start at row 3.
#include "tables/DataTableFacts.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tables {

inline constexpr int32_t kHeaderRows = 3;

// DATASET_ID: one column. Type 1 is the X column of a shared X set (index:
// the model record, 0 for the model times of a time graph, or ~j for X
// dataset j), type -1 the X column of a formula with its own points (index:
// the formula), type 0 a column of function values (curve: its number in
// the graph's curve numbering; kind: 0 model function, 1 fixed-x curve, 2
// formula, 3 free curve; index: within its kind). `first` is the row of its
// first value counted from the first data row.
struct DatasetId {
    int32_t type = 0;
    int32_t curve = 0;
    int32_t kind = 0;
    int32_t index = 0;
    int32_t count = 0;
    int32_t first = 0;
    int32_t spare = 0;

    bool isX() const { return type != 0; }
    bool operator==(const DatasetId&) const = default;
};

enum DatasetKind : int32_t { kModelFunction = 0, kFixedXCurve = 1, kFormula = 2, kFreeCurve = 3 };

// A dataset by its kind (DatasetKind) and its index within the kind.
struct DatasetRef {
    int32_t kind = 0;
    int32_t index = 0;
};

struct ColumnsToShow {
    int32_t first = 0;
    int32_t last = 0;
};

struct ColumnHeader {
    std::string identifier; // row 1
    std::string name;       // row 2
    bool doubleFormat = true;
    bool readOnly = false;
};

class DataTableColumns {
public:
    // Rebuilds the column list from the graph for the mode; every column's
    // end row becomes 3.
    void Collect(const DataTableFacts& facts, bool allData);
    // Sets count and first of every column for the mode and returns the
    // table's row count, header rows included.
    int32_t Layout(const DataTableFacts& facts, bool allData);
    // The header rows and flags of column c (1 .. columnCount() - 1).
    ColumnHeader Header(const DataTableFacts& facts, int32_t c) const;

    // The grid's column count: the datasets and the row-number column.
    int32_t columnCount() const { return static_cast<int32_t>(m_ids.size()) + 1; }
    const DatasetId& id(int32_t c) const { return m_ids[static_cast<size_t>(c - 1)]; }
    DatasetId& id(int32_t c) { return m_ids[static_cast<size_t>(c - 1)]; }
    bool hasModelTimeColumn() const { return m_hasModelTime; }
    // The X column of column c's run (c itself for an X column).
    int32_t xColumnOf(int32_t c) const;
    // The value columns of the run of X column x: [x + 1, end).
    int32_t runEnd(int32_t x) const;
    // The column of a dataset's values, 0 when it is not listed.
    int32_t valueColumn(int32_t kind, int32_t index) const;
    // The X column of an X set: a model record (the model times of a time
    // graph: 0) or ~j for X dataset j; 0 when there is none. An own-point
    // X column by its formula.
    int32_t xSetColumn(int32_t index) const;
    int32_t ownXColumn(int32_t formula) const;
    // The columns a table scrolls to after the datasets from `first` to
    // `last` changed: the X column of `first`'s values and the value column
    // of `last`; 0 for a dataset that has no column.
    ColumnsToShow ColumnsOfChange(DatasetRef first, DatasetRef last) const;

    // Per column: the grid row after its last value (3 when empty) and what
    // it was before its last recount.
    std::vector<int32_t> endRows;
    std::vector<int32_t> previousEndRows;

    // Column c's values cover grid row `row`.
    bool Covers(int32_t c, int32_t row) const
    {
        return row >= id(c).first + kHeaderRows && row < endRows[static_cast<size_t>(c)];
    }
    // The first value column of X column x's run whose values cover `row`; 0 for none.
    int32_t ValueColumnCovering(int32_t x, int32_t row) const;
    // The column's count and end row set to `count` values from its first row.
    void SetExtent(int32_t c, int32_t count);
    // No column ends after grid row `rows`: a grid that could not grow
    // shows the values that fit.
    void KeepWithin(int32_t rows);
    // Column c shows no number to fit its width to: it is empty, or (all
    // data) its formula cannot be computed.
    bool ShowsNoNumbers(const DataTableFacts& facts, int32_t c, bool allData) const;

private:
    struct Builder;
    int32_t XCountAllData(const DataTableFacts& facts, const DatasetId& x) const;
    int32_t LayoutPlottedRun(const DataTableFacts& facts, int32_t x, int32_t end);

    std::vector<DatasetId> m_ids;
    bool m_hasModelTime = false;
    // Per kind, per index: the value column (0 when not listed).
    std::vector<int32_t> m_valueColumns[4];
    std::vector<int32_t> m_recordColumns; // per model record, 0 when none
    std::vector<int32_t> m_xDatasetColumns;
    std::vector<int32_t> m_ownXColumns; // per formula
};

// The plot of curve (kind, index) as the facts give it.
const TablePlot* PlotOf(const DataTableFacts& facts, int32_t kind, int32_t index);

} // namespace tables
