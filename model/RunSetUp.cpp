#include "model/RunSetUp.h"

#include <algorithm>
#include <cmath>

#include "model/InitialState.h"
#include "model/SpatialGrid.h"
#include "model/StateBlock.h"
#include "model/Stationarity.h"
#include "model/StepControl.h"
#include "model/StoredContinuation.h"
#include "model/numerics/TimeDependence.h"

namespace drift {

namespace {

constexpr uint32_t kStoredGridMismatch = 323;
constexpr uint32_t kStateBlockMismatch = 324;
constexpr uint32_t kTimeSmoothedPoint = 314;

// The first time on the lattice last + k * step after the current time
// (a lattice time equal to the base counts as reached when the increment is
// positive, or when `equalReached`: the point there is stored already and
// not computed again).
double NextLatticeTime(double last, double step, const CompensatedPair& now, bool equalReached)
{
    if (!(step > 0.0) || step >= 1e150)
        return 1e150;
    double k = std::floor((now.sum - last) / step);
    double t = last + k * step;
    while (t < now.sum || (t == now.sum && (now.compensation > 0.0 || equalReached)))
        t = last + (++k) * step;
    return t;
}

// The additional time point that comes before the next output time, and
// the position after the current time (lock held).
void TakeFirstAdditionalTime(SimulatorState& state, HOSTSERVICES& services)
{
    const int count = services.extraTimes ? std::max(0, services.nExtraTimes) : 0;
    const double now = Round14(state.processTime.sum + state.processTime.compensation);
    int p = 0;
    while (p < count && services.extraTimes[p] <= now)
        ++p;
    if (p < count && Round14(state.nextOutputTime) > services.extraTimes[p])
        state.nextOutputTime = services.extraTimes[p];
    state.timing.extraTimePosition = p;
    services.extraTimesChanged = 0;
}

// Time origin, end time and the step counters (lock held).
void ChooseOrigin(SimulatorState& state, const HOSTSERVICES& services, StartMode mode, const StateBlockHeader* block)
{
    RunTiming& timing = state.timing;
    const bool stored = services.nTimes > 0 && services.times.data && services.times.count >= services.nTimes;
    if (timing.sequenceMode) {
        state.finalTime = state.system.maxTime;
        timing.processOrigin = block ? block->processOrigin : 0.0;
    } else {
        state.finalTime = services.tFinal;
        timing.processOrigin = block                    ? block->processOrigin
            : mode == StartMode::StoredPoints && stored ? services.times.data[0]
                                                        : services.tCurrent + services.tCurrentInc;
    }
    timing.graphStep = state.system.dtMaxGraph;
    ResetStepCounters(state);
    if (block) {
        timing.minRCounter = block->minRCounter;
        timing.maxRCounter = block->maxRCounter;
        timing.dtMaxCounter = block->dtMaxCounter;
        timing.graphTimeCounter = block->graphTimeCounter;
    }
    if (state.system.minRGraph > 0.0) {
        const double q = (state.finalTime - timing.processOrigin) / state.system.minRGraph;
        if (q > 0.0) {
            timing.graphStep = std::min(timing.graphStep, q);
            timing.graphTimeCounter = std::min(timing.graphTimeCounter, q);
        }
    }
    const double last = stored ? services.times.data[services.nTimes - 1] : services.tMin;
    timing.lastStoredTime = block ? block->lastStoredTime : CompensatedPair{last, 0.0};
}

// The next output time of the normal mode (lock held).
void ChooseNextOutputTime(SimulatorState& state, HOSTSERVICES& services, const StateBlockHeader* block)
{
    const RunTiming& timing = state.timing;
    const bool stored = services.nTimes > 0 && services.times.data && services.times.count >= services.nTimes;
    const double last = stored ? services.times.data[services.nTimes - 1] : services.tMin;
    state.processTime = {services.tCurrent, services.tCurrentInc};
    state.nextOutputTime = block ? block->nextOutputTime : kUnsetTime;
    const bool unset = state.nextOutputTime == kUnsetTime;
    if (Round14(state.processTime.sum) == Round14(services.tMin) && state.processTime.compensation == 0.0) {
        if (unset)
            state.nextOutputTime = state.processTime.sum;
        return;
    }
    if (!(Round14(state.processTime.sum + state.processTime.compensation) > Round14(services.tMin))) {
        if (unset)
            state.nextOutputTime = services.tMin;
        return;
    }
    const bool storedAlready = !timing.recomputeLast && stored && last == state.processTime.sum;
    // A run that computes the last stored point again, where it lies, stores
    // it first: the lattice of a graph step changed since (a later final
    // time) would put a later time in its place.
    const bool recomputesHere =
        timing.recomputeLast && stored && last == state.processTime.sum && state.processTime.compensation == 0.0;
    if (recomputesHere)
        state.nextOutputTime = last;
    else if (unset)
        state.nextOutputTime = NextLatticeTime(last, timing.graphStep, state.processTime, storedAlready);
    else if (block->graphStep != timing.graphStep)
        state.nextOutputTime = NextLatticeTime(state.nextOutputTime - block->graphStep, timing.graphStep,
                                               state.processTime, storedAlready);
    TakeFirstAdditionalTime(state, services);
    state.nextOutputTime = std::min(state.nextOutputTime, state.finalTime);
}

// The stationary-state sequence mode: each time value starts at process
// time 0; the next output time is the longest transition (lock held).
void ChooseSequenceTimes(SimulatorState& state, HOSTSERVICES& services, const StateBlockHeader* block)
{
    RunTiming& timing = state.timing;
    if (!block) {
        services.tCurrent = services.tCurrentInc = 0.0;
        timing.minRCounter = timing.maxRCounter = timing.dtMaxCounter = timing.graphTimeCounter = 0.0;
    } else {
        timing.recomputeLast = timing.lastStoredTime.sum > 0.0 || timing.lastStoredTime.compensation > 0.0;
        const SystemParameters& sys = state.system;
        if (sys.electrodeConfiguration == 2 && !(sys.R > 0.0)) {
            StackValues& stack = state.grid.stack;
            const double u = PotentialTimeDependence(services.tNext, sys.potentialTimeType, sys.potentialTimeParams) +
                sys.sourcePotential;
            (sys.sourceSide != 0 ? stack.rightPotential : stack.leftPotential) = {u, 0.0};
        }
    }
    state.processTime = {services.tCurrent, services.tCurrentInc};
    state.nextOutputTime = state.system.maxTime;
}

// The stored node count of layer l at the last stored point, when the
// stored arrays hold it consistently; 0 otherwise.
int32_t StoredNodeCount(const MODELRECORD& model, int l)
{
    const LAYERRECORD& record = model.records[l];
    const int point = record.nodeCounts.count - 1;
    if (point < 0 || !record.nodeCounts.data)
        return 0;
    const int32_t n = record.nodeCounts.data[point];
    if (n < 2 || n > kLargestNodeCount)
        return 0;
    const bool hasIntervals = record.nFx > 0 &&
        ((record.fxDoublePrecision[0] && record.fxDouble[0].count > point && record.fxDouble[0].data &&
          record.fxDouble[0].data[point]) ||
         (!record.fxDoublePrecision[0] && record.fxFloat[0].count > point && record.fxFloat[0].data &&
          record.fxFloat[0].data[point]));
    return hasIntervals ? n : 0;
}

// Grids of a continuation from the stored points; false when a layer's
// stored grid does not fit the parameters (the run then starts anew).
bool BuildStoredGrids(SimulatorState& state)
{
    double xl = state.system.leftEdge;
    double length = 0.0;
    for (int l = 1; l < state.recordCount; ++l) {
        const int32_t n = StoredNodeCount(*state.model, l);
        if (n == 0)
            return false;
        BuildStoredGrid(state, l, n, xl);
        xl += state.layers[l].layerThickness;
        length += state.layers[l].layerThickness;
    }
    if (state.recordCount > 1)
        state.grid.layers[state.recordCount - 1].x.back() = state.system.leftEdge + length;
    return true;
}

void SetStartValues(SimulatorState& state)
{
    SystemParameters& sys = state.system;
    if (sys.stationarityTest == 0)
        sys.alphaMin = 1.0;
    StackValues& stack = state.grid.stack;
    stack = StackValues{};
    if (sys.electrodeConfiguration == 2) {
        if (sys.sourceSide != 0)
            stack.leftPotential = {sys.U0, 0.0};
        else
            stack.rightPotential = {sys.U1, 0.0};
    }
    state.stepCount = 0;
    state.pointDue = false;
    state.finalPointStored = false;
    state.timing = RunTiming{};
    state.timing.sequenceMode = sys.stationarySequence != 0;
    if (!sys.photonTimeParams.empty())
        state.timing.firstPulseTime = sys.photonTimeParams[0];
}

// Releases the host's state block; the current time goes back to the last
// stored time (lock held).
void DiscardStateBlock(HOSTSERVICES& services)
{
    if (services.pfnFree && services.pState)
        services.pfnFree(&services.pState);
    services.pState = nullptr;
    services.stateSize = 0;
    const bool stored = services.nTimes > 0 && services.times.data && services.times.count >= services.nTimes;
    services.tCurrent = stored ? services.times.data[services.nTimes - 1] : services.tMin;
    services.tCurrentInc = 0.0;
}

bool HasStateBlock(const HOSTSERVICES& services)
{
    return services.stateSize >= 1 && services.pState && services.dataVersion[3] >= 3;
}

// Whether a block no longer fits the requested times or the mode of the run.
bool BlockOutOfDate(const StateBlockHeader& block, const HOSTSERVICES& services, bool sequenceMode)
{
    const bool writtenInSequence = block.sequenceMode != 0;
    if (writtenInSequence && !sequenceMode)
        return true;
    if (writtenInSequence || sequenceMode)
        return false;
    const double current = block.currentTime.sum, increment = block.currentTime.compensation;
    if (services.tNext < current || (services.tNext == current && increment > 0.0))
        return true;
    return services.tNext == current && services.tNextInc < increment;
}

// Reads the header of a usable block into the run (lock held); false when
// there is none or it was discarded.
bool TakeStateBlock(SimulatorState& state, RunDialog& dialog, StateBlockHeader& block)
{
    HOSTSERVICES& services = dialog.Services();
    if (!HasStateBlock(services))
        return false;
    const auto* data = static_cast<const uint8_t*>(services.pState);
    if (!ParseStateBlock(state, data, static_cast<size_t>(services.stateSize), services.dataVersion, block)) {
        DiscardStateBlock(services);
        dialog.ShowError(kStateBlockMismatch);
        return false;
    }
    if (BlockOutOfDate(block, services, state.timing.sequenceMode)) {
        DiscardStateBlock(services);
        return false;
    }
    const SystemParameters& sys = state.system;
    StackValues& stack = state.grid.stack;
    if (sys.electrodeConfiguration == 2 && sys.R > 0.0) {
        const double difference = block.rightPotential.sum - block.leftPotential.sum;
        const double residual = block.rightPotential.compensation - block.leftPotential.compensation;
        if (sys.sourceSide != 0)
            stack.rightPotential = {difference + sys.U0, residual};
        else
            stack.leftPotential = {sys.U1 - difference, -residual};
    }
    state.stepCount = block.stepCount;
    services.tCurrent = block.currentTime.sum;
    services.tCurrentInc = block.currentTime.compensation;
    RunTiming& timing = state.timing;
    for (int k = 0; k < block.threadCountCount; ++k)
        timing.RememberThreadCount(block.threadCounts[k]);
    timing.outputSmoothing = block.outputSmoothing;
    timing.concentrationSmoothingCounter = sys.smCarriers > 0.0 ? block.smoothingCounter : 0;
    stack.leftSurfaceCharge = block.leftSurfaceCharge;
    if (block.HasStationarity()) {
        stack.leftElectrodeStationarity = block.leftElectrode;
        stack.leftEdgeStationarity = block.leftEdge;
    }
    return true;
}

// The recompute flag of the normal mode: the next stored time is the last
// stored one.
bool RecomputesLastPoint(const HOSTSERVICES& services, const RunTiming& timing)
{
    return services.nTimes >= 1 && services.tNextInc == 0.0 &&
        Round14(services.tNext) == Round14(timing.lastStoredTime.sum);
}

} // namespace

ReadOutcome SetUpGridAndInitialState(SimulatorState& state, RunDialog& dialog)
{
    HOSTSERVICES& services = dialog.Services();
    ReleaseLayerNodeArrays(state);
    SetStartValues(state);
    state.timing.storedAtStart = services.nTimes;
    StateBlockHeader block;
    StartMode mode = TakeStateBlock(state, dialog, block) ? StartMode::StateBlock
        : services.nTimes < 1                             ? StartMode::NewRun
                                                          : StartMode::StoredPoints;
    if (mode == StartMode::StoredPoints && LastPointTimeSmoothed(services) && !dialog.Ask(kTimeSmoothedPoint))
        return ReadOutcome::End;
    const auto* blockData = static_cast<const uint8_t*>(services.pState);
    const size_t blockSize = mode == StartMode::StateBlock ? static_cast<size_t>(services.stateSize) : 0;
    if (mode == StartMode::StateBlock)
        ReadStateBlockGrids(state, blockData, blockSize, block);
    if (mode == StartMode::StoredPoints && !BuildStoredGrids(state)) {
        dialog.ShowError(kStoredGridMismatch);
        ReleaseLayerNodeArrays(state);
        SetStartValues(state);
        mode = StartMode::NewRun;
    }
    if (mode == StartMode::NewRun)
        BuildNewRunGrids(state);
    state.timing.startMode = static_cast<int>(mode);
    StackValues& stack = state.grid.stack;
    stack.leftEdge = state.system.leftEdge;
    for (int l = 1; l < state.recordCount; ++l) {
        stack.length += state.layers[l].layerThickness;
        stack.totalNodes += state.grid.layers[l].nodeCount;
        AllocateLayerNodeArrays(state, l);
    }
    BuildInitialState(state, mode);
    if (mode == StartMode::StateBlock)
        ReadStateBlockValues(state, blockData, blockSize, block);
    if (mode == StartMode::StoredPoints)
        ReadStoredPointValues(state);
    ComputeAmountsAndChargeScale(state);

    const StateBlockHeader* kept = mode == StartMode::StateBlock ? &block : nullptr;
    ChooseOrigin(state, services, mode, kept);
    if (state.timing.sequenceMode) {
        // A block of a run in the normal mode gives the sequence its state
        // but not its times: the first transition starts at 0 and its point
        // follows the points already stored.
        const bool modeChanged = kept && kept->sequenceMode == 0;
        state.timing.recomputeLast = !kept && RecomputesLastPoint(services, state.timing);
        ChooseSequenceTimes(state, services, modeChanged ? nullptr : kept);
    } else {
        state.timing.recomputeLast = RecomputesLastPoint(services, state.timing);
        ChooseNextOutputTime(state, services, kept);
    }
    if (mode != StartMode::StoredPoints) {
        state.timing.lastStep = -1.0;
        state.timing.lastStepTime = -1.0;
    }
    if (StationarityTestOn(state) && mode != StartMode::StateBlock)
        ResetStationarity(state);
    return ReadOutcome::Continue;
}

void BuildNodeWorkList(SimulatorState& state)
{
    state.nodeWorkLayer.clear();
    state.nodeWorkNode.clear();
    state.maxNodes = 0;
    for (int l = 1; l < state.recordCount; ++l) {
        const int32_t nodes = state.layers[l].nodeCount;
        state.maxNodes = std::max(state.maxNodes, static_cast<int>(nodes));
        for (int32_t i = 0; i < nodes; ++i) {
            state.nodeWorkLayer.push_back(l);
            state.nodeWorkNode.push_back(i);
        }
    }
}

} // namespace drift
