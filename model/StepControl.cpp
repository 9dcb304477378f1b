/*
 * Controls how a run moves through time: how long the next step is, when a point is due, and when
 * the run or a sequence value ends. ChooseTimeStep takes the smallest limit, fits it to the next
 * output time, advances the process time and counts the step counters down. PointDue reads those
 * counters, and ResetStepCounters fills them again. In sequence mode the process time restarts
 * from 0 for each value, while the host's next time holds the sequence value itself. Times are
 * pairs of a sum and a compensation term, and both parts count when they are compared.
 */
#include "model/StepControl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/SourceRate.h"
#include "model/Stationarity.h"
#include "model/StepLimit.h"
#include "model/numerics/TimeAdvance.h"
#include "model/numerics/TimeDependence.h"
#include "platform/NumberText.h"
#include "platform/TextFormat.h"

namespace drift {

namespace {

bool AtNextOutputTime(const SimulatorState& state)
{
    // A sum that matches with a compensation left over lies just beside the output time and does
    // not count as reached.
    return state.processTime.sum == state.nextOutputTime && state.processTime.compensation == 0.0;
}

// Moves the position past every additional time point not above the
// process time, and takes the point there when it comes before the next
// output time (lock held).
void TakeAdditionalTimePoint(SimulatorState& state, HOSTSERVICES& services)
{
    RunTiming& timing = state.timing;
    // A null list or a negative count is treated as no additional points.
    const int count = services.extraTimes ? std::max(0, services.nExtraTimes) : 0;
    // The old position refers to the old list, so the search starts again from the front.
    if (services.extraTimesChanged)
        timing.extraTimePosition = 0;
    // Rounding lets a time that is off in its last bits count as reached: at 0.9999999999999999 a
    // listed point at 1 is passed and not taken a second time.
    const double now = Round14(state.processTime.sum);
    // The position only moves forward and stops at the first later entry, which relies on the list
    // being in ascending order.
    while (timing.extraTimePosition < count && services.extraTimes[timing.extraTimePosition] <= now)
        ++timing.extraTimePosition;
    if (timing.extraTimePosition < count &&
        services.extraTimes[timing.extraTimePosition] < Round14(state.nextOutputTime))
        state.nextOutputTime = services.extraTimes[timing.extraTimePosition];
    // Clearing the flag keeps the next call from going back to the front of the list.
    services.extraTimesChanged = 0;
}

// The limit of the external circuit with a source, resistor and capacitor:
// the capacitor's charge may change by at most maxChange of itself.
double ExternalCircuitLimit(const SimulatorState& state)
{
    const SystemParameters& sys = state.system;
    const StackValues& stack = state.grid.stack;
    const double rate = SourcePotentialRate(state);
    if (sys.electrodeConfiguration != 2 || !(sys.R > 0.0) || !(sys.C > 0.0) || rate == 0.0)
        return kNoStepLimit;
    const int last = state.recordCount - 1;
    // The electrode potentials are the outermost nodes of the stack; without layers or potentials
    // they count as 0.
    const double right =
        last >= 1 && !state.grid.layers[last].potential.empty() ? state.grid.layers[last].potential.back() : 0.0;
    const double left =
        last >= 1 && !state.grid.layers[1].potential.empty() ? state.grid.layers[1].potential.front() : 0.0;
    const double difference = sys.sourceSide != 0 ? right - stack.sourcePotential : stack.sourcePotential - left;
    const double Q = difference * sys.C / phys::ElementaryCharge;
    const double L = stack.length;
    const double threshold = sys.C * L / phys::VacuumPermittivity * (L * sys.f * stack.largestChargeDensity);
    // Without this threshold a charge near zero would force steps near zero. The negated
    // comparison also returns no limit for a NaN.
    if (!(std::abs(Q) > threshold))
        return kNoStepLimit;
    return std::abs(Q / (sys.C * rate)) * sys.maxChange;
}

// The step of the threads' limits and the external circuit; the fall-back
// limits only when nothing else limited it.
double StepFromLimits(const SimulatorState& state)
{
    double primary = kNoStepLimit, secondary = kNoStepLimit;
    // All threads advance by the same step, so the tightest limit of any share decides.
    for (int k = 0; k < state.threads.threadCount; ++k) {
        primary = std::min(primary, state.shares[k].stepLimit);
        secondary = std::min(secondary, state.shares[k].stepLimitSecondary);
    }
    primary = std::min(primary, ExternalCircuitLimit(state));
    return primary < kNoStepLimit ? primary : secondary;
}

// A light pulse inside the step ends the step exactly at the pulse.
void CutAtLightPulse(const SimulatorState& state, double& dt, CompensatedPair& end)
{
    const SystemParameters& sys = state.system;
    if (state.timing.sequenceMode || sys.photonTimeType != kPhotonFluxPulseTrain || sys.photonTimeParams.size() < 2 ||
        !(sys.photonTimeParams[1] > 0.0))
        return;
    const double pulse = sys.photonTimeParams[0];
    // With equal sums, a positive compensation means the end lies just past the pulse.
    if (!(pulse < end.sum || (pulse == end.sum && end.compensation > 0.0)))
        return;
    // The step is worked out again from the start time, compensation included, so that it agrees
    // with the new end: from 2 to 5 with a pulse at 4, the step becomes 2.
    CompensatedPair step{pulse, 0.0};
    CompensatedAdd(-state.processTime.sum, &step);
    CompensatedAdd(-state.processTime.compensation, &step);
    dt = step.sum + step.compensation;
    end = {pulse, 0.0};
}

} // namespace

bool AtProcessStart(const SimulatorState& state)
{
    return state.processTime.sum == 0.0 && state.processTime.compensation == 0.0;
}

double Round14(double t)
{
    if (!std::isfinite(t))
        return t;
    std::string text = platform::formatText("%21.14g", {t});
    // The width of 21 pads the number with spaces on the left, which are removed before parsing.
    // If the text cannot be read back, the time is returned unrounded.
    const size_t first = text.find_first_not_of(' ');
    double value = t;
    return first != std::string::npos && platform::parseDouble(std::string_view(text).substr(first), value) > 0 ? value
                                                                                                                : t;
}

bool PointDue(SimulatorState& state)
{
    const RunTiming& timing = state.timing;
    // In a sequence, time 0 is only the start of the approach to the steady state, so no point is
    // due there.
    if (timing.sequenceMode && AtProcessStart(state))
        return false;
    // A point is due as soon as one of three things happens: the largest number of steps is used
    // up, the graph step is used up, or the output time is hit exactly.
    if (timing.maxRCounter > 0.0 && timing.graphTimeCounter > 0.0 && !AtNextOutputTime(state)) {
        // These requests start the count afresh, yet no point becomes due by it.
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
    // A sequence has no graph steps to add; once its output time is reached, the final time is the
    // only target left.
    if (timing.sequenceMode) {
        if (AtNextOutputTime(state))
            state.nextOutputTime = state.finalTime;
        return;
    }
    if (timing.graphTimeCounter > 0.0 && !AtNextOutputTime(state))
        return;
    state.nextOutputTime += timing.graphStep;
    dialog.EnterLock();
    TakeAdditionalTimePoint(state, dialog.Services());
    dialog.LeaveLock();
    // Catches both an overshoot and a tiny last remainder: with a graph step of 1 and a final time
    // of 10, both 10.4 and 9.9995 become 10.
    if (state.nextOutputTime > state.finalTime - 0.001 * timing.graphStep)
        state.nextOutputTime = state.finalTime;
}

void ChooseTimeStep(SimulatorState& state, RunDialog& dialog)
{
    RunTiming& timing = state.timing;
    double dt = StepFromLimits(state);

    HOSTSERVICES& services = dialog.Services();
    if (!timing.sequenceMode) {
        dialog.EnterLock();
        // Picks up a list that the host changed between two output times, without waiting for the
        // next one.
        if (services.extraTimesChanged)
            TakeAdditionalTimePoint(state, services);
        dialog.LeaveLock();
    }

    // Standing on the output time leaves no room before it, so the step must not be cut there.
    const int clip = AtNextOutputTime(state) ? 0 : 1;
    double candidate = timing.graphTimeCounter;
    CompensatedPair candidateEnd;
    TryAdvanceTime(&candidate, &candidateEnd, clip, state.processTime, state.nextOutputTime);
    // Output times that add up the graph step drift by rounding; a graph
    // step that ends that little below the final time goes on to it, so
    // the last time is stored once, exactly.
    if (!timing.sequenceMode && clip && state.nextOutputTime == state.finalTime && candidateEnd.sum < state.finalTime &&
        candidateEnd.sum > state.finalTime - 0.001 * timing.graphStep) {
        // An unlimited step cut at the output time covers exactly what is left.
        candidate = kNoStepLimit;
        TryAdvanceTime(&candidate, &candidateEnd, clip, state.processTime, state.nextOutputTime);
    }

    dt = std::min(dt, state.system.dtMax);
    // Recorded before the cut at the output time, so it shows what the limits allowed.
    timing.lastStep = dt;
    CompensatedPair end;
    TryAdvanceTime(&dt, &end, clip, state.processTime, state.nextOutputTime);
    double graphStep;
    // Makes room for the minimum number of steps: with 4 still to go, a step of 0.5 and 1 left in
    // the graph step, 2 exceeds 1 and the step becomes 0.25.
    if (timing.minRCounter > 0.0 && timing.minRCounter * dt > candidate) {
        dt = candidate / timing.minRCounter;
        TryAdvanceTime(&dt, &end, clip, state.processTime, state.nextOutputTime);
        graphStep = candidate;
    } else {
        // The next point is expected no later than the steps left allow: 20 steps of 0.01 give 0.2
        // even if the graph step has 1 left.
        graphStep = std::min(candidate, dt * timing.maxRCounter);
    }

    CutAtLightPulse(state, dt, end);

    dialog.EnterLock();
    if (!timing.sequenceMode) {
        // Must be read before the process time is advanced below, since the expected point is
        // counted from the start of the step.
        CompensatedPair next = state.processTime;
        CompensatedAdd(graphStep, &next);
        services.tNext = next.sum;
        services.tNextInc = next.compensation;
    }
    services.tCurrent = end.sum;
    services.tCurrentInc = end.compensation;
    state.processTime = {services.tCurrent, services.tCurrentInc};
    dialog.LeaveLock();

    state.timeStep = dt;
    timing.minRCounter -= 1.0;
    timing.maxRCounter -= 1.0;
    // Uses the step after all cuts, so the counter follows the time really covered.
    timing.graphTimeCounter -= dt;
}

bool FinalTimeReached(const SimulatorState& state)
{
    const CompensatedPair& t = state.processTime;
    // Tested first because it also ends a sequence, for which the time comparison below does not
    // apply.
    if (state.finalPointStored)
        return true;
    if (state.timing.sequenceMode)
        return false;
    if (t.sum != state.finalTime)
        return t.sum > state.finalTime;
    // Standing exactly on the final time is not yet past it; only a positive remainder is.
    return t.compensation > 0.0;
}

bool SequenceMovesOn(const SimulatorState& state, const HOSTSERVICES& services)
{
    // A value is finished when the test finds it stationary, or when the time stands exactly on
    // the maximum, which MoveSequenceOn sets as the output time.
    return state.timing.sequenceMode &&
        ((StationarityTestOn(state) && state.timing.stationary) ||
         (services.tCurrent == state.system.maxTime && services.tCurrentInc == 0.0));
}

void MoveSequenceOn(SimulatorState& state, HOSTSERVICES& services)
{
    RunTiming& timing = state.timing;
    services.tCurrent = services.tCurrentInc = 0.0;
    state.processTime = {};
    timing.recomputeLast = false;
    // Here the host's next time is the current sequence value, and the interval leads to the
    // following one.
    CompensatedPair t{services.tNext, services.tNextInc};
    CompensatedAdd(state.system.interval, &t);
    const int count = services.extraTimes ? std::max(0, services.nExtraTimes) : 0;
    if (services.extraTimesChanged)
        timing.extraTimePosition = 0;
    const double now = Round14(services.tNext);
    while (timing.extraTimePosition < count && services.extraTimes[timing.extraTimePosition] <= now)
        ++timing.extraTimePosition;
    if (timing.extraTimePosition < count && services.extraTimes[timing.extraTimePosition] < Round14(t.sum))
        t = {services.extraTimes[timing.extraTimePosition], 0.0};
    services.extraTimesChanged = 0;
    const double interval = state.system.interval;
    // Only a value slightly below the end is moved onto it. A larger one stays as it is, because
    // SequenceEnded recognizes the end by it.
    if (t.sum != services.tFinal && t.sum < services.tFinal && t.sum > services.tFinal - 0.001 * interval)
        t = {services.tFinal, 0.0};
    services.tNext = t.sum;
    services.tNextInc = t.compensation;
    state.nextOutputTime = state.system.maxTime;
    ResetStepCounters(state);
}

bool SequenceEnded(const SimulatorState& state, const HOSTSERVICES& services)
{
    // The final value itself still belongs to the sequence: with a final value of 10, 10 is
    // computed and 11 ends it.
    return state.timing.sequenceMode &&
        (services.tNext > services.tFinal || (services.tNext == services.tFinal && services.tNextInc > 0.0));
}

} // namespace drift
