/*
 * Runs the model for the fitting worker by posting the start to the window thread and blocking on
 * an event until the run is over.
 */
#include "analysis/FitModelRun.h"

#include "core/FittingState.h"
#include "core/ModelHost.h"

namespace analysis {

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
    // Must come before the post: a signal left from the previous run would end the wait at once.
    m_ended->reset();
    std::shared_ptr<platform::Event> ended = m_ended;
    ModelHost& host = m_host;
    FittingState& fitting = m_fitting;
    m_windowThread.post([&host, &fitting, ended, stopEndsIt] {
        // A stop may arrive while the task is queued; the event is still set, or the worker would
        // wait forever.
        if (stopEndsIt && fitting.stopRequested()) {
            ended->set();
            return;
        }
        host.DeleteModelData(true, false);
        host.hooks().runTakenOver = [ended] { ended->set(); };
        host.StartStopSimulation(true, true);
        // With no run in progress, no later take-over would release the worker.
        if (!host.simulationRunning())
            ended->set();
    });
    m_ended->wait();
    return !(stopEndsIt && m_fitting.stopRequested());
}

} // namespace analysis
