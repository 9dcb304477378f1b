// Changing the precision of stored f(x,t) data: 1 GiB of single-precision
// profiles (1000 time values x 16 functions x 16777 nodes, and the node
// arrays) converted to double precision, back to single precision, and both
// in a row. The rate counts the single-precision bytes, so 1 GB/s converts a
// gigabyte of profiles in a second.
//
// Going to double precision needs twice the memory in new blocks, which the
// system hands out as fresh pages that it clears first: where it is slow to,
// that dominates the conversion.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "core/FormulaData.h"
#include "core/HostCallbacks.h"
#include "core/ModelHost.h"

namespace {

constexpr int kTimes = 1000;
constexpr int kFunctions = 16;
constexpr int kNodes = 16777;

float* FilledBlock(int32_t time, int32_t function)
{
    float* block = HostAllocFloats(kNodes);
    for (int i = 0; i < kNodes; ++i)
        block[i] = static_cast<float>(std::exp(1e-3 * (i - time)) * (function + 1) * 1e15);
    return block;
}

// One record with kFunctions f(x,t) functions, filled through the store's
// appends as a run fills it.
struct FilledStore {
    UserArrays arrays;
    std::unique_ptr<ModelHost> host = std::make_unique<ModelHost>(arrays);

    FilledStore()
    {
        MODELRECORD& model = host->model();
        model.nRecords = 1;
        LAYERRECORD& record = model.records[0];
        record.nFx = kFunctions;
        record.nFxFloat = kFunctions;
        ModelDataStore& store = host->store();
        store.NumberModelFunctions();
        store.AllocateModelDataStorage(false);
        for (int32_t t = 0; t < kTimes; ++t) {
            store.StoreModelTimeValue(t * 1e-6, -1);
            store.AppendNodeCount(&record, kNodes);
            store.AppendNodeArray(0, FilledBlock(t, -1), nullptr);
            for (int k = 0; k < kFunctions; ++k)
                store.AppendProfile(0, k, FilledBlock(t, k), nullptr);
            ++model.services.nTimes;
        }
        store.UpdateStoredDataSize(true);
    }
    ~FilledStore() { host->store().InitModelDataStore(true, true, 0.0, 0.0); }

    ModelPrecision All(int32_t flag) const
    {
        ModelPrecision precision = host->store().StoredPrecision();
        precision[0].nodes = flag;
        precision[0].functions.assign(kFunctions, flag);
        return precision;
    }
    bool Convert(int32_t flag) { return host->store().ConvertPrecision(All(flag), {}); }
};

FilledStore& Store()
{
    static FilledStore store;
    return store;
}

constexpr int64_t kSingleBytes = int64_t(kTimes) * (kFunctions + 1) * kNodes * 4;

void Run(benchmark::State& state, bool toDouble, bool back)
{
    FilledStore& store = Store();
    state.counters["stored MiB"] = static_cast<double>(store.host->store().storedBytes()) / (1 << 20);
    for (auto _ : state) {
        if (!toDouble) {
            state.PauseTiming();
            store.Convert(1);
            state.ResumeTiming();
        }
        const bool converted = store.Convert(toDouble ? 1 : 0) && (!back || store.Convert(0));
        if (!converted) {
            state.SkipWithError("memory ran out");
            return;
        }
        if (toDouble && !back) {
            state.PauseTiming();
            store.Convert(0);
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(state.iterations() * kSingleBytes);
}

void BM_FloatToDouble(benchmark::State& state)
{
    Run(state, true, false);
}
void BM_DoubleToFloat(benchmark::State& state)
{
    Run(state, false, false);
}
void BM_FloatToDoubleAndBack(benchmark::State& state)
{
    Run(state, true, true);
}

} // namespace

BENCHMARK(BM_FloatToDouble)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DoubleToFloat)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloatToDoubleAndBack)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
