// project_open_bench: saves and opens a project of about 500 MB of model data
// through the program's own save and open of a project, without windows: the
// capture of the project and the atomic write, then the check pass over the
// whole file and the load pass into a fresh program. The model is the
// bundled DriftKernel; its store is filled as a run would fill it, with half
// of the f(x,t) functions in double precision. Prints the rate of each step
// from the page cache and the peak memory of the open against the data.
//
//     project_open_bench [--keep] [FILE]   (default: project_open_bench.kpf in the current folder)
//
// --keep leaves the file, to be opened in the program.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/GraphApp.h"
#include "core/HostCallbacks.h"
#include "core/project/ProjectCapture.h"
#include "core/project/ProjectLoad.h"
#include "core/project/ProjectSave.h"
#include "core/project/StoreModelData.h"
#include "platform/BlockRuns.h"
#include "platform/MessageBox.h"
#include "platform/SystemInfo.h"

namespace {

constexpr int32_t kNodes = 10000;
constexpr double kTargetBytes = 500e6;

ProjectParts PartsOf(CGraphApp& application)
{
    return application.projectParts(platform::programFolder() + "/Curvidor");
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The peak resident memory of the process in bytes (VmHWM), and its reset.
uint64_t PeakResidentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        uint64_t kilobytes = 0;
        if (key == "VmHWM:" && status >> kilobytes)
            return kilobytes * 1024;
        status.ignore(1 << 10, '\n');
    }
    return 0;
}

void ResetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

uint64_t FileBytes(const std::string& path)
{
    struct stat info = {};
    return stat(path.c_str(), &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
}

template <typename T> T* FilledBlock(int32_t count, double phase)
{
    T* block = static_cast<T*>(sizeof(T) == 8 ? static_cast<void*>(HostAllocDoubles(static_cast<uint32_t>(count)))
                                              : static_cast<void*>(HostAllocFloats(static_cast<uint32_t>(count))));
    for (int32_t i = 0; i < count && block; ++i)
        block[i] = static_cast<T>(std::sin(1e-3 * i + phase) * 1e15);
    return block;
}

// Fills the store with `times` stored times of every function of every
// record, as the model's appends would.
void FillStore(ModelHost& host, int32_t times)
{
    MODELRECORD& model = host.model();
    ModelDataStore& store = host.store();
    for (int32_t t = 0; t < times; ++t) {
        store.StoreModelTimeValue(t * 1e-6, -1);
        for (int r = 0; r < model.nRecords; ++r) {
            LAYERRECORD& record = model.records[r];
            for (int32_t j = 0; j < record.nFt; ++j)
                store.StoreTimeFunctionValue(&record, j, std::cos(t * 1e-3 + j), -1);
            if (record.nFx <= 0)
                continue;
            if (!(r == 0 && store.gridSharing())) { // record 0 may use layer 1's nodes
                store.AppendNodeCount(&record, kNodes);
                store.AppendNodeArray(r, FilledBlock<float>(kNodes, t), nullptr);
            }
            for (int32_t k = 0; k < record.nFx; ++k)
                store.AppendProfile(r, k, FilledBlock<float>(kNodes, t + k), nullptr);
        }
        store.AppendPointFlag(0);
        store.AppendComputeTime(1e-3);
        ++model.services.nTimes;
    }
    store.UpdateStoredDataSize(true);
}

// Bytes of single-precision data one stored time holds.
int64_t BytesPerTime(ModelHost& host)
{
    int64_t bytes = 0;
    for (int r = 0; r < host.model().nRecords; ++r) {
        const LAYERRECORD& record = host.model().records[r];
        const bool ownNodes = record.nFx > 0 && !(r == 0 && host.store().gridSharing());
        bytes += int64_t{4} * kNodes * (record.nFx + (ownNodes ? 1 : 0));
    }
    return bytes;
}

// Half of every record's f(x,t) functions in double precision.
void MakeHalfPrecise(ModelHost& host)
{
    ModelPrecision precision = host.store().StoredPrecision();
    for (RecordPrecision& record : precision)
        for (size_t k = 0; k < record.functions.size(); k += 2)
            record.functions[k] = 1;
    host.store().ConvertPrecision(precision, {});
}

} // namespace

int main(int argc, char** argv)
{
    const bool keep = argc > 1 && std::string(argv[1]) == "--keep";
    const std::string path = argc > (keep ? 2 : 1) ? argv[keep ? 2 : 1] : "project_open_bench.kpf";
    platform::setMessageBoxHandler([](const platform::MessageBoxRequest& request) {
        std::fprintf(stderr, "%s\n", request.text.c_str());
        return platform::defaultAnswer(request.type);
    });
    uint64_t dataBytes = 0;
    {
        auto app = std::make_unique<CGraphApp>();
        if (app->host().LoadModelLibrary(CURVIDOR_MODEL_PATH) != 1) {
            std::fprintf(stderr, "cannot load the model %s\n", CURVIDOR_MODEL_PATH);
            return 1;
        }
        const int64_t perTime = BytesPerTime(app->host());
        if (perTime <= 0) {
            std::fprintf(stderr, "the model stores no f(x,t) data\n");
            return 1;
        }
        FillStore(app->host(), static_cast<int32_t>(kTargetBytes / 1.5 / static_cast<double>(perTime)));
        MakeHalfPrecise(app->host());
        dataBytes = app->host().store().storedBytes();

        const auto start = std::chrono::steady_clock::now();
        ProjectParts parts = PartsOf(*app);
        ProjectImage image = NewProjectImage();
        CaptureProjectImage(parts, path, image);
        const ModelStoreSource source(app->host().model(), app->host().store().gridSharing());
        const ProjectSaveResult saved = SaveProjectFile(path, image, source);
        if (saved != ProjectSaveResult::Saved) {
            std::fprintf(stderr, "%s\n", ProjectSaveMessage(saved, path).c_str());
            return 1;
        }
        const double seconds = Seconds(start);
        const double megabytes = static_cast<double>(FileBytes(path)) / 1e6;
        std::printf("save: %.0f MB in %.3f s, %.0f MB/s\n", megabytes, seconds, megabytes / seconds);
    }

    platform::ReturnFreeHeapPages(); // the pages of the saved project
    ResetPeakResident();
    const uint64_t before = PeakResidentBytes();
    CGraphApp fresh;
    ProjectParts parts = PartsOf(fresh);
    RestoreHooks hooks;
    hooks.formulas = &fresh.formulas();
    const auto start = std::chrono::steady_clock::now();
    ProjectFileLoad load(path, BuiltInReadContext());
    if (load.Check([](const ProjectOpening&) { return true; }) != ProjectFileProblem::None) {
        std::fprintf(stderr, "checking %s failed\n", path.c_str());
        return 1;
    }
    const double checkSeconds = Seconds(start);
    if (load.Load(parts, hooks) != ProjectFileProblem::None) {
        std::fprintf(stderr, "opening %s failed\n", path.c_str());
        return 1;
    }
    const double seconds = Seconds(start);
    const double megabytes = static_cast<double>(FileBytes(path)) / 1e6;
    const double peak = static_cast<double>(PeakResidentBytes());
    std::printf("check: %.0f MB in %.3f s, %.0f MB/s\n", megabytes, checkSeconds, megabytes / checkSeconds);
    std::printf("open (check and load): %.0f MB in %.3f s, %.0f MB/s\n", megabytes, seconds, megabytes / seconds);
    std::printf("data %.0f MB; peak memory %.0f MB (%.0f MB before the open), %.1f %% over the data\n",
                static_cast<double>(dataBytes) / 1e6, peak / 1e6, static_cast<double>(before) / 1e6,
                100.0 * (peak / static_cast<double>(dataBytes) - 1.0));
    if (!keep)
        ::unlink(path.c_str());
    return 0;
}
