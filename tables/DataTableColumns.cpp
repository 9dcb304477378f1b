/*
 * Builds the column list of a data table and places each column's values in rows. Collect lists
 * the columns run by run and notes each dataset's column number in lookup vectors, where 0 means
 * not listed. Layout then gives the columns their first row and count, and SetExtent derives the
 * end rows from such values, so Collect has to run before either. Among shared X sets a negative
 * index is the complement ~j of X dataset j; the others are model records, or the times at index
 * 0.
 */
#include "tables/DataTableColumns.h"

#include "platform/TextFormat.h"

#include <algorithm>
#include <limits>

namespace tables {

namespace {

size_t at(int32_t i)
{
    return static_cast<size_t>(i);
}

template <typename T> int32_t sizeOf(const std::vector<T>& v)
{
    return static_cast<int32_t>(v.size());
}

} // namespace

// `index` must be valid for its kind; it is not checked. A kind other than the three named is
// taken as a free curve.
const TablePlot* PlotOf(const DataTableFacts& facts, int32_t kind, int32_t index)
{
    switch (kind) {
    case kModelFunction: return &facts.modelFunctions[at(index)].plot;
    case kFixedXCurve: return &facts.fixedXCurves[at(index)].plot;
    case kFormula: return &facts.formulas[at(index)].plot;
    default: return &facts.freeCurves[at(index)].plot;
    }
}

// Lists the columns run by run. A run is an X column followed by the value
// columns that share it; in plotted-only mode datasets share an X column
// only when their X set plots common thinned abscissas.
struct DataTableColumns::Builder {
    DataTableColumns& table;
    const DataTableFacts& facts;
    bool allData;
    bool runOpen = false;
    int32_t runKey = 0; // the X set of the open run

    // Numbers all curves in one sequence: model functions, fixed-X curves, formulas, free curves.
    // The comparisons need the kind constants to rise in that order. With 3 model functions and 2
    // fixed-X curves, formula 1 is curve 3 + 2 + 1 = 6.
    int32_t curveNumber(int32_t kind, int32_t index) const
    {
        int32_t base = 0;
        if (kind > kModelFunction)
            base += sizeOf(facts.modelFunctions);
        if (kind > kFixedXCurve)
            base += sizeOf(facts.fixedXCurves);
        if (kind > kFormula)
            base += sizeOf(facts.formulas);
        return base + index;
    }

    void StartRun(int32_t type, int32_t xIndex, int32_t key)
    {
        table.m_ids.push_back({type, 0, 0, xIndex, 0, 0, 0});
        // The size after the push is the column number, so the list's first entry is column 1 and
        // 0 stays free for "not listed".
        const auto column = sizeOf(table.m_ids);
        if (type < 0)
            table.m_ownXColumns[at(xIndex)] = column;
        else if (xIndex < 0)
            table.m_xDatasetColumns[at(~xIndex)] = column;
        else {
            if (xIndex < sizeOf(table.m_recordColumns))
                table.m_recordColumns[at(xIndex)] = column;
            if (facts.timeGraph)
                table.m_hasModelTime = true;
        }
        runOpen = true;
        runKey = key;
    }

    void AddValueColumn(int32_t kind, int32_t index)
    {
        table.m_ids.push_back({0, curveNumber(kind, index), kind, index, 0, 0, 0});
        table.m_valueColumns[kind][at(index)] = sizeOf(table.m_ids);
    }

    // Dataset (kind, index) on shared X set `xIndex` (runs are told apart
    // by `key`), whose common largest number of points is `maxPoints`.
    void AddShared(int32_t kind, int32_t index, int32_t xIndex, int32_t key, int32_t maxPoints)
    {
        // In plotted-only mode a set without a common number of points has no abscissas to share,
        // so every such dataset starts its own run even under the same key.
        if (!runOpen || runKey != key || (!allData && maxPoints <= 0))
            StartRun(1, xIndex, key);
        AddValueColumn(kind, index);
    }

    bool FormulaListed(const TableFormula& f) const { return allData || f.drawn; }

    void TimeGraph()
    {
        const int32_t maxPoints = facts.modelTimeMaxPoints;
        for (int32_t p = 0; p < sizeOf(facts.modelFunctions); ++p)
            if (allData || facts.modelFunctions[at(p)].shown)
                AddShared(kModelFunction, p, 0, 0, maxPoints);
        for (int32_t k = 0; k < sizeOf(facts.fixedXCurves); ++k)
            if (allData || facts.fixedXCurves[at(k)].shown)
                AddShared(kFixedXCurve, k, 0, 0, maxPoints);
        for (int32_t j = 0; j < sizeOf(facts.formulas); ++j) {
            const TableFormula& f = facts.formulas[at(j)];
            if (f.abscissa == TableFormula::Abscissa::ModelSet && f.record == 0 && FormulaListed(f))
                AddShared(kFormula, j, 0, 0, maxPoints);
        }
    }

    // The formulas of model record r, on r's node coordinates.
    void RecordFormulas(int32_t r, int32_t key)
    {
        for (int32_t j = 0; j < sizeOf(facts.formulas); ++j) {
            const TableFormula& f = facts.formulas[at(j)];
            if (f.abscissa == TableFormula::Abscissa::ModelSet && f.record == r && FormulaListed(f))
                AddShared(kFormula, j, r, key, facts.recordMaxPointsOf(r));
        }
    }

    // Expects the model functions in rising record order. Whenever the record changes, the
    // formulas of the records passed so far are added first, so they follow their record's
    // functions; one extra step at the end does this for the remaining records. With functions on
    // records 1, 1, 3 and 4 records in all, the formulas of 0 come before the first function,
    // those of 1 and 2 before the third, those of 3 last.
    void CoordinateGraph()
    {
        const int32_t records = facts.recordCount();
        int32_t previous = 0;
        int32_t step = 0;
        const int32_t steps = sizeOf(facts.modelFunctions);
        for (; step <= steps; ++step) {
            const int32_t record = step < steps ? facts.modelFunctions[at(step)].record : records;
            if (record != previous || step == steps) {
                for (int32_t r = previous; r < record; ++r) {
                    RecordFormulas(r, r);
                    // Record 0 shares record 1's node grid while layers are in use.
                    const bool shareWithNext = runOpen && r == 0 && record == 1 && facts.layersInUse;
                    // Changing the key of the open run lets record 1's functions join it under
                    // record 0's X column.
                    if (shareWithNext)
                        runKey = 1;
                    else
                        runOpen = false;
                }
                previous = std::max(previous, record);
            }
            if (step == steps)
                break;
            const TableModelFunction& f = facts.modelFunctions[at(step)];
            if (allData || f.shown)
                AddShared(kModelFunction, step, f.record, f.record, facts.recordMaxPointsOf(f.record));
        }
    }

    void XDatasets()
    {
        for (int32_t j = 0; j < sizeOf(facts.xDatasets); ++j) {
            runOpen = false;
            const TableXDataset& set = facts.xDatasets[at(j)];
            // Counting up from the smallest int32_t keeps these keys apart from the record numbers
            // used as keys elsewhere.
            const int32_t key = std::numeric_limits<int32_t>::min() + j;
            for (const int32_t member : set.members) {
                // Members of 0 or more are formulas, negative ones the complement of a free
                // curve's index, so -1 is free curve 0; an index out of range is skipped.
                if (member >= 0 && member < sizeOf(facts.formulas)) {
                    if (FormulaListed(facts.formulas[at(member)]))
                        AddShared(kFormula, member, ~j, key, set.maxPoints);
                } else if (member < 0 && ~member < sizeOf(facts.freeCurves)) {
                    if (allData || facts.freeCurves[at(~member)].drawn)
                        AddShared(kFreeCurve, ~member, ~j, key, set.maxPoints);
                }
            }
        }
    }

    void OwnPointFormulas()
    {
        for (int32_t j = 0; j < sizeOf(facts.formulas); ++j) {
            const TableFormula& f = facts.formulas[at(j)];
            if (f.abscissa == TableFormula::Abscissa::OwnGrid && FormulaListed(f)) {
                StartRun(-1, j, 0);
                AddValueColumn(kFormula, j);
            }
        }
        runOpen = false;
    }
};

void DataTableColumns::Collect(const DataTableFacts& facts, bool allData)
{
    m_ids.clear();
    m_hasModelTime = false;
    m_valueColumns[kModelFunction].assign(facts.modelFunctions.size(), 0);
    m_valueColumns[kFixedXCurve].assign(facts.fixedXCurves.size(), 0);
    m_valueColumns[kFormula].assign(facts.formulas.size(), 0);
    m_valueColumns[kFreeCurve].assign(facts.freeCurves.size(), 0);
    // At least one entry, because a time graph puts its X column under index 0 even without
    // records.
    m_recordColumns.assign(std::max<size_t>(facts.recordNodeCounts.size(), 1), 0);
    m_xDatasetColumns.assign(facts.xDatasets.size(), 0);
    m_ownXColumns.assign(facts.formulas.size(), 0);

    Builder builder{*this, facts, allData};
    if (facts.timeGraph)
        builder.TimeGraph();
    else
        builder.CoordinateGraph();
    builder.XDatasets();
    builder.OwnPointFormulas();

    // The end rows can be sized only now that the columns are known; every column starts out
    // empty.
    endRows.assign(at(columnCount()), kHeaderRows);
    previousEndRows.assign(at(columnCount()), kHeaderRows);
}

int32_t DataTableColumns::xColumnOf(int32_t c) const
{
    while (c > 1 && !id(c).isX())
        --c;
    return c;
}

int32_t DataTableColumns::runEnd(int32_t x) const
{
    int32_t end = x + 1;
    while (end < columnCount() && !id(end).isX())
        ++end;
    return end;
}

int32_t DataTableColumns::valueColumn(int32_t kind, int32_t index) const
{
    const auto& columns = m_valueColumns[kind];
    return index >= 0 && index < sizeOf(columns) ? columns[at(index)] : 0;
}

int32_t DataTableColumns::xSetColumn(int32_t index) const
{
    if (index < 0)
        return ~index < sizeOf(m_xDatasetColumns) ? m_xDatasetColumns[at(~index)] : 0;
    return index < sizeOf(m_recordColumns) ? m_recordColumns[at(index)] : 0;
}

int32_t DataTableColumns::ownXColumn(int32_t formula) const
{
    return formula >= 0 && formula < sizeOf(m_ownXColumns) ? m_ownXColumns[at(formula)] : 0;
}

// The range starts at the X column of the first dataset's run, so that a change is shown with its
// abscissas; a dataset that is not listed gives 0.
ColumnsToShow DataTableColumns::ColumnsOfChange(DatasetRef first, DatasetRef last) const
{
    const int32_t firstValues = valueColumn(first.kind, first.index);
    return {firstValues > 0 ? xColumnOf(firstValues) : 0, valueColumn(last.kind, last.index)};
}

int32_t DataTableColumns::ValueColumnCovering(int32_t x, int32_t row) const
{
    const int32_t end = runEnd(x);
    for (int32_t c = x + 1; c < end; ++c)
        if (Covers(c, row))
            return c;
    return 0;
}

void DataTableColumns::SetExtent(int32_t c, int32_t count)
{
    count = std::max(count, 0);
    previousEndRows[at(c)] = endRows[at(c)];
    // An empty column ends at kHeaderRows whatever its first row, which is what ShowsNoNumbers
    // tests; first = 3 and count = 5 end at kHeaderRows + 8.
    endRows[at(c)] = kHeaderRows + (count > 0 ? id(c).first + count : 0);
    id(c).count = count;
}

void DataTableColumns::KeepWithin(int32_t rows)
{
    // A column whose first row lies beyond `rows` gets a negative count here, which SetExtent
    // turns into 0.
    for (int32_t c = 1; c < columnCount(); ++c)
        if (endRows[at(c)] > rows)
            SetExtent(c, rows - kHeaderRows - id(c).first);
}

bool DataTableColumns::ShowsNoNumbers(const DataTableFacts& facts, int32_t c, bool allData) const
{
    if (endRows[at(c)] == kHeaderRows)
        return true;
    const DatasetId& column = id(c);
    return allData && !column.isX() && column.kind == kFormula && column.index < sizeOf(facts.formulas) &&
        !facts.formulas[at(column.index)].computable;
}

int32_t DataTableColumns::XCountAllData(const DataTableFacts& facts, const DatasetId& x) const
{
    if (x.type < 0)
        return facts.formulas[at(x.index)].ownPoints;
    if (x.index < 0)
        return facts.xDatasets[at(~x.index)].count;
    return facts.timeGraph ? facts.timeCount : facts.nodeCountOf(x.index);
}

// Places the value columns of one run so that points from the same source position share a row,
// then closes the rows left empty between them. Writes first and count into the value columns and
// returns the number of rows used; the X column's count is left for SetExtent.
int32_t DataTableColumns::LayoutPlottedRun(const DataTableFacts& facts, int32_t x, int32_t end)
{
    struct Entry {
        int32_t column;
        int64_t first;
        int64_t count;
        int64_t last() const { return first + count - 1; }
    };
    std::vector<Entry> entries;
    for (int32_t c = x + 1; c < end; ++c) {
        const TablePlot& plot = *PlotOf(facts, id(c).kind, id(c).index);
        entries.push_back({c, 0, plot.points > 0 ? plot.points : 0});
    }
    if (entries.size() > 1) {
        int64_t smallest = std::numeric_limits<int64_t>::max();
        int64_t step = 1;
        for (const Entry& e : entries) {
            const TablePlot& plot = *PlotOf(facts, id(e.column).kind, id(e.column).index);
            // The column that starts earliest in the source defines row 0 and the step for the
            // whole run.
            if (plot.points > 0 && plot.firstSource >= 0 && plot.firstSource < smallest) {
                smallest = plot.firstSource;
                step = std::max<int64_t>(plot.step, 1);
            }
        }
        for (Entry& e : entries) {
            const TablePlot& plot = *PlotOf(facts, id(e.column).kind, id(e.column).index);
            // With smallest source index 100 and step 10, a column starting at 140 gets first row
            // 4. One without points or without a source index is emptied.
            if (e.count > 0 && plot.firstSource >= 0)
                e.first = (plot.firstSource - smallest) / step;
            else
                e.count = 0;
        }
        // Sorted by last row, the entries before a given one end no later than it, so the rows
        // between its last and the earliest start of the later ones are used by none.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.last() < b.last(); });
        int64_t extent = 0;
        for (const Entry& e : entries)
            extent = std::max(extent, e.last() + 1);
        // Bands of rows that no column uses are taken out.
        for (size_t a = 0; a + 1 < entries.size(); ++a) {
            int64_t gap = std::numeric_limits<int64_t>::max();
            for (size_t b = a + 1; b < entries.size(); ++b)
                gap = std::min(gap, entries[b].first - entries[a].last());
            // One column on rows 0 to 4 and the next from row 8 give gap 4, so t = 3 and the later
            // column moves up to row 5. Shifting all later entries alike keeps the sort order.
            const int64_t t = std::min(gap - 1, extent);
            if (t > 0) {
                for (size_t b = a + 1; b < entries.size(); ++b)
                    entries[b].first -= t;
                extent -= t;
            }
        }
    }
    int64_t extent = 0;
    for (const Entry& e : entries) {
        DatasetId& column = id(e.column);
        column.first = static_cast<int32_t>(e.first);
        column.count = static_cast<int32_t>(e.count);
        extent = std::max(extent, e.count > 0 ? e.last() + 1 : 0);
    }
    return static_cast<int32_t>(extent);
}

int32_t DataTableColumns::Layout(const DataTableFacts& facts, bool allData)
{
    int32_t rows = 0;
    for (int32_t x = 1; x < columnCount(); x = runEnd(x)) {
        const int32_t end = runEnd(x);
        id(x).first = 0;
        if (allData) {
            // Every column of the run takes the X column's count for now; BuildTableColumns then
            // replaces it with the number of values each column has.
            const int32_t count = std::max(XCountAllData(facts, id(x)), 0);
            for (int32_t c = x; c < end; ++c) {
                id(c).first = 0;
                id(c).count = count;
            }
            rows = std::max(rows, count);
        } else {
            rows = std::max(rows, LayoutPlottedRun(facts, x, end));
        }
    }
    return rows + kHeaderRows;
}

// The sign of the type tells a formula's own X column, a shared X set and a value column apart.
// Numbered labels count from 1, except XL, which shows the record number as it is; X dataset 0,
// stored as -1, becomes X1.
ColumnHeader DataTableColumns::Header(const DataTableFacts& facts, int32_t c) const
{
    const DatasetId& d = id(c);
    const std::string& axisTitle = facts.timeGraph ? facts.timeAxisTitle : facts.coordinateAxisTitle;
    if (d.type < 0)
        return {"X", axisTitle, true, true};
    if (d.type > 0) {
        if (d.index < 0)
            return {platform::formatText("X%d", {~d.index + 1}), facts.xDatasets[at(~d.index)].name, true, false};
        if (facts.timeGraph)
            return {"t", axisTitle, true, false};
        const bool doubleGrid = d.index < sizeOf(facts.recordDoubleGrid) ? facts.recordDoubleGrid[at(d.index)] : true;
        return {platform::formatText("XL%d", {d.index}), axisTitle, doubleGrid, false};
    }
    switch (d.kind) {
    case kModelFunction: {
        const TableModelFunction& f = facts.modelFunctions[at(d.index)];
        return {platform::formatText(facts.timeGraph ? "FT%d" : "FX%d", {f.number + 1}), f.name,
                facts.timeGraph || f.doubleValues, false};
    }
    case kFixedXCurve: {
        const TableFixedXCurve& f = facts.fixedXCurves[at(d.index)];
        return {platform::formatText("FTX%d", {d.index + 1}), f.name, f.doubleValues, true};
    }
    case kFormula: return {platform::formatText("F%d", {d.index + 1}), facts.formulas[at(d.index)].name, true, true};
    default: return {platform::formatText("FC%d", {d.index + 1}), facts.freeCurves[at(d.index)].name, true, false};
    }
}

} // namespace tables
