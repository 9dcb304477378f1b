/*
 * Turns a phase number into the routine for one share of that phase, and sends the first phases of
 * a time step through the protocol in their fixed order. RunPhase returns only when the shares are
 * finished, so a phase can build on what the one before it wrote.
 */
#include "model/PhysicsPhases.h"

#include <limits>

#include "model/PhaseProtocol.h"

namespace drift {

// The physics routines are not built yet: each phase is a named place that
// computes nothing, and the step limit is left open so the step control alone
// sets the time step.

void AddPhotogenerationAndSpaceCharge(SimulatorState&, const PhaseShare&) {}
void ComputeTransportQuantities(SimulatorState&, const PhaseShare&) {}
void SmoothCurrentDensities(SimulatorState&, const PhaseShare&) {}
void ComputeLocalRates(SimulatorState&, const PhaseShare&) {}
void AddCurrentDivergence(SimulatorState&, const PhaseShare&) {}
void FindFastestChargeChange(SimulatorState&, const PhaseShare&) {}

void FindStepLimit(SimulatorState& state, const PhaseShare& share)
{
    // Each share writes its own entry, so no lock is needed; infinity loses against any finite
    // limit in a minimum.
    state.shares[share.thread].stepLimit = std::numeric_limits<double>::infinity();
}

void UpdateConcentrationsExplicitly(SimulatorState&, const PhaseShare&) {}
void SmoothConcentrations(SimulatorState&, const PhaseShare&) {}
void CorrectProfileEdges(SimulatorState&, const PhaseShare&) {}
void RemoveNegativeConcentrations(SimulatorState&, const PhaseShare&) {}

// `thread` names the share, not the thread that runs it: the main thread calls this with a
// worker's number when it takes over that worker's share.
void RunPhaseShare(SimulatorState& state, const WorkPartition& partition, int phaseNumber, int thread)
{
    const PhaseShare share{thread, state.threads.threadCount, &partition};
    switch (phaseNumber) {
    case phase::TransportQuantities: ComputeTransportQuantities(state, share); break;
    case phase::CurrentSmoothing: SmoothCurrentDensities(state, share); break;
    case phase::LocalRates: ComputeLocalRates(state, share); break;
    case phase::CurrentDivergence: AddCurrentDivergence(state, share); break;
    case phase::ChargeRateScale: FindFastestChargeChange(state, share); break;
    case phase::StepLimit: FindStepLimit(state, share); break;
    case phase::ExplicitUpdate: UpdateConcentrationsExplicitly(state, share); break;
    case phase::ConcentrationSmoothing: SmoothConcentrations(state, share); break;
    case phase::EdgeCorrection: CorrectProfileEdges(state, share); break;
    case phase::NegativeRemoval: RemoveNegativeConcentrations(state, share); break;
    // Catches phase::SpaceCharge, which is 0, and also any number without a case.
    default: AddPhotogenerationAndSpaceCharge(state, share); break;
    }
}

// The order is not that of the phase numbers: 0 and 6 come first, 10 only in steps that smooth the
// currents, then 1, the divergence and 3.
void RunTransportPhases(SimulatorState& state, PhaseProtocol& protocol)
{
    protocol.RunPhase(phase::SpaceCharge);
    protocol.RunPhase(phase::TransportQuantities);
    if (state.smoothCurrentsThisStep)
        protocol.RunPhase(phase::CurrentSmoothing);
    protocol.RunPhase(phase::LocalRates);
    protocol.RunPhase(phase::CurrentDivergence);
    protocol.RunPhase(phase::ChargeRateScale);
}

void UpdateAfterExplicitStep(SimulatorState&) {}
void MergeSmoothedConcentrations(SimulatorState&, bool) {}

} // namespace drift
