#include "analysis/FitModelRun.h"

#include <chrono>

#include "core/FittingState.h"
#include "core/ModelHost.h"

namespace analysis {

namespace {

// Runs that start within this time of the end of the last run that was not
// quick are quick.
constexpr int64_t kQuickRunMilliseconds = 200;

int64_t Milliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

bool QuickRunAt(int64_t now, int64_t lastRunClock)
{
    return now - lastRunClock < kQuickRunMilliseconds;
}

void DeleteModelDataForFit(ModelHost& host, FittingState& fitting)
{
    fitting.setDeletingData(true);
    host.DeleteModelData(true, false);
    fitting.setDeletingData(false);
}

HostModelRunner::HostModelRunner(ModelHost& host, FittingState& fitting, WindowThreadQueue& windowThread)
    : m_host(host)
    , m_fitting(fitting)
    , m_windowThread(windowThread)
    , m_ended(std::make_shared<platform::Event>(platform::EventReset::Manual))
{
}

HostModelRunner::~HostModelRunner() = default;

bool HostModelRunner::RunModel()
{
    return Run(true);
}

void HostModelRunner::RunFinalModel()
{
    Run(false);
}

bool HostModelRunner::Run(bool stopEndsIt)
{
    if (stopEndsIt && m_fitting.stopRequested())
        return false;
    m_fitting.setQuickRuns(QuickRunAt(Milliseconds(), m_fitting.lastRunClock()));
    m_ended->reset();
    std::shared_ptr<platform::Event> ended = m_ended;
    ModelHost& host = m_host;
    FittingState& fitting = m_fitting;
    m_windowThread.post([&host, &fitting, ended, stopEndsIt] {
        if (stopEndsIt && fitting.stopRequested()) {
            ended->set();
            return;
        }
        DeleteModelDataForFit(host, fitting);
        host.hooks().runTakenOver = [ended] { ended->set(); };
        host.StartStopSimulation(true, true);
        if (!host.simulationRunning())
            ended->set();
    });
    m_ended->wait();
    if (!m_fitting.quickRuns())
        m_fitting.setLastRunClock(Milliseconds());
    return !(stopEndsIt && m_fitting.stopRequested());
}

} // namespace analysis
