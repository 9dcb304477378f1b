// The model data text files at size: the export of every f(x,t) function at
// every stored time (1,000 times x 1,000 nodes x 20 functions, 1,000 files)
// and the import of a folder of 10,000 profile files of 1,000 nodes into a
// new model, the times taken from the files' names; and the sort of those
// names alone. Rates count the values written or read.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "core/FormulaData.h"
#include "core/HostCallbacks.h"
#include "core/ModelHost.h"
#include "core/testing/TemporaryFolder.h"
#include "platform/MessageBox.h"
#include "tables/ModelDataExport.h"
#include "tables/ModelDataReaders.h"
#include "tables/ModelDataText.h"

namespace {

// The values fall from `scale` at node 0 to about 37 % of it at node 999. The block is not freed
// here; the constructor below passes it straight to AppendProfile.
float* Profile(int32_t nodes, double scale)
{
    float* block = HostAllocFloats(static_cast<uint32_t>(nodes));
    for (int32_t i = 0; i < nodes; ++i)
        block[i] = static_cast<float>(scale * std::exp(-1e-3 * i));
    return block;
}

// Record 0 with `functions` f(x,t) functions over `times` stored times of
// `nodes` nodes, filled through the store's appends as a run fills it.
struct FilledStore {
    // Declared before `host`, whose initializer takes it: members are built in this order and
    // destroyed in reverse.
    UserArrays arrays;
    std::unique_ptr<ModelHost> host = std::make_unique<ModelHost>(arrays);

    // The counts and names go into the record first, then the functions are numbered and the
    // storage allocated, and only then are times appended.
    FilledStore(int32_t times, int32_t nodes, int32_t functions)
    {
        MODELRECORD& model = host->model();
        model.nRecords = 1;
        LAYERRECORD& record = model.records[0];
        // The count is narrowed to 16 bits, so `functions` must not exceed 32767.
        record.nFx = static_cast<int16_t>(functions);
        record.nFxFloat = static_cast<int16_t>(functions);
        for (int32_t k = 0; k < functions; ++k)
            modeldata::SetStoredName(record.fxNames[k], "f" + std::to_string(k));
        ModelDataStore& store = host->store();
        store.NumberModelFunctions();
        store.AllocateModelDataStorage(false);
        // One pass stores one time: its value, the node count, the node positions, then a profile
        // per function. nTimes goes up only after all of them are in.
        for (int32_t t = 0; t < times; ++t) {
            store.StoreModelTimeValue(t * 1e-6, -1);
            store.AppendNodeCount(&record, nodes);
            float* grid = HostAllocFloats(static_cast<uint32_t>(nodes));
            for (int32_t i = 0; i < nodes; ++i)
                grid[i] = static_cast<float>(i * 1e-4);
            store.AppendNodeArray(0, grid, nullptr);
            // Function 0 starts near 1e15, function 1 near 2e15, and so on.
            for (int32_t k = 0; k < functions; ++k)
                store.AppendProfile(0, k, Profile(nodes, (k + 1) * 1e15 + t), nullptr);
            ++model.services.nTimes;
        }
    }
    // Runs before the members are destroyed, so the host and its store still exist here.
    ~FilledStore() { host->store().InitModelDataStore(true, true, 0.0, 0.0); }

    bool ExportAllTimes(const std::string& folder)
    {
        modeldata::ModelDataExport exporter(host->model(), host->store(), "t", "x", nullptr);
        return exporter.WriteModelDataFiles(folder, modeldata::kExportAllFxAllTimes, false, nullptr);
    }
};

void ExportEveryTime(benchmark::State& state)
{
    FilledStore store(1000, 1000, 20);
    for (auto _ : state) {
        TemporaryFolder folder;
        if (!store.ExportAllTimes(folder.path()))
            state.SkipWithError("the export failed");
    }
    // 21 is the 20 functions plus the x column: 21,000,000 values per iteration.
    state.SetItemsProcessed(state.iterations() * 1000LL * 1000 * 21);
}
BENCHMARK(ExportEveryTime)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The folder of 10,000 profile files, written once.
const std::string& ProfileFolder()
{
    static TemporaryFolder folder;
    // The initializer of a static runs once, on the first call. The filled store is gone when the
    // lambda returns, so its memory does not last into the import.
    static const bool written = [] {
        FilledStore store(10000, 1000, 1);
        return store.ExportAllTimes(folder.path());
    }();
    (void)written;
    return folder.path();
}

void ImportFolderOfProfiles(benchmark::State& state)
{
    // Fetched ahead of the loop so that writing the 10,000 files is not timed.
    const std::string& folder = ProfileFolder();
    for (auto _ : state) {
        UserArrays arrays;
        auto host = std::make_unique<ModelHost>(arrays);
        host->model().services.nTimes = -1;
        modeldata::ModelDataReaders readers(*host, modeldata::ReaderSettings{}, true);
        if (!readers.ReadProfileFolder(folder, ""))
            state.SkipWithError("the import failed");
        host->store().InitModelDataStore(true, true, 0.0, 0.0);
    }
    // Two values per node, x and the one function: 20,000,000 per iteration.
    state.SetItemsProcessed(state.iterations() * 10000LL * 1000 * 2);
}
BENCHMARK(ImportFolderOfProfiles)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void SortProfileFileNames(benchmark::State& state)
{
    std::vector<std::string> names;
    // 7919 shares no factor with 10000, so each time from 0 to 9999 microseconds occurs once, in
    // scattered order: i = 1 gives 7919, i = 2 gives 5838.
    for (int i = 0; i < 10000; ++i)
        names.push_back("/data/x_t" + std::to_string(i) + "=" + modeldata::TimeInName((i * 7919 % 10000) * 1e-6) +
                        ".txt");
    for (auto _ : state) {
        // Every iteration sorts a new copy, as sorting `names` itself would leave later iterations
        // with sorted input. The copying is timed too.
        std::vector<std::string> sorted = names;
        modeldata::SortTimeFileNames(sorted);
        benchmark::DoNotOptimize(sorted.data());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(SortProfileFileNames)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Set before the benchmarks run, so that a message goes to stderr and gets its default answer
    // instead of waiting for a user.
    platform::setMessageBoxHandler([](const platform::MessageBoxRequest& request) {
        std::fprintf(stderr, "%s\n", request.text.c_str());
        return platform::defaultAnswer(request.type);
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
