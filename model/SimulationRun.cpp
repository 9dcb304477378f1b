#include "model/SimulationRun.h"

#include <algorithm>

#include "interface/ModelIdentity.h"
#include "model/ComputingClock.h"
#include "model/NegativeConcentrations.h"
#include "model/PhaseDispatch.h"
#include "model/PhaseProtocol.h"
#include "model/PhysicsPhases.h"
#include "model/PointOutput.h"
#include "model/RunParameters.h"
#include "model/RunSetUp.h"
#include "model/SpatialGrid.h"
#include "model/StateBlock.h"
#include "model/Stationarity.h"
#include "model/StatusText.h"
#include "model/StepControl.h"
#include "model/StepLimit.h"
#include "model/ThreadOptimizer.h"
#include "model/ThreadSetup.h"
#include "model/WorkPartition.h"
#include "platform/SystemInfo.h"

namespace drift {

namespace {

// Record count and per-record output buffers of a pass (lock held); false
// when the host's record count is outside what the model context holds.
bool StartPass(SimulatorState& state)
{
    MODELRECORD& model = *state.model;
    state.recordCount = model.nRecords;
    state.restartRequest = model.services.restartRequest;
    model.services.restartRequest = kRestartNone;
    if (state.recordCount < 1 || state.recordCount > kModelRecordCount)
        return false;
    for (int r = 0; r < state.recordCount; ++r) {
        const LAYERRECORD& record = model.records[r];
        RecordBuffers& buffers = state.records[r];
        buffers.ftCount = std::clamp<int>(record.nFt, 0, kMaxFunctions);
        buffers.fxCount = std::clamp<int>(record.nFx, 0, kMaxFunctions);
        buffers.ftValues.assign(buffers.ftCount, 0.0);
        buffers.fxDouble.assign(buffers.fxCount, nullptr);
        buffers.fxFloat.assign(buffers.fxCount, nullptr);
    }
    return true;
}

void ReleasePassBuffers(SimulatorState& state)
{
    for (RecordBuffers& buffers : state.records)
        buffers = RecordBuffers{};
}

PassEnd Abandon(SimulatorState& state, RunDialog& dialog)
{
    ReleasePassBuffers(state);
    dialog.LeaveLock();
    return PassEnd::Abandoned;
}

// Everything a pass reads and sets up under the data lock; false when the
// run must end without simulating.
bool PreparePass(SimulatorState& state, RunDialog& dialog, long reportedProcessors)
{
    return StartPass(state) && ReadRunParameters(state, dialog) == ReadOutcome::Continue &&
        ChooseThreads(state, dialog, reportedProcessors) == ReadOutcome::Continue &&
        SetUpGridAndInitialState(state, dialog) == ReadOutcome::Continue;
}

// Uses `count` threads from the next step on: its partitions and its
// workers are made when missing. A count whose workers the system refuses
// falls back to the threads that exist.
void UseThreadCount(SimulatorState& state, WorkPartition& partition, PhaseProtocol& protocol, int count)
{
    if (!protocol.EnsureThreads(count))
        count = protocol.ThreadsCreated();
    state.threads.threadsCreated = std::max(state.threads.threadsCreated, protocol.ThreadsCreated());
    partition.Prepare(count);
    state.threads.threadCount = count;
    state.threads.workingThreadLimit = WorkingThreads(count, state.grid.stack.totalNodes);
    state.timing.RememberThreadCount(count);
}

class TimeLoop {
public:
    TimeLoop(SimulatorState& state, RunDialog& dialog, PhaseProtocol& protocol, WorkPartition& partition)
        : m_state(state)
        , m_dialog(dialog)
        , m_services(state.model->services)
        , m_protocol(protocol)
        , m_partition(partition)
        , m_optimizer(state.threads, WorkingThreads(state.threads.processorCount, state.grid.stack.totalNodes))
        , m_phaseTimingWanted(state.threads.phaseTimingOn)
        , m_status(state.model->services)
    {
    }

    // True when stepping ended because the values stopped being finite.
    bool Diverged() const { return m_diverged; }

    void Run()
    {
        m_clock.Start(m_services.computeTime, ComputingClock::TickCount());
        // Workers read the clock under the data lock in long repairs.
        m_state.computingTime = [this] { return m_clock.At(ComputingClock::TickCount()); };
        RunSteps();
        m_state.computingTime = nullptr;
        m_dialog.EnterLock();
        m_services.computeTime = m_clock.At(ComputingClock::TickCount());
        m_dialog.LeaveLock();
    }

private:
    void RunSteps()
    {
        for (;;) {
            const int64_t stepStart = platform::highResolutionCounter();
            if (!Step())
                return;
            CountStep(stepStart);
            if (m_state.timing.firstPointPending) {
                m_dialog.EnterLock();
                FillFirstPointStepValues(m_state, m_state.timing.lastStepTime);
                m_dialog.LeaveLock();
            }
            if (FinalTimeReached(m_state))
                return;
        }
    }

    // One time step; false when a stop or restart request, or a failed
    // phase, ends stepping.
    bool Step()
    {
        if (m_state.timing.sequenceMode && AtProcessStart(m_state))
            StartSequenceValue();
        RunTransportPhases(m_state, m_protocol);
        if (PointDue(m_state)) {
            StorePoint();
            if (m_state.finalPointStored) // the run ends on its final time
                return false;
            if (m_state.timing.sequenceMode && AfterSequencePoint())
                return !StatusAndExits();
        }
        m_state.restartRequest = kRestartNone;
        if (!StepLimitFollowsChargeRates(m_state))
            m_protocol.RunPhase(phase::StepLimit);
        ChooseTimeStep(m_state, m_dialog);
        ++m_state.stepCount;
        m_protocol.RunPhase(phase::ExplicitUpdate);
        UpdateAfterExplicitStep(m_state);
        if (!m_state.grid.stack.finite) {
            m_diverged = true;
            return false;
        }
        RunSmoothingPhases();
        m_state.negativeNodesCounted = !m_state.smoothConcentrationsThisStep;
        if (NegativeRemovalDue(m_state))
            m_protocol.RunPhase(phase::NegativeRemoval);
        return !StatusAndExits() && !m_protocol.WorkFailed();
    }

    // A new time value t of a stationary-state sequence: the light pulses
    // from their first time again (a pulse at t then falls on the first step
    // of the transition), and the stationarity state afresh. The source and
    // the light are evaluated at t in every step of the transition.
    void StartSequenceValue()
    {
        SystemParameters& sys = m_state.system;
        if (!sys.photonTimeParams.empty())
            sys.photonTimeParams[0] = m_state.timing.firstPulseTime;
        if (StationarityTestOn(m_state))
            ResetStationarity(m_state);
    }

    // After a point of a sequence: true when the sequence moved on to its
    // next time value (the rest of the step is skipped); otherwise later
    // points of the same value replace this one.
    bool AfterSequencePoint()
    {
        m_dialog.EnterLock();
        const bool movesOn = SequenceMovesOn(m_state, m_services);
        if (movesOn)
            MoveSequenceOn(m_state, m_services);
        else
            m_state.timing.recomputeLast = m_services.nTimes >= 1;
        m_dialog.LeaveLock();
        return movesOn;
    }

    // Hands the point to the host and moves the next output time on.
    void StorePoint()
    {
        if (StationarityTestOn(m_state))
            EvaluateStationarity(m_state);
        m_dialog.EnterLock();
        if (!m_state.timing.sequenceMode && m_state.processTime.sum >= m_state.finalTime) {
            m_state.finalPointStored = true;
            // As after a step of length 0: the next stored time is this one.
            m_services.tNext = m_state.processTime.sum;
            m_services.tNextInc = m_state.processTime.compensation;
        }
        m_services.computeTime = m_clock.At(ComputingClock::TickCount());
        HandPointToHost(m_state, m_services.computeTime);
        m_state.timing.recomputeLast = false;
        m_state.timing.lastStoredTime = m_state.processTime;
        m_dialog.LeaveLock();
        AdvanceNextOutputTime(m_state, m_dialog);
        ResetStepCounters(m_state);
    }

    // The status text of the step and the exits checked inside the loop:
    // the sequence past its final time, stationarity reached (normal mode),
    // the stop and restart requests. True when stepping ends.
    bool StatusAndExits()
    {
        m_dialog.EnterLock();
        m_services.computeTime = m_clock.At(ComputingClock::TickCount());
        const bool stationarityOn = StationarityTestOn(m_state);
        m_status.Publish(m_state, stationarityOn, m_state.timing.recomputeLast);
        const bool end = SequenceEnded(m_state, m_services) ||
            (stationarityOn && !m_state.timing.sequenceMode && m_state.timing.stationary) ||
            m_services.stopRequest.load(std::memory_order_acquire) != 0 || m_services.restartRequest != kRestartNone;
        m_dialog.LeaveLock();
        return end;
    }

    void RunSmoothingPhases()
    {
        const int period = ToInt32(m_state.system.smCarriers);
        const int method = m_state.system.concentrationSmoothing;
        m_state.smoothConcentrationsThisStep = period > 0 && m_state.stepCount % period == 0;
        m_state.adaptiveSmoothingThisStep = m_state.smoothConcentrationsThisStep && method == 3;
        if (!m_state.smoothConcentrationsThisStep)
            return;
        m_protocol.RunPhase(phase::ConcentrationSmoothing);
        MergeSmoothedConcentrations(m_state, false);
        if (!m_state.adaptiveSmoothingThisStep)
            return;
        m_protocol.RunPhase(phase::EdgeCorrection);
        MergeSmoothedConcentrations(m_state, true);
    }

    void CountStep(int64_t stepStart)
    {
        const double ticksPerMicrosecond = m_state.threads.ticksPerMicrosecond;
        if (ticksPerMicrosecond <= 0.0)
            return;
        const double microseconds = (platform::highResolutionCounter() - stepStart) / ticksPerMicrosecond;
        m_state.timing.lastStepTime = microseconds * 1e-6;
        const int count = m_optimizer.OnStep(microseconds, m_state.threads.threadCount);
        if (count != m_state.threads.threadCount)
            UseThreadCount(m_state, m_partition, m_protocol, count);
        // The phases are timed while a search measures; between searches the
        // two counter reads per phase would cost a small grid a few per cent.
        m_state.threads.phaseTimingOn = m_phaseTimingWanted && m_optimizer.Searching();
    }

    SimulatorState& m_state;
    RunDialog& m_dialog;
    HOSTSERVICES& m_services;
    PhaseProtocol& m_protocol;
    WorkPartition& m_partition;
    ThreadOptimizer m_optimizer;
    const bool m_phaseTimingWanted;
    ComputingClock m_clock;
    StepStatus m_status;
    bool m_diverged = false;
};

// Workers started, stepping, workers joined; false when the values
// diverged.
bool Simulate(SimulatorState& state, RunDialog& dialog)
{
    WorkPartition partition;
    partition.Build(state);
    PhaseTiming timing;
    for (int count = 1; count <= state.threads.threadCapacity; ++count)
        timing.Clear(count);
    PhaseProtocol protocol(state.threads, timing, [&state, &partition](int phase, int thread) {
        RunPhaseShare(state, partition, phase, thread);
    });
    const int count = state.threads.threadCount;
    if (!protocol.EnsureThreads(state.threads.threadsCreated))
        state.threads.threadsCreated = protocol.ThreadsCreated();
    UseThreadCount(state, partition, protocol, std::min(count, protocol.ThreadsCreated()));
    TimeLoop loop(state, dialog, protocol, partition);
    loop.Run();
    protocol.Shutdown();
    return !loop.Diverged();
}

// The end of a pass (lock held on return): the status text withdrawn, the
// model version of the parameter data recorded, the buffers released.
void EndPass(SimulatorState& state, RunDialog& dialog)
{
    dialog.EnterLock();
    HOSTSERVICES& services = state.model->services;
    WriteStateBlock(state, services);
    std::copy(kModelVersion, kModelVersion + 4, services.dataVersion);
    services.statusText = nullptr;
    ReleasePassBuffers(state);
    ReleaseLayerNodeArrays(state);
}

// The host's times back at the last stored point, with no continuation
// state: a later run starts from that point (lock held).
void ForgetUnstoredProgress(HOSTSERVICES& services)
{
    if (services.pState && services.pfnFree)
        services.pfnFree(&services.pState);
    services.pState = nullptr;
    services.stateSize = 0;
    const bool stored = services.nTimes > 0 && services.times.data && services.times.count >= services.nTimes;
    services.tCurrent = services.tNext = stored ? services.times.data[services.nTimes - 1] : services.tMin;
    services.tCurrentInc = services.tNextInc = 0.0;
}

} // namespace

void ReleaseFailedPass(SimulatorState& state, RunDialog& dialog)
{
    state.computingTime = nullptr;
    ReleaseLayerNodeArrays(state);
    if (!dialog.HoldsLock())
        dialog.EnterLock();
    HOSTSERVICES& services = state.model->services;
    services.statusText = nullptr;
    if (state.simulating) {
        ForgetUnstoredProgress(services);
        // The points it stored are this model version's data.
        std::copy(kModelVersion, kModelVersion + 4, services.dataVersion);
    }
    state.simulating = false;
    ReleasePassBuffers(state);
    dialog.LeaveLock();
}

PassEnd RunPass(SimulatorState& state, RunDialog& dialog, long reportedProcessors)
{
    dialog.EnterLock();
    if (!PreparePass(state, dialog, reportedProcessors))
        return Abandon(state, dialog);
    BuildNodeWorkList(state);
    PublishInitialStatus(state);
    dialog.LeaveLock();

    state.simulating = true;
    if (!Simulate(state, dialog)) {
        ReleaseFailedPass(state, dialog);
        dialog.ShowError(runtext::Diverged);
        return PassEnd::Diverged;
    }
    state.simulating = false;

    EndPass(state, dialog);
    const bool restart = state.model->services.restartRequest != kRestartNone;
    dialog.LeaveLock();
    return restart ? PassEnd::Restart : PassEnd::Finished;
}

} // namespace drift
