#include "model/RunSetUp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "model/InitialState.h"
#include "model/ModelStrings.h"
#include "model/SpatialGrid.h"
#include "model/StepControl.h"
#include "platform/TextFormat.h"

namespace drift {

namespace {

constexpr uint32_t kStoredGridMismatch = 323;

// The first time on the lattice last + k * step after the current time
// (a lattice time equal to the base counts as reached when the increment is
// positive).
double NextLatticeTime(double last, double step, const CompensatedPair& now)
{
    if (!(step > 0.0) || step >= 1e150)
        return 1e150;
    double k = std::floor((now.sum - last) / step);
    double t = last + k * step;
    while (t < now.sum || (t == now.sum && now.compensation >= 0.0))
        t = last + (++k) * step;
    return t;
}

// Time origin, end time and the next output time of a new run or of a
// continuation from the stored points (lock held).
void ChooseTimes(SimulatorState& state, HOSTSERVICES& services, StartMode mode)
{
    RunTiming& timing = state.timing;
    const bool stored = services.nTimes > 0 && services.times.data && services.times.count >= services.nTimes;
    state.finalTime = services.tFinal;
    state.processTime = {services.tCurrent, services.tCurrentInc};
    timing.processOrigin = mode == StartMode::StoredPoints && stored ? services.times.data[0]
                                                                      : services.tCurrent + services.tCurrentInc;
    timing.graphStep = state.system.dtMaxGraph;
    if (state.system.minRGraph > 0.0) {
        const double q = (state.finalTime - timing.processOrigin) / state.system.minRGraph;
        if (q > 0.0)
            timing.graphStep = std::min(timing.graphStep, q);
    }
    const double last = stored ? services.times.data[services.nTimes - 1] : services.tMin;
    timing.lastStoredTime = {last, 0.0};
    state.nextOutputTime = kUnsetTime;
    const double now = Round14(state.processTime.sum);
    if (now == Round14(services.tMin) && state.processTime.compensation == 0.0) {
        state.nextOutputTime = state.processTime.sum;
    } else if (Round14(state.processTime.sum + state.processTime.compensation) > Round14(services.tMin)) {
        state.nextOutputTime = NextLatticeTime(last, timing.graphStep, state.processTime);
        timing.extraTimePosition = 0;
        services.extraTimesChanged = 1;
        const int count = services.extraTimes ? std::max(0, services.nExtraTimes) : 0;
        int p = 0;
        while (p < count && services.extraTimes[p] <= now)
            ++p;
        if (p < count && Round14(state.nextOutputTime) > services.extraTimes[p])
            state.nextOutputTime = services.extraTimes[p];
        timing.extraTimePosition = p;
        services.extraTimesChanged = 0;
        state.nextOutputTime = std::min(state.nextOutputTime, state.finalTime);
    } else {
        state.nextOutputTime = services.tMin;
    }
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
                              ((record.fxDoublePrecision[0] && record.fxDouble[0].count > point &&
                                record.fxDouble[0].data && record.fxDouble[0].data[point]) ||
                               (!record.fxDoublePrecision[0] && record.fxFloat[0].count > point &&
                                record.fxFloat[0].data && record.fxFloat[0].data[point]));
    return hasIntervals ? n : 0;
}

// Carrier concentrations of a continuation from the stored points: the
// layer's profiles 1 + 6c (per cm^3) of the last point.
void ReadStoredCarriers(SimulatorState& state, int l)
{
    const LAYERRECORD& record = state.model->records[l];
    LayerArrays& a = state.grid.layers[l];
    const int point = record.nodeCounts.count - 1;
    for (size_t c = 0; c < a.carriers.size(); ++c) {
        const int k = 1 + 6 * static_cast<int>(c);
        if (k >= record.nFx)
            return;
        const bool dbl = record.fxDoublePrecision[k] != 0;
        const double* pd = dbl && record.fxDouble[k].count > point && record.fxDouble[k].data
                               ? record.fxDouble[k].data[point] : nullptr;
        const float* pf = !dbl && record.fxFloat[k].count > point && record.fxFloat[k].data
                              ? record.fxFloat[k].data[point] : nullptr;
        for (int32_t j = 0; j < a.nodeCount; ++j)
            a.carriers[c].n[j] = (pd ? pd[j] : pf ? static_cast<double>(pf[j]) : 0.0) * 1e6;
    }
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

StartMode ChooseStartMode(const HOSTSERVICES& services)
{
    return services.nTimes < 1 ? StartMode::NewRun : StartMode::StoredPoints;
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
    state.timing = RunTiming{};
}

} // namespace

ReadOutcome SetUpGridAndInitialState(SimulatorState& state, RunDialog& dialog)
{
    HOSTSERVICES& services = dialog.Services();
    ReleaseLayerNodeArrays(state);
    SetStartValues(state);
    state.timing.storedAtStart = services.nTimes;
    StartMode mode = ChooseStartMode(services);
    if (mode == StartMode::StoredPoints && !BuildStoredGrids(state)) {
        dialog.ShowError(kStoredGridMismatch);
        ReleaseLayerNodeArrays(state);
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
    if (mode == StartMode::StoredPoints)
        for (int l = 1; l < state.recordCount; ++l)
            ReadStoredCarriers(state, l);
    ComputeAmountsAndChargeScale(state);
    ChooseTimes(state, services, mode);
    state.stepCount = 0;
    state.pointDue = false;
    state.finalPointStored = false;
    ResetStepCounters(state);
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

void PublishInitialStatus(SimulatorState& state)
{
    HOSTSERVICES& services = state.model->services;
    const double seconds = std::isfinite(services.computeTime) ? std::max(0.0, services.computeTime) : 0.0;
    const long long total = static_cast<long long>(std::min(seconds, 1e15));
    std::string text = platform::formatText("[%d : %02d : %02d] ",
                                            {total / 3600, (total / 60) % 60, total % 60});
    if (services.fitIteration < 0) {
        text += LoadModelString(&services, 316);
    } else {
        text += platform::formatText(LoadModelString(&services, 315), {services.fitIteration});
        if (services.fitRunCount < 2)
            text += platform::formatText(" (%d)", {services.fitRunIndex});
        else
            text += platform::formatText(" (%d/%d)", {services.fitRunIndex, services.fitRunCount});
    }
    const size_t length = std::min(text.size(), sizeof state.statusText - 1);
    std::memcpy(state.statusText, text.data(), length);
    state.statusText[length] = '\0';
    services.statusText = state.statusText;
}

} // namespace drift
