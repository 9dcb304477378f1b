/*
 * Collects how many values have arrived for each followed column and works out the table size they
 * call for. The store's notes pass through Arrived into one count per column, and Take hands the
 * counts over. RowsAfterArrivals and MoveArrivals then compare them with the counts the columns
 * already have.
 */
#include "tables/LiveRowFeed.h"

#include "tables/DataTableColumns.h"

#include <algorithm>

namespace tables {

void LiveRowFeed::Follow(int32_t timeColumn, std::vector<int32_t> functionColumns, int32_t columnCount)
{
    m_timeColumn = timeColumn;
    m_functionColumns = timeColumn > 0 ? std::move(functionColumns) : std::vector<int32_t>{};
    m_arrived.assign(static_cast<size_t>(std::max(columnCount, 0)), 0);
    m_hasArrivals = false;
}

void LiveRowFeed::Arrived(int32_t column, int32_t index)
{
    // Column 0 stands for one that is not followed, so its values stop here.
    if (column <= 0 || static_cast<size_t>(column) >= m_arrived.size() || index < 0)
        return;
    int32_t& count = m_arrived[static_cast<size_t>(column)];
    // Index 4 means 5 values; a lower index stored later does not reduce the count.
    count = std::max(count, index + 1);
    m_hasArrivals = true;
}

std::vector<int32_t> LiveRowFeed::Take()
{
    std::vector<int32_t> taken(m_arrived.size(), 0);
    // The zeros swapped in have the same size, so following goes on without a new Follow.
    taken.swap(m_arrived);
    m_hasArrivals = false;
    return taken;
}

int32_t RowsAfterArrivals(const DataTableColumns& columns, const std::vector<int32_t>& arrivals)
{
    int32_t rows = kHeaderRows;
    for (int32_t c = 1; c < columns.columnCount(); ++c) {
        const auto k = static_cast<size_t>(c);
        const int32_t arrived = k < arrivals.size() ? arrivals[k] : 0;
        rows = std::max(
            rows, arrived > columns.id(c).count ? columns.id(c).first + kHeaderRows + arrived : columns.endRows[k]);
    }
    return rows;
}

void MoveArrivals(DataTableColumns& columns, const std::vector<int32_t>& arrivals)
{
    for (int32_t c = 1; c < columns.columnCount(); ++c) {
        const auto k = static_cast<size_t>(c);
        if (k < arrivals.size() && arrivals[k] > columns.id(c).count)
            columns.SetExtent(c, arrivals[k]);
    }
}

} // namespace tables
