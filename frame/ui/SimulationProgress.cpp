// The main frame's side of a simulation run: the 50 ms progress timer, the
// take-over of new model data by the graphs, and the memory watch.
#include "frame/ui/MainFrame.h"

#include "frame/CommandIds.h"
#include "frame/FollowTime.h"
#include "frame/LiveGraph.h"
#include "frame/ui/AnswerAwaited.h"
#include "frame/ui/DocView.h"
#include "frame/ui/PacedTimer.h"
#include "interface/PluginInterface.h"
#include "platform/SystemInfo.h"

#include <algorithm>
#include <mutex>

namespace frame {

// The tick's view of the frame and, through the frame's hooks, of the
// application.
class CMainFrame::ProgressHost : public ProgressTickHost {
public:
    // Holds only a reference to the frame and is made anew in OnTimer for each tick, so nothing
    // may keep a pointer to it beyond that tick.
    explicit ProgressHost(CMainFrame& frame)
        : m_frame(frame)
    {
    }

    bool SimulationThreadEnded() override
    {
        // Without the application's answer the run counts as ended, so that
        // the timer does not tick on for nothing.
        return !m_frame.m_hooks.simulationThreadEnded || m_frame.m_hooks.simulationThreadEnded();
    }
    void UpdateGraphsFrom(int32_t first) override { m_frame.UpdateGraphsFromModelData(first, 0, 1, 1); }
    // Without the hook the refresh counts as not paused.
    bool LiveRefreshPaused() override { return m_frame.m_hooks.fitQuickRuns && m_frame.m_hooks.fitQuickRuns(); }
    bool AnswerAwaited() override
    {
        // The qualified name reaches the free function; unqualified, the member of the same name
        // would hide it.
        return frame::AnswerAwaited(m_frame.m_hooks.runDialog ? m_frame.m_hooks.runDialog() : nullptr);
    }
    std::optional<double> FitRunFinalTime() override
    {
        return m_frame.m_hooks.fitRunFinalTime ? m_frame.m_hooks.fitRunFinalTime() : std::nullopt;
    }
    void StopSimulation() override
    {
        if (m_frame.m_hooks.stopSimulation)
            m_frame.m_hooks.stopSimulation();
    }
    void ShowFitStatus(const std::string& text) override
    {
        if (m_frame.m_hooks.showFitStatus)
            m_frame.m_hooks.showFitStatus(text);
    }
    void UpdateStoredDataSize() override
    {
        if (m_frame.m_hooks.updateStoredDataSize)
            m_frame.m_hooks.updateStoredDataSize();
    }
    void ShowStatus(const std::string& text) override { m_frame.SetStatusText(text); }
    MemoryFigures ReadMemory() override
    {
        MemoryFigures figures;
        const MainFrameHooks& hooks = m_frame.m_hooks;
        figures.storedBytes = hooks.storedDataBytes ? hooks.storedDataBytes() : 0;
        // Without an estimate the stored size stands in, so both figures are then equal.
        figures.estimatedBytes = hooks.estimatedDataBytes ? hooks.estimatedDataBytes() : figures.storedBytes;
        const platform::MemoryStatus memory = platform::systemMemory();
        figures.availablePhysical = memory.availablePhysical;
        figures.totalPhysical = memory.totalPhysical;
        figures.processBytes = platform::processMemoryBytes();
        return figures;
    }
    void PostTimeLimitsCommand() override
    {
        // The command is queued and runs after the tick has returned, when this host no longer
        // exists. The lambda therefore captures the frame pointer and not `this`, and the frame as
        // context object drops the call if the frame is destroyed first.
        CMainFrame* frame = &m_frame;
        QMetaObject::invokeMethod(
            frame, [frame] { frame->ExecuteCommand(cmd::TimeLimits); }, Qt::QueuedConnection);
    }
    void FinishEndedRun() override
    {
        if (m_frame.m_hooks.finishEndedSimulation)
            m_frame.m_hooks.finishEndedSimulation();
        else
            m_frame.KillProgressTimer();
    }

private:
    CMainFrame& m_frame;
};

void CMainFrame::StartProgressTimer(bool unattended)
{
    // Times already in the store count as shown: with 200 of them, the first take-over of the run
    // starts at index 200.
    m_progress.shownTimeCount = m_modelRecord ? m_modelRecord->services.nTimes : 0;
    // An unattended start keeps the warning flags of the runs before it.
    if (!unattended)
        std::fill(std::begin(m_progress.memoryWarned), std::end(m_progress.memoryWarned), false);
    m_progress.simTimerId = kSimulationTimerId;
    m_simTimer->start();
}

void CMainFrame::KillProgressTimer()
{
    // A timer that is not ticking leaves the status text and the timer id as they are.
    if (!m_simTimer || !m_simTimer->isActive())
        return;
    m_simTimer->stop();
    m_progress.simTimerId = 0;
    // The model's last progress text would tell of a run that is over.
    SetStatusText(kIdleStatusText);
}

void CMainFrame::PauseProgressTimer()
{
    // The timer id stays set, which is how ResumeProgressTimer knows that there is a timer to
    // start again.
    if (m_simTimer)
        m_simTimer->stop();
}

void CMainFrame::ResumeProgressTimer()
{
    if (m_simTimer && m_progress.simTimerId != 0)
        m_simTimer->start();
}

void CMainFrame::OnTimer(int timerId)
{
    if (!m_modelRecord)
        return;
    // RunProgressTick reaches the frame only through this host and ends the ticking by clearing
    // simTimerId; the Qt timer itself is stopped afterwards. A tick that already went through
    // KillProgressTimer stops it twice, which does no harm.
    ProgressHost host(*this);
    RunProgressTick(timerId, m_progress, m_modelRecord->services, host);
    if (m_progress.simTimerId == 0)
        m_simTimer->stop();
}

void CMainFrame::TakeOverModelData(bool /*redraw*/)
{
    if (!m_modelRecord)
        return;
    const HOSTSERVICES& services = m_modelRecord->services;
    // The model may add times while the graphs load. With 100 shown and 150 stored, the first pass
    // starts at 100; if the store has grown to 160 by its end, shownTimeCount becomes 160 and a
    // second pass starts at 150, the count before the first pass. Otherwise one pass is enough.
    const int32_t stored = services.nTimes;
    UpdateGraphsFromModelData(m_progress.shownTimeCount, 0, 1, 1);
    m_progress.shownTimeCount = services.nTimes;
    if (services.nTimes > stored)
        UpdateGraphsFromModelData(stored, 0, 1, 1);
}

void CMainFrame::TimeLimitsApplied()
{
    if (!m_graphs.views().empty() || !m_hooks.modelTimeRange)
        return;
    // A copy is changed and handed back whole, so the slider limits and the current time keep
    // their values.
    SliderState s = m_graphs.sliderState();
    m_hooks.modelTimeRange(s.timeLimits[0], s.timeLimits[1], true);
    m_graphs.SetSliderState(s);
}

void CMainFrame::UpdateGraphsFromModelData(int first, int mode, int rescale, int tables)
{
    ModelDataTakeOver update;
    update.first = first;
    update.mode = mode;
    update.rescale = rescale != 0;
    update.tables = tables != 0;
    UpdateGraphs(update);
}

void CMainFrame::TakeOverOpenedProject()
{
    if (!m_modelRecord)
        return;
    // The restored graphs hold none of the stored times yet.
    ModelDataTakeOver update;
    // Index 0 loads the whole store. Rescaling, following the time and computing formulas are
    // switched off for this pass, and afterwards all the times count as shown, so the next
    // take-over starts behind them.
    update.first = 0;
    update.rescale = false;
    update.followTime = false;
    update.computeFormulas = false;
    UpdateGraphs(update);
    m_progress.shownTimeCount = m_modelRecord->services.nTimes;
}

// Takes the request by value because it fills in the rest itself: timer state, newest time and
// whether data changed. It works in order: read the store under the lock, move the graphless time
// window, choose the X rescales, let the graphs load, clear the model's flag.
void CMainFrame::UpdateGraphs(ModelDataTakeOver update)
{
    if (!m_modelRecord || !m_modelRecord->services.pDataLock)
        return;
    HOSTSERVICES& services = m_modelRecord->services;
    update.timerRunning = m_simTimer && m_simTimer->isActive();
    {
        // The count, the times and the newData flag are read under one lock so that they belong
        // together; the lock is released before the graphs load.
        std::lock_guard<platform::RecursiveLock> guard(*services.pDataLock);
        // The count never exceeds the array: nTimes 120 with 100 times held gives 100, and a
        // negative value gives 0. The inner max keeps the upper bound of the clamp from falling
        // below its lower one. A `first` of 120 against 100 stored then means that values were
        // removed.
        const int32_t stored = std::clamp(services.nTimes, 0, std::max(services.times.count, 0));
        update.newestTime = stored > 0 ? services.times.data[stored - 1] : services.tMin;
        // The model rewrote stored values in place, or values went from the
        // store (deleted, trimmed): the graphs and tables load their data
        // anew instead of appending.
        update.dataChanged = update.dataChanged || services.newData != 0 || update.first > stored;
    }

    // Without a graph the time bar's own window follows the newest time.
    if (m_graphs.views().empty() && m_graphs.syncDefaults().autoState == 1 && update.followTime) {
        // FollowCurrentTime works on this copy and on `window`; the four limits are written back
        // before the state is stored.
        SliderState s = m_graphs.sliderState();
        TimeWindow window{s.timeLimits[0], s.timeLimits[1], s.sliderLimits[0], s.sliderLimits[1]};
        FollowCurrentTime(update.newestTime, true, m_graphs.syncDefaults().tSyncAll == 1,
                          m_graphs.syncDefaults().shiftWindow == 1, s.currentTime, window, m_hooks.modelTimeRange);
        s.timeLimits[0] = window.minimum;
        s.timeLimits[1] = window.maximum;
        s.sliderLimits[0] = window.sliderMinimum;
        s.sliderLimits[1] = window.sliderMaximum;
        m_graphs.SetSliderState(s);
    }

    // Both lists are filled in step, so index i means the same graph in `graphs`, `candidates` and
    // `rescaleX`.
    std::vector<LiveGraphWindow*> graphs;
    std::vector<XRescaleCandidate> candidates;
    for (CView* view : m_graphs.views()) {
        // The registry holds null for a window number without a graph.
        if (LiveGraphWindow* graph = view ? view->liveGraph() : nullptr) {
            graphs.push_back(graph);
            candidates.push_back({graph->WantsXRescale(update.mode), graph->timeSynced(), graph->xSynced()});
        }
    }
    // The choice needs every candidate at once, because it depends on the t-sync and x-sync
    // membership of the graphs, so it cannot be made inside the loop above.
    const std::vector<bool> rescaleX = ChooseXRescales(candidates);
    // Captures locals by reference: the modelDataPass hook has to run it before returning and must
    // not store it.
    const auto pass = [&] {
        for (size_t i = 0; i < graphs.size(); ++i)
            graphs[i]->TakeOverModelData(update, rescaleX[i] && update.rescale);
    };
    if (m_hooks.modelDataPass)
        m_hooks.modelDataPass(pass);
    else
        pass();

    // The flag is cleared only after the graphs have taken the update that was built from it, and
    // under the lock it was read with.
    if (update.dataChanged) {
        std::lock_guard<platform::RecursiveLock> guard(*services.pDataLock);
        services.newData = 0;
    }
}

} // namespace frame
