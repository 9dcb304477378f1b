#include "model/StepControl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/numerics/TimeAdvance.h"
#include "platform/NumberText.h"
#include "platform/TextFormat.h"

namespace drift {

namespace {

constexpr double kNoLimit = 1e150;

bool AtNextOutputTime(const SimulatorState& state)
{
    return state.processTime.sum == state.nextOutputTime && state.processTime.compensation == 0.0;
}

// Moves the position past every additional time point not above the
// process time, and takes the point there when it comes before the next
// output time (lock held).
void TakeAdditionalTimePoint(SimulatorState& state, HOSTSERVICES& services)
{
    RunTiming& timing = state.timing;
    const int count = services.extraTimes ? std::max(0, services.nExtraTimes) : 0;
    if (services.extraTimesChanged)
        timing.extraTimePosition = 0;
    const double now = Round14(state.processTime.sum);
    while (timing.extraTimePosition < count && services.extraTimes[timing.extraTimePosition] <= now)
        ++timing.extraTimePosition;
    if (timing.extraTimePosition < count && services.extraTimes[timing.extraTimePosition] < Round14(state.nextOutputTime))
        state.nextOutputTime = services.extraTimes[timing.extraTimePosition];
    services.extraTimesChanged = 0;
}

} // namespace

double Round14(double t)
{
    if (!std::isfinite(t))
        return t;
    std::string text = platform::formatText("%21.14g", {t});
    const size_t first = text.find_first_not_of(' ');
    double value = t;
    return first != std::string::npos && platform::parseDouble(std::string_view(text).substr(first), value) > 0
               ? value : t;
}

bool PointDue(SimulatorState& state)
{
    const RunTiming& timing = state.timing;
    if (timing.maxRCounter > 0.0 && timing.graphTimeCounter > 0.0 && !AtNextOutputTime(state)) {
        if (state.restartRequest >= 1 && state.restartRequest <= 5)
            ResetStepCounters(state);
        return false;
    }
    return true;
}

void ResetStepCounters(SimulatorState& state)
{
    RunTiming& timing = state.timing;
    timing.minRCounter = state.system.minR;
    timing.maxRCounter = state.system.maxR;
    timing.dtMaxCounter = state.system.dtMax;
    timing.graphTimeCounter = timing.graphStep;
}

void AdvanceNextOutputTime(SimulatorState& state, RunDialog& dialog)
{
    const RunTiming& timing = state.timing;
    if (timing.graphTimeCounter > 0.0 && !AtNextOutputTime(state))
        return;
    state.nextOutputTime += timing.graphStep;
    dialog.EnterLock();
    TakeAdditionalTimePoint(state, dialog.Services());
    dialog.LeaveLock();
    if (state.nextOutputTime > state.finalTime - 0.001 * timing.graphStep)
        state.nextOutputTime = state.finalTime;
}

void ChooseTimeStep(SimulatorState& state, RunDialog& dialog)
{
    RunTiming& timing = state.timing;
    double dt = kNoLimit;
    for (int k = 0; k < state.threads.threadCount; ++k)
        dt = std::min(dt, state.shares[k].stepLimit);
    if (dt >= kNoLimit)
        for (int k = 0; k < state.threads.threadCount; ++k)
            dt = std::min(dt, state.shares[k].stepLimitSecondary);

    HOSTSERVICES& services = dialog.Services();
    dialog.EnterLock();
    if (services.extraTimesChanged)
        TakeAdditionalTimePoint(state, services);
    dialog.LeaveLock();

    const int clip = AtNextOutputTime(state) ? 0 : 1;
    double candidate = timing.graphTimeCounter;
    CompensatedPair candidateEnd;
    TryAdvanceTime(&candidate, &candidateEnd, clip, state.processTime, state.nextOutputTime);

    dt = std::min(dt, state.system.dtMax);
    timing.lastStep = dt;
    CompensatedPair end;
    TryAdvanceTime(&dt, &end, clip, state.processTime, state.nextOutputTime);
    double graphStep;
    if (timing.minRCounter > 0.0 && timing.minRCounter * dt > candidate) {
        dt = candidate / timing.minRCounter;
        TryAdvanceTime(&dt, &end, clip, state.processTime, state.nextOutputTime);
        graphStep = candidate;
    } else {
        graphStep = std::min(candidate, dt * timing.maxRCounter);
    }

    dialog.EnterLock();
    CompensatedPair next = state.processTime;
    CompensatedAdd(graphStep, &next);
    services.tNext = next.sum;
    services.tNextInc = next.compensation;
    services.tCurrent = end.sum;
    services.tCurrentInc = end.compensation;
    state.processTime = {services.tCurrent, services.tCurrentInc};
    dialog.LeaveLock();

    state.timeStep = dt;
    timing.minRCounter -= 1.0;
    timing.maxRCounter -= 1.0;
    timing.graphTimeCounter -= dt;
}

bool FinalTimeReached(const SimulatorState& state)
{
    const CompensatedPair& t = state.processTime;
    if (state.finalPointStored)
        return true;
    if (t.sum != state.finalTime)
        return t.sum > state.finalTime;
    return t.compensation > 0.0;
}

} // namespace drift
