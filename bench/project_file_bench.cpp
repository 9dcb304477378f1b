// project_file_bench: writes and opens the model data section of a project
// file of about 500 MB (one layer with ten f(x,t) functions, half of them in
// double precision, 10,000 nodes, 736 stored times) through a file, and
// prints the rate of each way and the peak memory against the size of the
// data. The data stay where the store would keep them: the writer takes
// every array from its place, the reader puts every array into its place.
// The file is written as the program saves a project: to a temporary file
// beside it, every write checked, flushed to the disk and renamed.
//
//     project_file_bench [FILE]   (default: project_file_bench.kpfdata in the current folder)
#include <chrono>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "core/project/ModelDataStream.h"
#include "core/project/ProjectSave.h"
#include "core/project/ProjectStreams.h"

namespace {

constexpr int32_t kTimes = 736;
constexpr int32_t kNodes = 10000;
constexpr int32_t kFunctions = 10;

ModelDataLayout BenchLayout()
{
    ModelDataLayout layout;
    ModelDataLayout::Record system{2, 0, false, {}};
    ModelDataLayout::Record layer{4, kFunctions, true, {}};
    for (int32_t j = 0; j < kFunctions; ++j)
        layer.fxPrecise.push_back(j % 2 == 0);
    layout.records = {system, layer};
    return layout;
}

// Every array of every time in one block per function, as a store keeps them.
struct BenchStore {
    ModelDataLayout layout = BenchLayout();
    std::vector<std::vector<uint8_t>> blocks; // the nodes, then each function

    BenchStore()
    {
        blocks.emplace_back(static_cast<size_t>(kTimes) * kNodes * 8);
        for (bool precise : layout.records[1].fxPrecise)
            blocks.emplace_back(static_cast<size_t>(kTimes) * kNodes * (precise ? 8 : 4));
    }
    uint64_t Bytes() const
    {
        uint64_t bytes = 0;
        for (const auto& block : blocks)
            bytes += block.size();
        return bytes;
    }
    uint8_t* Place(const ModelArray& a)
    {
        std::vector<uint8_t>& block = blocks[static_cast<size_t>(a.function + 1)];
        return block.data() + static_cast<size_t>(a.time) * (block.size() / kTimes);
    }
};

struct StoreSource : ModelDataSource {
    BenchStore& store;
    explicit StoreSource(BenchStore& s)
        : store(s)
    {
    }
    ModelDataLayout Layout() const override { return store.layout; }
    int32_t TimeCount() const override { return kTimes; }
    bool TimeValues(int32_t time, std::span<double> values) const override
    {
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = time + 0.1 * static_cast<double>(i);
        return true;
    }
    int32_t NodeCount(int32_t, int32_t) const override { return kNodes; }
    const void* ArrayData(const ModelArray& a) const override { return store.Place(a); }
    int32_t PointFlag(int32_t) const override { return 0; }
    double ComputeTime(int32_t) const override { return 0.0; }
};

struct StoreConsumer : ModelDataConsumer {
    BenchStore& store;
    explicit StoreConsumer(BenchStore& s)
        : store(s)
    {
    }
    void* ArrayBuffer(const ModelArray& a) override { return a.count == kNodes ? store.Place(a) : nullptr; }
};

double PeakMegabytes()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int main(int argc, char** argv)
{
    const std::string path = argc > 1 ? argv[1] : "project_file_bench.kpfdata";
    double megabytes = 0.0;
    {
        BenchStore store;
        for (auto& block : store.blocks)
            for (size_t i = 0; i < block.size(); ++i)
                block[i] = static_cast<uint8_t>(i * 13);
        megabytes = static_cast<double>(store.Bytes()) / (1024.0 * 1024.0);
        const auto start = std::chrono::steady_clock::now();
        platform::AtomicFileWriter file(path);
        if (!file.isOpen()) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        AtomicFileSink sink(file);
        ProjectOutput output(sink);
        StoreSource source(store);
        WriteModelData(output, store.layout, source);
        const bool written = output.Flush() && file.commit();
        const double seconds = Seconds(start);
        if (!written) {
            std::fprintf(stderr, "writing failed\n");
            return 1;
        }
        std::printf("write: %.0f MiB in %.3f s, %.0f MiB/s; peak memory %.0f MiB (%.1f %% over the data)\n", megabytes,
                    seconds, megabytes / seconds, PeakMegabytes(), 100.0 * (PeakMegabytes() / megabytes - 1.0));
    }
    {
        // Opening a project reads the file twice: a check pass that keeps
        // nothing, then the pass that fills the store.
        BenchStore store;
        FileSource file(path);
        ModelDataConsumer passOver;
        StoreConsumer consumer(store);
        const auto start = std::chrono::steady_clock::now();
        ProjectInput check(file);
        const bool checked = ReadModelData(check, store.layout, passOver) && check.remaining() == 0;
        const double checkSeconds = Seconds(start);
        ProjectInput input(file);
        const bool read = checked && ReadModelData(input, store.layout, consumer) && input.remaining() == 0;
        const double seconds = Seconds(start);
        if (!read) {
            std::fprintf(stderr, "reading failed\n");
            return 1;
        }
        std::printf("check: %.0f MiB in %.3f s, %.0f MiB/s\n", megabytes, checkSeconds, megabytes / checkSeconds);
        std::printf("open (check and read): %.0f MiB in %.3f s, %.0f MiB/s; peak memory %.0f MiB (%.1f %% over the "
                    "data)\n",
                    megabytes, seconds, megabytes / seconds, PeakMegabytes(),
                    100.0 * (PeakMegabytes() / megabytes - 1.0));
    }
    ::unlink(path.c_str());
    return 0;
}
