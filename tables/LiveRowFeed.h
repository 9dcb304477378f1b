#pragma once
// New model values on their way into an open data table during a run. The
// store's appenders run on the simulation thread while it holds the data
// lock: they only note here how far each followed column has values. The
// window thread, holding the same lock, takes the arrivals at its timer tick
// and grows the table with one row-count change. Nothing here locks: every
// call is made under the data lock.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tables {

class DataTableColumns;

class LiveRowFeed {
public:
    // The table follows the model times in column `timeColumn` (0: it does
    // not follow) and f(t) function f in column functionColumns[f] (0: not
    // shown). Forgets what arrived before.
    void Follow(int32_t timeColumn, std::vector<int32_t> functionColumns, int32_t columnCount);
    void Stop() { Follow(0, {}, 0); }
    bool following() const { return m_timeColumn > 0; }

    // The appenders: value `index` was stored.
    void TimeStored(int32_t index) { Arrived(m_timeColumn, index); }
    void FunctionStored(int32_t function, int32_t index)
    {
        if (function >= 0 && static_cast<size_t>(function) < m_functionColumns.size())
            Arrived(m_functionColumns[static_cast<size_t>(function)], index);
    }

    bool hasArrivals() const { return m_hasArrivals; }
    // Per column the number of values that arrived so far (0 for a column
    // with no arrival); the arrivals are cleared.
    std::vector<int32_t> Take();

private:
    void Arrived(int32_t column, int32_t index);

    int32_t m_timeColumn = 0;
    std::vector<int32_t> m_functionColumns;
    std::vector<int32_t> m_arrived; // per column
    bool m_hasArrivals = false;
};

// The row count the table needs once the arrivals moved into their
// columns, header rows included: the largest end row, so that rows no
// column reaches any more go too.
int32_t RowsAfterArrivals(const DataTableColumns& columns, const std::vector<int32_t>& arrivals);
// Moves the arrivals into the columns they were for: each column's count
// grows to what arrived (a column never shrinks here).
void MoveArrivals(DataTableColumns& columns, const std::vector<int32_t>& arrivals);

} // namespace tables
