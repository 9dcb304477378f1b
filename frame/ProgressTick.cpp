#include "frame/ProgressTick.h"

#include "interface/PluginInterface.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <mutex>

namespace frame {

namespace {

constexpr uint64_t kMiB = uint64_t(1) << 20;
constexpr uint64_t kLargeData = 1400 * kMiB;
constexpr uint64_t kVeryLargeData = 1700 * kMiB;
constexpr uint64_t kVeryLowMemory = 150 * kMiB;
constexpr double kLowMemoryShareOfStored = 0.9;
constexpr double kLowMemoryShareOfTotal = 0.22;

// New time values (or changed data) reach the graphs. The second call
// catches values stored while the first one ran, so that no index is skipped.
void TakeOverNewTimes(ProgressState& state, HOSTSERVICES& services, ProgressTickHost& host)
{
    if (services.nTimes <= state.shownTimeCount && !services.newData)
        return;
    const int32_t stored = services.nTimes;
    host.UpdateGraphsFrom(state.shownTimeCount);
    state.shownTimeCount = services.nTimes;
    if (services.nTimes > stored)
        host.UpdateGraphsFrom(stored);
    host.UpdateStoredDataSize();
    services.newData = 0;
}

// The model's status text is shown once; the model writes a new one later.
void ShowModelStatus(HOSTSERVICES& services, ProgressTickHost& host, bool fitRun)
{
    if (!services.statusText)
        return;
    host.ShowStatus(services.statusText);
    if (fitRun)
        host.ShowFitStatus(services.statusText);
    services.statusText = nullptr;
}

// The newest stored time has reached the final time of the fit that started
// the run: the fit needs no later data.
bool FitRunAtItsEnd(const HOSTSERVICES& services, const std::optional<double>& fitFinalTime)
{
    const int32_t stored = std::min(services.nTimes, services.times.count);
    if (!fitFinalTime || stored <= 0 || !services.times.data)
        return false;
    return platform::roundToFourteenDigits(services.times.data[stored - 1]) >=
        platform::roundToFourteenDigits(*fitFinalTime);
}

bool AllWarned(const bool (&warned)[MemoryWarningCount])
{
    return std::all_of(std::begin(warned), std::end(warned), [](bool flag) { return flag; });
}

} // namespace

bool MemoryNeedsAttention(const MemoryFigures& figures, bool (&warned)[MemoryWarningCount])
{
    if (AllWarned(warned))
        return false;
    const uint64_t used = figures.processBytes ? figures.processBytes : figures.estimatedBytes;
    const uint64_t largest = std::max(figures.estimatedBytes, used);
    const double available = static_cast<double>(figures.availablePhysical);
    const bool lowShare =
        figures.totalPhysical > 0 && available / static_cast<double>(figures.totalPhysical) < kLowMemoryShareOfTotal;
    bool post = false;
    if (!warned[LowMemory] && available <= kLowMemoryShareOfStored * static_cast<double>(figures.storedBytes) &&
        lowShare) {
        warned[LowMemory] = true;
        post = true;
    }
    if (!warned[LargeData] && largest > kLargeData) {
        warned[LargeData] = true;
        post = true;
    }
    // These two repeat on every tick while the shortage lasts.
    if (warned[LowMemory] && figures.availablePhysical < kVeryLowMemory)
        post = true;
    if (largest > kVeryLargeData)
        post = true;
    return post;
}

void RunProgressTick(int timerId, ProgressState& state, HOSTSERVICES& services, ProgressTickHost& host)
{
    if (timerId == 0 || timerId != state.simTimerId || !services.pDataLock || host.AnswerAwaited())
        return;
    const bool ended = host.SimulationThreadEnded();
    std::unique_lock<platform::RecursiveLock> guard(*services.pDataLock, std::try_to_lock);
    if (!guard.owns_lock())
        return;
    if (ended) {
        // The take-over shows boxes and waits for nothing but a thread that
        // has ended; it takes the lock itself where it needs it.
        guard.unlock();
        host.FinishEndedRun();
        host.UpdateStoredDataSize();
        host.ShowStatus(kIdleStatusText);
        state.simTimerId = 0;
        return;
    }
    if (!host.LiveRefreshPaused())
        TakeOverNewTimes(state, services, host);
    const std::optional<double> fitFinalTime = host.FitRunFinalTime();
    if (FitRunAtItsEnd(services, fitFinalTime)) {
        // The run needs the lock to finish its step.
        guard.unlock();
        host.StopSimulation();
        return;
    }
    ShowModelStatus(services, host, fitFinalTime.has_value());
    if (MemoryNeedsAttention(host.ReadMemory(), state.memoryWarned) && !state.timeLimitsDialogOpen)
        host.PostTimeLimitsCommand();
}

} // namespace frame
