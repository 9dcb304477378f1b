// Starting, stopping and taking over a simulation run: the plug-in's FUNC on
// the simulation thread. Nothing here holds the data lock while it waits
// for that thread, which takes the lock for its reads and appends.
#include <algorithm>

#include "core/HostCallbacks.h"
#include "core/ModelDataStore.h"
#include "core/ModelHost.h"
#include "core/ModelHostStrings.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

namespace {

int ShowHostBox(ModelHost& host, uint32_t textId, const std::string& caption, unsigned type)
{
    platform::MessageBoxRequest request;
    request.owner = host.model().services.hMainWnd;
    request.text = platform::loadString(textId);
    request.caption = caption;
    request.type = type;
    return platform::showProgramMessageBox(std::move(request));
}

bool BeyondFinalTime(const HOSTSERVICES& s)
{
    return s.tFinal < s.tNext || (s.tFinal == s.tNext && s.tNextInc > 0.0);
}

// Where a run that reached the final time leaves the times: its current time
// and its next output time on the final time, with values stored. A run
// started then has nothing left to compute.
bool RunAtFinalTime(const HOSTSERVICES& s)
{
    return s.nTimes > 0 && s.tCurrent == s.tFinal && s.tNext == s.tFinal;
}

template <typename T> int32_t CountOf(const DynArray<T>& array)
{
    return std::max(array.count, 0);
}

// The time values every per-time array the store reads has: an append that
// failed for want of memory leaves one array short of nTimes.
int32_t ConsistentTimeCount(const ModelHost& host)
{
    const MODELRECORD& model = host.model();
    int32_t count = std::min(std::max(model.services.nTimes, 0), CountOf(model.services.times));
    const int records = std::clamp<int>(model.nRecords, 0, kModelRecordCount);
    for (int r = 0; r < records; ++r) {
        const LAYERRECORD& record = model.records[r];
        for (int j = 0; j < std::clamp<int>(record.nFt, 0, kMaxFunctions); ++j)
            count = std::min(count, CountOf(record.ftValues[j]));
        if (record.nFx <= 0)
            continue;
        const int nFx = std::clamp<int>(record.nFx, 0, kMaxFunctions);
        for (int k = 0; k < nFx; ++k)
            count =
                std::min(count, record.fxDoublePrecision[k] ? CountOf(record.fxDouble[k]) : CountOf(record.fxFloat[k]));
        if (r == 0 && host.store().gridSharing())
            continue;
        count = std::min(count, CountOf(record.nodeCounts));
        count = std::min(count, record.nodesDoublePrecision ? CountOf(record.nodesDouble) : CountOf(record.nodesFloat));
    }
    return count;
}

} // namespace

void ModelHost::StartStopSimulation(bool unattended, bool quiet)
{
    HOSTSERVICES& s = m_modelContext.services;
    if ((m_modelLibraryPath.empty() || !m_pfnFunc) && m_hostHooks.chooseModelFile)
        m_hostHooks.chooseModelFile();
    if (!m_pfnFunc)
        return;
    if (m_simulationRunning || m_simulationThread.Exists()) {
        StopSimulation(!unattended, true);
        return;
    }
    // A run the user starts on data that reach the final time would leave the
    // old curve as if it were the result; the user is told what to do.
    const bool beyond = BeyondFinalTime(s);
    if (beyond || (!quiet && RunAtFinalTime(s))) {
        if (!quiet)
            ShowHostBox(*this, beyond ? hostString::FinalTimeReached : hostString::DataReachFinalTime, std::string(),
                        platform::mb::Ok | platform::mb::IconExclamation);
        if (unattended) {
            if (m_hostHooks.takeOverModelData)
                m_hostHooks.takeOverModelData(false);
            m_store.UpdateStoredDataSize(false);
            s.newData = 0;
            if (!m_fitRunning && m_hostHooks.updateSimulationMenuItem)
                m_hostHooks.updateSimulationMenuItem();
        }
        return;
    }
    // A run restarted unattended (the model runs of a fit, the memory watch)
    // asks only while the user has not accepted the default parameters yet:
    // a fit deletes the data before each run and would ask before every one.
    const bool askDefaults = unattended ? m_askDefaults != 0 : (m_askDefaults || s.nTimes <= 0);
    if (!m_editorCalled && askDefaults) {
        if (ShowHostBox(*this, hostString::UseDefaultParameters,
                        platform::loadString(hostString::UseDefaultParametersCaption),
                        platform::mb::YesNo | platform::mb::IconQuestion) != platform::answer::Yes)
            return;
        m_askDefaults = 0;
    }
    if (m_hostHooks.startProgressTimer)
        m_hostHooks.startProgressTimer(unattended);
    s.stopRequest.store(0);
    if (!m_fitRunning && m_hostHooks.mergeAdditionalTimes)
        m_hostHooks.mergeAdditionalTimes();
    TakeHostMemoryExhausted();
    if (!m_simulationThread.Start(m_pfnFunc, &m_modelContext)) {
        if (m_hostHooks.killProgressTimer)
            m_hostHooks.killProgressTimer();
        ShowHostBox(*this, hostString::MemoryExhausted, std::string(), platform::mb::Ok | platform::mb::IconStop);
        return;
    }
    m_simulationRunning = 1;
    if (!unattended && m_hostHooks.updateSimulationMenuItem)
        m_hostHooks.updateSimulationMenuItem();
}

void ModelHost::StopSimulation(bool refreshUi, bool redraw)
{
    if (m_hostHooks.killProgressTimer)
        m_hostHooks.killProgressTimer();
    m_modelContext.services.stopRequest.store(1);
    TakeOverEndedRun(refreshUi, redraw);
}

bool ModelHost::SimulationThreadEnded() const
{
    return m_simulationThread.Exists() && m_simulationThread.HasEnded();
}

void ModelHost::FinishEndedSimulation()
{
    if (!SimulationThreadEnded())
        return;
    if (m_hostHooks.killProgressTimer)
        m_hostHooks.killProgressTimer();
    TakeOverEndedRun(true, true);
}

void ModelHost::WaitForSimulation()
{
    TakeOverEndedRun(!m_fitRunning, true);
}

void ModelHost::TakeOverEndedRun(bool refreshUi, bool redraw)
{
    // The thread is waited for without a time-out and without the data lock:
    // the plug-in polls stopRequest and needs the lock to finish its step.
    const bool hadThread = m_simulationThread.Exists();
    while (hadThread && !m_simulationThread.HasEnded() && m_hostHooks.waitingForSimulation)
        m_hostHooks.waitingForSimulation();
    const int32_t exitCode = m_simulationThread.Wait();
    if (hadThread)
        m_simulationExitCode = exitCode;
    m_simulationRunning = 0;
    HOSTSERVICES& s = m_modelContext.services;
    {
        std::lock_guard<platform::RecursiveLock> guard(m_dataLock);
        const int32_t consistent = ConsistentTimeCount(*this);
        if (consistent < s.nTimes) {
            s.nTimes = consistent;
            m_store.UpdateStoredDataSize(true);
        }
        m_store.RefreshModelArrayRows();
    }
    if (!m_fitRunning) {
        if (m_hostHooks.releaseInterruptedFormulas)
            m_hostHooks.releaseInterruptedFormulas();
        s.newData = 1;
    }
    if ((redraw || s.newData) && m_hostHooks.takeOverModelData)
        m_hostHooks.takeOverModelData(true);
    if (refreshUi && m_hostHooks.updateSimulationMenuItem)
        m_hostHooks.updateSimulationMenuItem();
    // Memory the host refused the plug-in, or memory the plug-in could not
    // get for itself: either way the run ended for want of memory.
    const bool outOfMemory = hadThread && (TakeHostMemoryExhausted() || exitCode == kFuncOutOfMemory);
    if (outOfMemory)
        ShowHostBox(*this, hostString::MemoryExhausted, std::string(), platform::mb::Ok | platform::mb::IconStop);
    if (hadThread && m_hostHooks.runTakenOver)
        m_hostHooks.runTakenOver();
}

void ModelHost::DeleteModelData(bool quiet, bool resetComputeTime)
{
    HOSTSERVICES& s = m_modelContext.services;
    if (m_simulationRunning || (s.nTimes <= 0 && s.stateSize <= 0 && !s.pState))
        return;
    const std::string caption = platform::loadString(hostString::DeleteCaption);
    const unsigned question = platform::mb::YesNo | platform::mb::IconExclamation;
    if (!m_timingOptions[0]) {
        if (quiet || ShowHostBox(*this, hostString::DeleteAllData, caption, question) == platform::answer::Yes)
            m_store.ApplyTimeLimits(true, resetComputeTime);
        return;
    }
    if (s.nTimes == 1 && s.times.count >= 1) {
        // Nothing is deleted, but the next run starts again from that value.
        ReleaseContinuationState(s);
        s.tNext = s.tCurrent = s.times.data[0];
        s.tNextInc = s.tCurrentInc = 0.0;
        if (!quiet)
            ShowHostBox(*this, hostString::InitialTimeKept, std::string(),
                        platform::mb::Ok | platform::mb::IconInformation);
        return;
    }
    if (s.nTimes >= 2 &&
        (quiet || ShowHostBox(*this, hostString::DeleteAllButFirst, caption, question) == platform::answer::Yes)) {
        s.tNext = s.times.data[0];
        s.tNextInc = 0.0;
        m_store.ApplyTimeLimits(false, true);
    }
}

void ModelHost::SetAdditionalTimeList(std::vector<double> times)
{
    std::lock_guard<platform::RecursiveLock> guard(m_dataLock);
    m_additionalTimeList = std::move(times);
    HOSTSERVICES& s = m_modelContext.services;
    s.extraTimes = m_additionalTimeList.empty() ? nullptr : m_additionalTimeList.data();
    s.nExtraTimes = static_cast<int32_t>(m_additionalTimeList.size());
    s.extraTimesChanged = 1;
}
