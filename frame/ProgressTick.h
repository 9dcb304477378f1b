#pragma once
#include <cstdint>
#include <optional>
#include <string>

struct HOSTSERVICES;

namespace frame {

// The frame's progress timer of a simulation run.
constexpr int kSimulationTimerId = 1060;
constexpr int kSimulationTimerIntervalMs = 50;
// The status bar's text while no run reports progress.
constexpr const char* kIdleStatusText = " ";

// What one tick reads of memory: the model data the application stores,
// the estimate of everything the project keeps (model data, arrays and
// curves), the machine's physical memory and what the process uses (0 when
// that is not known).
struct MemoryFigures {
    uint64_t storedBytes = 0;
    uint64_t estimatedBytes = 0;
    uint64_t availablePhysical = 0;
    uint64_t totalPhysical = 0;
    uint64_t processBytes = 0;
};

enum MemoryWarning { LowMemory, VeryLowMemory, LargeData, VeryLargeData, MemoryWarningCount };

// The frame's part of a run: the identifier of the running progress timer
// (0 when none), the stored time values the graphs have already taken over,
// the memory warnings given during this run, and whether the time-limits
// dialog is open.
struct ProgressState {
    int simTimerId = 0;
    int32_t shownTimeCount = 0;
    bool memoryWarned[MemoryWarningCount] = {};
    bool timeLimitsDialogOpen = false;
};

// What the tick asks of the frame and the application.
class ProgressTickHost {
public:
    virtual ~ProgressTickHost() = default;
    // The run's FUNC has returned.
    virtual bool SimulationThreadEnded() = 0;
    // The graphs take over the stored time values from index `first` on.
    virtual void UpdateGraphsFrom(int32_t first) = 0;
    // The model runs of a fit follow each other quickly: the graphs take the
    // data over when the run has ended, not while it runs.
    virtual bool LiveRefreshPaused() { return false; }
    // A message or a modal dialog that the run does not belong to waits for
    // its answer: nothing reaches the windows behind it meanwhile.
    virtual bool AnswerAwaited() { return false; }
    // A run the fitting started: the time from which on the fit needs no
    // data, where the tick stops the run. None for other runs.
    virtual std::optional<double> FitRunFinalTime() { return std::nullopt; }
    // The application's stop of the run: it waits for the run's end.
    virtual void StopSimulation() { }
    // The model's status text while the fitting runs it, for the fitting
    // dialog's status line.
    virtual void ShowFitStatus(const std::string& /*text*/) { }
    virtual void UpdateStoredDataSize() = 0;
    virtual void ShowStatus(const std::string& text) = 0;
    virtual MemoryFigures ReadMemory() = 0;
    // Asks for the "Time limits and amount of data..." dialog (command 1059).
    virtual void PostTimeLimitsCommand() = 0;
    // The application takes over the ended run: it forgets the thread, kills
    // the timer, lets the graphs take over the rest and resets the
    // simulation menu item.
    virtual void FinishEndedRun() = 0;
};

// One tick of timer `timerId`. It never waits for the data lock: when the
// lock is busy the tick does nothing and the next one catches up. Behind a
// message or a modal dialog that waits for its answer it does nothing either
// (no new data in the graphs, no dialog asked for, an ended run not taken
// over): the first tick after the answer catches up.
void RunProgressTick(int timerId, ProgressState& state, HOSTSERVICES& services, ProgressTickHost& host);

// The memory checks of one tick: records the warnings given in `warned` and
// tells whether the time-limits dialog is to be asked for.
bool MemoryNeedsAttention(const MemoryFigures& figures, bool (&warned)[MemoryWarningCount]);

} // namespace frame
