/*
 * Checks how values stored by a run thread become new rows of a data table. The feed notes how far
 * each column has come, Take hands the notes over and empties the feed, RowsAfterArrivals works
 * out the row count, and MoveArrivals then extends the columns. Three header rows come before the
 * values, so n values end at row n + 3. The last test runs both threads against one store.
 */
#include "tables/DataTableCells.h"
#include "tables/LiveRowFeed.h"

#include "platform/RecursiveLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace tables;

namespace {

// A store that a run thread appends to: times and one f(t) function.
struct FakeStore : DataTableValues {
    // Count and Value do not take this lock themselves. A reader must hold it while another thread
    // appends, since a push_back can move the vector's storage.
    platform::RecursiveLock lock;
    std::vector<double> times;
    std::vector<double> values;

    int32_t Count(const DatasetId& column) const override
    {
        return static_cast<int32_t>(column.isX() ? times.size() : values.size());
    }
    std::optional<double> Value(const DatasetId& column, int32_t i) const override
    {
        const std::vector<double>& v = column.isX() ? times : values;
        if (i < 0 || static_cast<size_t>(i) >= v.size())
            return std::nullopt;
        return v[static_cast<size_t>(i)];
    }
    std::optional<Point> PlottedPoint(int32_t, int32_t) const override { return std::nullopt; }
};

// The columns of a time graph of f(t) functions 0 and 3 in all-data mode
// (t, FT1, FT4), with a feed that follows them.
struct FollowedTable {
    DataTableColumns columns;
    LiveRowFeed feed;
    FollowedTable()
    {
        DataTableFacts facts;
        facts.modelFunctions.resize(2);
        facts.modelFunctions[0].number = 0;
        facts.modelFunctions[1].number = 3;
        columns.Collect(facts, true);
        columns.Layout(facts, true);
        // Times go to column 1. The list is indexed by function number and holds columns: function
        // 0 goes to column 2, function 3 to column 3, and the zeros mark functions 1 and 2 as not
        // shown.
        feed.Follow(1, {2, 0, 0, 3}, columns.columnCount());
    }
};

} // namespace

TEST(LiveRowFeed, ArrivalsGrowTheirColumnsAndTheRowCount)
{
    FollowedTable table;
    DataTableColumns& columns = table.columns;
    LiveRowFeed& feed = table.feed;
    EXPECT_FALSE(feed.hasArrivals());
    for (int32_t i = 0; i < 1000; ++i) {
        feed.TimeStored(i);
        feed.FunctionStored(0, i);
        if (i < 990)
            feed.FunctionStored(3, i);
    }
    feed.FunctionStored(1, 5000); // not shown
    // A number past the end of the list is ignored too; if it counted, the table would grow to
    // 5001 + 3 = 5004 rows.
    feed.FunctionStored(99, 5000);
    const std::vector<int32_t> arrivals = feed.Take();
    EXPECT_EQ(RowsAfterArrivals(columns, arrivals), 1003);
    EXPECT_EQ(columns.endRows, (std::vector<int32_t>{3, 3, 3, 3})) << "counting moves nothing";
    MoveArrivals(columns, arrivals);
    // The last index plus one is the number of values: 999 gives 1000 + 3 = 1003, and the column
    // that stopped at 989 ends at 993.
    EXPECT_EQ(columns.endRows, (std::vector<int32_t>{3, 1003, 1003, 993}));
    EXPECT_FALSE(feed.hasArrivals());
    EXPECT_EQ(RowsAfterArrivals(columns, feed.Take()), 1003) << "nothing new needs no other row count";
    feed.Stop();
    feed.TimeStored(2000);
    EXPECT_FALSE(feed.hasArrivals());
}

TEST(LiveRowFeed, RowsNoColumnReachesAnyMoreGo)
{
    FollowedTable table;
    DataTableColumns& columns = table.columns;
    for (int32_t c = 1; c < columns.columnCount(); ++c)
        columns.SetExtent(c, 10);
    columns.SetExtent(1, 4);
    columns.SetExtent(2, 6);
    EXPECT_EQ(RowsAfterArrivals(columns, table.feed.Take()), 13) << "the longest column stays";
    columns.SetExtent(3, 2);
    // With column 3 cut to 2 values, the 6 of column 2 are the longest and give 6 + 3 = 9 rows.
    EXPECT_EQ(RowsAfterArrivals(columns, table.feed.Take()), 9);
    table.feed.TimeStored(19);
    EXPECT_EQ(RowsAfterArrivals(columns, table.feed.Take()), 23);
}

// The run thread appends under the data lock and only notes arrivals; the
// window thread moves them at its ticks and "paints" the newest rows while
// it holds the lock, trying the lock without waiting.
TEST(LiveRowFeed, RunThreadAppendsWhileTheWindowThreadPaints)
{
    FollowedTable table;
    DataTableColumns& columns = table.columns;
    LiveRowFeed& feed = table.feed;
    FakeStore store;
    constexpr int32_t kValues = 20000;
    std::atomic<bool> done = false;

    std::thread run([&] {
        for (int32_t i = 0; i < kValues; ++i) {
            // Values and notes change under one lock, so a Take under the same lock can't report a
            // row whose value is not stored yet.
            std::lock_guard guard(store.lock);
            store.times.push_back(i * 0.5);
            store.values.push_back(i);
            feed.TimeStored(i);
            feed.FunctionStored(0, i);
        }
        done = true;
    });

    const std::vector<bool> doubles(4, true);
    const DataTableNumbers numbers("%-.6g", "%-.6g", 1.0, 1.0);
    // Built once, before the first value arrives, and used while columns and store grow, so both
    // must outlive it.
    const DataTableCells cells(columns, doubles, store, numbers, true);
    int32_t rows = kHeaderRows;
    std::string painted;
    auto tick = [&] {
        if (!store.lock.try_lock())
            return; // busy: the old texts stay
        const std::vector<int32_t> arrivals = feed.Take();
        rows = RowsAfterArrivals(columns, arrivals);
        MoveArrivals(columns, arrivals);
        // Paints at most the five newest rows, and no header row while the table is still short.
        for (int32_t r = std::max(kHeaderRows, rows - 5); r < rows; ++r)
            painted = cells.Text(r, 1) + cells.Text(r, 2);
        store.lock.unlock();
    };
    while (!done)
        tick();
    run.join();
    // The last values may arrive after the loop's final tick. Once the run thread has been joined
    // it no longer holds the lock, so this tick can collect what is left.
    tick();

    EXPECT_EQ(rows, kValues + kHeaderRows);
    EXPECT_EQ(columns.id(1).count, kValues);
    EXPECT_EQ(columns.id(2).count, kValues);
    EXPECT_EQ(cells.Text(rows - 1, 1), "9999.5");
    EXPECT_EQ(painted, "9999.519999");
}
