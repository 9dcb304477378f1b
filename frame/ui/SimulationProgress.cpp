// The main frame's side of a simulation run: the 50 ms progress timer, the
// take-over of new model data by the graphs, and the memory watch.
#include "frame/ui/MainFrame.h"

#include "core/PluginInterface.h"
#include "frame/CommandIds.h"
#include "platform/SystemInfo.h"

#include <QTimer>

#include <algorithm>
#include <mutex>

namespace frame {

// The tick's view of the frame and, through the frame's hooks, of the
// application.
class CMainFrame::ProgressHost : public ProgressTickHost {
public:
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
        figures.estimatedBytes = hooks.estimatedDataBytes ? hooks.estimatedDataBytes() : figures.storedBytes;
        const platform::MemoryStatus memory = platform::systemMemory();
        figures.availablePhysical = memory.availablePhysical;
        figures.totalPhysical = memory.totalPhysical;
        figures.processBytes = platform::processMemoryBytes();
        return figures;
    }
    void PostTimeLimitsCommand() override
    {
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
    m_progress.shownTimeCount = m_modelRecord ? m_modelRecord->services.nTimes : 0;
    if (!unattended)
        std::fill(std::begin(m_progress.memoryWarned), std::end(m_progress.memoryWarned), false);
    m_progress.simTimerId = kSimulationTimerId;
    m_simTimer->start();
}

void CMainFrame::KillProgressTimer()
{
    if (!m_simTimer || !m_simTimer->isActive())
        return;
    m_simTimer->stop();
    m_progress.simTimerId = 0;
    // The model's last progress text would tell of a run that is over.
    SetStatusText(kIdleStatusText);
}

void CMainFrame::OnTimer(int timerId)
{
    if (!m_modelRecord)
        return;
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
    const int32_t stored = services.nTimes;
    UpdateGraphsFromModelData(m_progress.shownTimeCount, 0, 1, 1);
    m_progress.shownTimeCount = services.nTimes;
    if (services.nTimes > stored)
        UpdateGraphsFromModelData(stored, 0, 1, 1);
}

void CMainFrame::UpdateGraphsFromModelData(int /*first*/, int /*mode*/, int /*rescale*/, int /*tables*/)
{
    // Here the graph windows will take the new data: the frame's slider
    // follows the newest time when no graph is open; the formula curves are
    // brought up to date; every graph in m_graphViews appends the new points
    // of its model and formula curves from `first` on (or reloads them when
    // `first` is negative or the data changed), decides whether to redraw or
    // rescale, and its data table grows or is refilled. What stands now is
    // the last step: the data are taken, so the changed flag is cleared.
    if (!m_modelRecord || !m_modelRecord->services.pDataLock)
        return;
    HOSTSERVICES& services = m_modelRecord->services;
    std::lock_guard<platform::RecursiveLock> guard(*services.pDataLock);
    services.newData = 0;
}

} // namespace frame
