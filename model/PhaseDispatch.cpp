#include "model/PhaseDispatch.h"

#include "model/BoundaryCurrents.h"
#include "model/ExternalCircuit.h"
#include "model/FieldSolver.h"
#include "model/InterfaceTrapKinetics.h"
#include "model/PhaseProtocol.h"
#include "model/PhysicsPhases.h"
#include "model/ReactionRates.h"
#include "model/SourceRate.h"
#include "model/StepLimit.h"

namespace drift {

// The phase bodies live in files of their own: SpaceCharge (0),
// NodeTransport (6), ReactionRates (1, 2), StepLimit (3, 4), ExplicitUpdate
// (5), ConcentrationSmoothing (7, 8, 10) and NegativeConcentrations (9).

void RunPhaseShare(SimulatorState& state, const WorkPartition& partition, int phaseNumber, int thread)
{
    const PhaseShare share{thread, state.threads.threadCount, &partition};
    switch (phaseNumber) {
    case phase::TransportQuantities: ComputeTransportQuantities(state, share); break;
    case phase::CurrentSmoothing: SmoothCurrentDensities(state, share); break;
    case phase::LocalRates:
        // Phase 2 at a node reads the rates phase 1 wrote at that node and
        // the currents of phase 6, and nothing the main thread computes in
        // between: the thread goes on with its nodes without a hand-over.
        ComputeLocalRates(state, share);
        AddCurrentDivergence(state, share);
        break;
    case phase::ChargeRateScale:
        FindFastestChargeChange(state, share);
        if (StepLimitFollowsChargeRates(state))
            FindStepLimit(state, share);
        break;
    case phase::StepLimit: FindStepLimit(state, share); break;
    case phase::ExplicitUpdate: UpdateConcentrationsExplicitly(state, share); break;
    case phase::ConcentrationSmoothing: SmoothConcentrations(state, share); break;
    case phase::EdgeCorrection: CorrectProfileEdges(state, share); break;
    case phase::NegativeRemoval: RemoveNegativeConcentrations(state, share); break;
    default:
        AddPhotogenerationAndSpaceCharge(state, share);
        IntegrateFieldShare(state, share);
        break;
    }
}

void RunTransportPhases(SimulatorState& state, PhaseProtocol& protocol)
{
    // The concentrations belong to the process time reached by the last step.
    const double t = InputTime(state);
    UpdatePhotonFluxes(state, t);
    UpdateSourcePotential(state, t);
    ApplyFixedEdgeConcentrations(state);
    SumInterfaceCharges(state);
    StartFieldIntegration(state);
    protocol.RunPhase(phase::SpaceCharge);
    FinishFieldAndPotential(state);
    protocol.RunPhase(phase::TransportQuantities);
    ComputeEdgeTransport(state);
    if (state.smoothCurrentsThisStep) {
        protocol.RunPhase(phase::CurrentSmoothing);
        MergeSmoothedCurrents(state);
    }
    ComputeExternalCircuit(state);
    protocol.RunPhase(phase::LocalRates); // and phase 2
    // Phase 1 writes every node's rates, the edge nodes included, so the
    // interface traps add theirs once it is over.
    ComputeInterfaceTrapRates(state);
    ComputeEdgeContinuity(state);
    FindInterfaceChargeRates(state);
    protocol.RunPhase(phase::ChargeRateScale);
}

} // namespace drift
