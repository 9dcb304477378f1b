// "Apply changes" of the X dataset dialog on one X dataset of N = 1e6 and
// 1e8 values: the staged row checked, the new evenly spaced values made and
// taken by the set, the row shown anew. Reports values per second and the
// peak memory held during the apply against the new values' own size.
#include "AllocationCounter.h"

#include "graph/XDatasetDialogLogic.h"
#include "graph/testing/FakeModelData.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_XDatasetApply(benchmark::State& state)
{
    const int32_t count = static_cast<int32_t>(state.range(0));
    FakeModelData data;
    data.modelLoaded = false;
    GraphViewState graph;
    XDataset set;
    set.values = {0.0, 1.0};
    graph.m_curves.AddXDataset(std::move(set));
    FormulaCurve formula;
    formula.xLink = ~0;
    formula.eqData.ownPointCount = -100;
    graph.m_curves.AppendFormula(std::move(formula), true);
    xdatasets::SetTable table;
    size_t peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        graph.m_curves.xDataset(0).values = {0.0, 1.0};
        graph.m_curves.xDataset(0).values.shrink_to_fit();
        table.Fill(xdatasets::ReadSetRows(graph, data, {}));
        table.Stage(0, "0", "1", std::to_string(count));
        bench::resetPeakBytes();
        const size_t before = bench::liveBytes();
        state.ResumeTiming();
        const xdatasets::SetTable::Plan plan = table.PlanApply();
        if (!xdatasets::Regenerate(graph.m_curves, plan.sets)) {
            state.SkipWithError("out of memory");
            return;
        }
        table.AfterRegeneration(plan.sets, graph.m_curves, "%-.14g");
        benchmark::DoNotOptimize(graph.m_curves.xDataset(0).values.data());
        peak = std::max(peak, bench::peakBytes() - before);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["values_MB"] = static_cast<double>(count) * sizeof(double) / 1e6;
}
BENCHMARK(BM_XDatasetApply)->Arg(1000000)->Arg(100000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
