// The data table's hot paths without windows: one timer tick that moves what
// a run appended (20 f(t) columns, 1,000 values per tick) into the table,
// with the time the data lock is held; the texts of one screen of a
// 100,000 x 20 table at a random place (what a paint formats); and the order
// check of 10,000 pasted X values.
#include "platform/RecursiveLock.h"
#include "tables/DataTableCells.h"
#include "tables/LiveRowFeed.h"
#include "tables/PastedXOrder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <mutex>
#include <random>

using namespace tables;

namespace {

constexpr int kFunctions = 20;

DataTableFacts TimeGraph(int32_t times)
{
    DataTableFacts facts;
    facts.timeCount = times;
    for (int f = 0; f < kFunctions; ++f) {
        TableModelFunction function;
        function.number = f;
        facts.modelFunctions.push_back(function);
    }
    return facts;
}

// Every value computed from its place, as a store would hand it out.
class ComputedValues : public DataTableValues {
public:
    int32_t Count(const DatasetId&) const override { return 100000; }
    std::optional<double> Value(const DatasetId& column, int32_t i) const override
    {
        return column.isX() ? i * 1e-9 : std::sin(i * 0.001 + column.index) * 1e-3;
    }
    std::optional<Point> PlottedPoint(int32_t, int32_t) const override { return std::nullopt; }
};

void BM_TickOfARun(benchmark::State& state)
{
    const DataTableFacts facts = TimeGraph(0);
    DataTableColumns columns;
    columns.Collect(facts, true);
    columns.Layout(facts, true);
    std::vector<int32_t> functionColumns;
    for (int f = 0; f < kFunctions; ++f)
        functionColumns.push_back(columns.valueColumn(kModelFunction, f));
    LiveRowFeed feed;
    feed.Follow(1, functionColumns, columns.columnCount());
    platform::RecursiveLock lock;
    int32_t next = 0;
    double held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            // The run appends 1,000 times with their functions between two ticks.
            std::lock_guard guard(lock);
            for (int32_t k = 0; k < 1000; ++k, ++next) {
                feed.TimeStored(next);
                for (int f = 0; f < kFunctions; ++f)
                    feed.FunctionStored(f, next);
            }
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        lock.lock();
        const std::vector<int32_t> arrivals = feed.Take();
        lock.unlock();
        held += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const int32_t rows = RowsAfterArrivals(columns, arrivals);
        MoveArrivals(columns, arrivals);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["lock_held_us"] = benchmark::Counter(held * 1e6 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TickOfARun);

void BM_PaintOf100000x20(benchmark::State& state)
{
    const DataTableFacts facts = TimeGraph(100000);
    DataTableColumns columns;
    columns.Collect(facts, true);
    columns.Layout(facts, true);
    for (int32_t c = 1; c < columns.columnCount(); ++c)
        columns.SetExtent(c, 100000);
    const std::vector<bool> doubles(static_cast<size_t>(columns.columnCount()), true);
    const ComputedValues values;
    const DataTableNumbers numbers("%-.14e", "%-.7g", 1.0, 1.0);
    const DataTableCells cells(columns, doubles, values, numbers, true);
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> top(3, 100000 - 40);
    size_t bytes = 0;
    for (auto _ : state) {
        // One screen: 40 rows of all columns.
        const int32_t first = top(random);
        for (int32_t row = first; row < first + 40; ++row)
            for (int32_t col = 1; col < columns.columnCount(); ++col)
                bytes += cells.Text(row, col).size();
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * 40 * (columns.columnCount() - 1));
}
BENCHMARK(BM_PaintOf100000x20);

void BM_OrderCheckOfAPasteOf10000Lines(benchmark::State& state)
{
    std::vector<double> set(20000);
    for (size_t i = 0; i < set.size(); ++i)
        set[i] = static_cast<double>(i);
    std::vector<PastedX> pasted(10000);
    for (auto _ : state) {
        for (size_t k = 0; k < pasted.size(); ++k)
            pasted[k] = {static_cast<int32_t>(k + 100), static_cast<int32_t>(k + 103), k + 100.5, false};
        // One value out of order every thousand lines.
        for (size_t k = 500; k < pasted.size(); k += 1000)
            pasted[k].value = -1;
        auto rejection = CheckPastedXOrder(pasted, static_cast<int32_t>(set.size()),
                                           [&](int32_t i) { return set[static_cast<size_t>(i)]; });
        benchmark::DoNotOptimize(rejection);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pasted.size()));
}
BENCHMARK(BM_OrderCheckOfAPasteOf10000Lines);

} // namespace

BENCHMARK_MAIN();
