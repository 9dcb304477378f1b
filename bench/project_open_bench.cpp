// project_open_bench: saves and opens a project of about 500 MB of model data
// through the program's own save and open of a project, without windows: the
// capture of the project and the atomic write, then the check pass over the
// whole file and the load pass into a fresh program. The model is the
// bundled DriftKernel; its store is filled as a run would fill it, with half
// of the f(x,t) functions in double precision.
//
// Each step runs beside its floor, measured in the same run: the save beside
// a plain write of the same bytes to a new file in the same folder, once left
// in the page cache and once flushed to the disk as the save flushes; the
// open beside a plain read of the file into a reused buffer of the size the
// reader takes, and, to show where its time goes, beside the same read into
// fresh memory, which the system must clear first. The close after each
// open (the opened program's end, which frees the store) is timed too.
// Every repetition is timed on the clock and in processor time of the
// process, its helper threads included (which leaves out the waits for the
// disk and for a processor that others hold on a shared machine); the bench
// prints the medians, the ratios to the floors, and the peak memory of the
// first open against the data.
//
//     project_open_bench [--keep | --open-only] [--repetitions N] [FILE]
//
// FILE defaults to project_open_bench.kpf in the current folder; --keep
// leaves it, to be opened in the program; --open-only opens a FILE kept
// before without saving one, which leaves the open alone in a profile.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/GraphApp.h"
#include "core/HostCallbacks.h"
#include "core/project/ProjectCapture.h"
#include "core/project/ProjectLoad.h"
#include "core/project/ProjectSave.h"
#include "core/project/ProjectStreams.h"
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

// How long a step took: on the clock, and in processor time of the process
// (the work of its threads and the system's work for them, without the waits
// for the disk or for a processor others hold: the machine may be shared).
struct Took {
    double wall = 0;
    double processor = 0;
};

class Stopwatch {
public:
    Stopwatch()
        : m_wall(std::chrono::steady_clock::now())
        , m_processor(ProcessorSeconds())
    {
    }
    Took Elapsed() const
    {
        return {std::chrono::duration<double>(std::chrono::steady_clock::now() - m_wall).count(),
                ProcessorSeconds() - m_processor};
    }

private:
    static double ProcessorSeconds()
    {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
    }

    std::chrono::steady_clock::time_point m_wall;
    double m_processor;
};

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

// The bytes of the file at `path`.
std::vector<uint8_t> FileContents(const std::string& path)
{
    std::vector<uint8_t> bytes(FileBytes(path));
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    size_t done = 0;
    while (fd >= 0 && done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    if (fd >= 0)
        ::close(fd);
    bytes.resize(done);
    return bytes;
}

// The floor of a save: `bytes` written to a new file at `path` a stretch at a
// time and closed, flushed to the disk first when `flush` is set. Nothing on
// a failure.
std::optional<Took> PlainWrite(const std::string& path, const std::vector<uint8_t>& bytes, bool flush)
{
    const Stopwatch stopwatch;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return std::nullopt;
    bool ok = true;
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, std::min(bytes.size() - done, kProgressStretch));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? static_cast<size_t>(n) : 0;
    }
    ok = (!flush || ::fsync(fd) == 0) && ok;
    ok = ::close(fd) == 0 && ok;
    const Took took = stopwatch.Elapsed();
    ::unlink(path.c_str());
    return ok ? std::optional(took) : std::nullopt;
}

// The floor of an open: the file at `path` read from start to end into
// `buffer`, which each read fills anew. Nothing on a failure.
std::optional<Took> PlainRead(const std::string& path, std::vector<uint8_t>& buffer)
{
    const Stopwatch stopwatch;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            return n == 0 ? std::optional(stopwatch.Elapsed()) : std::nullopt;
        }
    }
}

// Where the open's time goes beside its floor: the file read as above, but
// into fresh memory of the kind the store's blocks take (one block run),
// whose pages the system clears as the read first touches them, as it does
// for the open. Nothing on a failure.
std::optional<Took> PlainReadIntoFreshMemory(const std::string& path)
{
    const size_t bytes = FileBytes(path);
    const Stopwatch stopwatch;
    void* block = nullptr;
    if (!platform::AllocateBlockRun(std::span(&bytes, 1), std::span(&block, 1)))
        return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    bool ok = fd >= 0;
    for (size_t done = 0; ok && done < bytes;) {
        const ssize_t n = ::read(fd, static_cast<uint8_t*>(block) + done, std::min(bytes - done, kProgressStretch));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? static_cast<size_t>(n) : 0;
    }
    if (fd >= 0)
        ::close(fd);
    const Took took = stopwatch.Elapsed();
    platform::ReleaseRunBlock(block);
    return ok ? std::optional(took) : std::nullopt;
}

// The repetitions of a step.
struct Step {
    std::vector<Took> took;

    double Median(double Took::*clock) const
    {
        std::vector<double> values;
        for (const Took& t : took)
            values.push_back(t.*clock);
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    }
};

// The seconds of every repetition of a step over `megabytes`, on the clock
// and in processor time, and their median rates.
void PrintStep(const char* what, double megabytes, const Step& step)
{
    std::printf("%-42s %.0f MB in", what, megabytes);
    for (const Took& t : step.took)
        std::printf(" %.3f", t.wall);
    std::printf(" s (processor");
    for (const Took& t : step.took)
        std::printf(" %.3f", t.processor);
    std::printf(" s); median %.0f MB/s (processor %.0f MB/s)\n", megabytes / step.Median(&Took::wall),
                megabytes / step.Median(&Took::processor));
}

// A step's median rate against its floor's, in percent, on the clock and in processor time.
void PrintRatio(const char* what, const Step& step, const Step& floor)
{
    std::printf("%s at %.0f %% of its floor (%.0f %% in processor time)\n", what,
                100.0 * floor.Median(&Took::wall) / step.Median(&Took::wall),
                100.0 * floor.Median(&Took::processor) / step.Median(&Took::processor));
}

struct Options {
    bool keep = false;
    bool openOnly = false;
    int repetitions = 3;
    std::string path = "project_open_bench.kpf";
};

Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--keep")
            options.keep = true;
        else if (argument == "--open-only")
            options.openOnly = options.keep = true;
        else if (argument == "--repetitions" && i + 1 < argc)
            options.repetitions = std::max(1, std::atoi(argv[++i]));
        else
            options.path = argument;
    }
    return options;
}

// Fills a program's store, saves it to the options' path as many times as
// the repetitions say, each beside its floors, and notes the bytes of the
// data; false on a failure.
bool SaveSteps(const Options& options, uint64_t& dataBytes, Step& save, Step& write, Step& flushed)
{
    const std::string& path = options.path;
    auto app = std::make_unique<CGraphApp>();
    if (app->host().LoadModelLibrary(CURVIDOR_MODEL_PATH) != 1) {
        std::fprintf(stderr, "cannot load the model %s\n", CURVIDOR_MODEL_PATH);
        return false;
    }
    const int64_t perTime = BytesPerTime(app->host());
    if (perTime <= 0) {
        std::fprintf(stderr, "the model stores no f(x,t) data\n");
        return false;
    }
    FillStore(app->host(), static_cast<int32_t>(kTargetBytes / 1.5 / static_cast<double>(perTime)));
    MakeHalfPrecise(app->host());
    dataBytes = app->host().store().storedBytes();

    std::vector<uint8_t> saved;
    for (int r = 0; r < options.repetitions; ++r) {
        const Stopwatch stopwatch;
        ProjectParts parts = PartsOf(*app);
        ProjectImage image = NewProjectImage();
        CaptureProjectImage(parts, path, image);
        const ModelStoreSource source(app->host().model(), app->host().store().gridSharing());
        const ProjectSaveResult result = SaveProjectFile(path, image, source);
        if (result != ProjectSaveResult::Saved) {
            std::fprintf(stderr, "%s\n", ProjectSaveMessage(result, path).c_str());
            return false;
        }
        save.took.push_back(stopwatch.Elapsed());
        if (saved.empty())
            saved = FileContents(path);
        const std::optional<Took> plain = PlainWrite(path + ".plain", saved, false);
        const std::optional<Took> plainFlushed = PlainWrite(path + ".plain", saved, true);
        if (!plain || !plainFlushed) {
            std::fprintf(stderr, "the plain write of %s.plain failed\n", path.c_str());
            return false;
        }
        write.took.push_back(*plain);
        flushed.took.push_back(*plainFlushed);
    }
    return true;
}

// The times of an open and of the close after it.
struct OpenAndClose {
    Took check;             // the check pass
    Took open;              // the check pass and the load
    Took close;             // the opened program's end, which frees the store
    size_t pageReturns = 0; // calls that gave the store's pages back during the close
};

// Opens the project at `path` into a fresh program and ends the program;
// nothing on a failure.
std::optional<OpenAndClose> OpenProject(const std::string& path)
{
    auto fresh = std::make_unique<CGraphApp>();
    ProjectParts parts = PartsOf(*fresh);
    RestoreHooks hooks;
    hooks.formulas = &fresh->formulas();
    OpenAndClose took;
    const Stopwatch stopwatch;
    ProjectFileLoad load(path, BuiltInReadContext());
    if (load.Check([](const ProjectOpening&) { return true; }) != ProjectFileProblem::None) {
        std::fprintf(stderr, "checking %s failed\n", path.c_str());
        return std::nullopt;
    }
    took.check = stopwatch.Elapsed();
    if (load.Load(parts, hooks) != ProjectFileProblem::None) {
        std::fprintf(stderr, "opening %s failed\n", path.c_str());
        return std::nullopt;
    }
    took.open = stopwatch.Elapsed();
    const size_t returnsBefore = platform::ReleasedPageReturns();
    const Stopwatch closing;
    fresh.reset();
    took.close = closing.Elapsed();
    took.pageReturns = platform::ReleasedPageReturns() - returnsBefore;
    return took;
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = ParseOptions(argc, argv);
    const std::string& path = options.path;
    platform::setMessageBoxHandler([](const platform::MessageBoxRequest& request) {
        std::fprintf(stderr, "%s\n", request.text.c_str());
        return platform::defaultAnswer(request.type);
    });
    uint64_t dataBytes = 0;
    Step save, write, flushed;
    if (!options.openOnly && !SaveSteps(options, dataBytes, save, write, flushed))
        return 1;
    const double megabytes = static_cast<double>(FileBytes(path)) / 1e6;

    Step check, open, close, read, freshRead;
    std::vector<uint8_t> buffer(ProjectInput::kBufferSize);
    double peak = 0, before = 0;
    size_t pageReturns = 0;
    for (int r = 0; r < options.repetitions; ++r) {
        platform::ReturnFreeHeapPages(); // the pages of the project saved or opened before
        ResetPeakResident();
        before = r == 0 ? static_cast<double>(PeakResidentBytes()) : before;
        const std::optional<OpenAndClose> opened = OpenProject(path);
        if (!opened)
            return 1;
        peak = r == 0 ? static_cast<double>(PeakResidentBytes()) : peak;
        check.took.push_back(opened->check);
        open.took.push_back(opened->open);
        close.took.push_back(opened->close);
        pageReturns = opened->pageReturns;
        const std::optional<Took> plain = PlainRead(path, buffer);
        if (!plain) {
            std::fprintf(stderr, "the plain read of %s failed\n", path.c_str());
            return 1;
        }
        read.took.push_back(*plain);
        const std::optional<Took> fresh = PlainReadIntoFreshMemory(path);
        if (!fresh) {
            std::fprintf(stderr, "the plain read of %s into fresh memory failed\n", path.c_str());
            return 1;
        }
        freshRead.took.push_back(*fresh);
    }

    if (!options.openOnly) {
        PrintStep("save:", megabytes, save);
        PrintStep("plain write:", megabytes, write);
        PrintStep("plain write, flushed (floor of the save):", megabytes, flushed);
    }
    PrintStep("check:", megabytes, check);
    PrintStep("open (check and load):", megabytes, open);
    PrintStep("close of the opened project:", megabytes, close);
    PrintStep("plain read (floor of the open):", megabytes, read);
    PrintStep("plain read into fresh memory:", megabytes, freshRead);
    std::printf("the last close gave the store's pages back in %zu calls beside the unmapping\n", pageReturns);
    if (!options.openOnly)
        PrintRatio("save", save, flushed);
    PrintRatio("open", open, read);
    PrintRatio("open, beside a read into fresh memory,", open, freshRead);
    if (!options.openOnly)
        std::printf("data %.0f MB; peak memory of the first open %.0f MB (%.0f MB before it), %.1f %% over the data\n",
                    static_cast<double>(dataBytes) / 1e6, peak / 1e6, before / 1e6,
                    100.0 * (peak / static_cast<double>(dataBytes) - 1.0));
    if (!options.keep)
        ::unlink(path.c_str());
    return 0;
}
