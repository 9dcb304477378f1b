/*
 * Builds a small simulator state directly from numbers and steps it on a single thread share, so
 * that tests can examine the physics without a host. Layers are added first, then their carriers,
 * traps and reactions by index, and Finish allocates the node arrays before the first Step. Amount
 * and TrapAmount then integrate the resulting profiles over a layer.
 */
#include "model/testing/PhysicsStack.h"

#include "model/BoundaryCurrents.h"
#include "model/ExternalCircuit.h"
#include "model/FieldSolver.h"
#include "model/InterfaceTrapKinetics.h"
#include "model/PhaseDispatch.h"
#include "model/PhysicsPhases.h"
#include "model/ReactionRates.h"
#include "model/SpatialGrid.h"
#include "model/StepLimit.h"

namespace drift::test {

PhysicsStack::PhysicsStack()
    : m_state(std::make_unique<SimulatorState>())
{
    SimulatorState& s = *m_state;
    // Index 0 is reserved, so the first layer gets index 1 and every loop over layers starts
    // there.
    s.recordCount = 1;
    s.system.T = 300.0;
    s.system.kT = s.system.T * phys::Boltzmann;
    s.system.kTeV = s.system.T * phys::BoltzmannEv;
    s.system.maxChange = 0.01;
    s.system.electrodeConfiguration = 2;
}

// Each layer starts where the stack ends so far, so layers must be added from left to right. The
// returned index is the one the other Add functions expect.
int PhysicsStack::AddLayer(double d, double epsR, int n, double R)
{
    SimulatorState& s = *m_state;
    const int L = s.recordCount++;
    LayerData& data = s.layers[L];
    data.layerThickness = d;
    data.inverseEpsilon = 1.0 / (phys::VacuumPermittivity * epsR);
    data.nodeCount = n;
    LayerArrays& a = s.grid.layers[L];
    a.nodeCount = n;
    const double xl = s.grid.stack.leftEdge + s.grid.stack.length;
    BuildLayerGrid(a, xl, d, n, R, 0, R != 1.0 ? 1 : 0);
    a.x[n - 1] = xl + d; // the grid of the stack ends each layer at its right edge
    s.grid.stack.length += d;
    return L;
}

// Carrier properties lie in parallel arrays with one entry per carrier. Each call must extend all
// of them, or the index returned here would address different carriers in different arrays; a new
// per-carrier array has to be extended here too.
int PhysicsStack::AddCarrier(int L, int z, double mobility, double diffusion)
{
    LayerData& d = m_state->layers[L];
    d.carrierCharge.push_back(z);
    // A neutral carrier counts as positive here, so the sign is never 0.
    d.carrierSign.push_back(z < 0 ? -1 : 1);
    d.mobilityModel.push_back(0);
    d.mobility.push_back(mobility);
    d.mobilityParamA.push_back(0.0);
    d.mobilityParamB.push_back(0.0);
    d.diffusionModel.push_back(0);
    d.diffusionCoefficient.push_back(diffusion);
    for (auto* v : {&d.injectionRatioModelA, &d.injectionCurrentModelA, &d.injectionRatioModelB,
                    &d.injectionCurrentModelB, &d.edgeTransmissionA, &d.edgeTransmissionB, &d.edgeFlagA, &d.edgeFlagB})
        v->push_back(0);
    for (auto* v : {&d.edgeRefA, &d.edgeRefB})
        v->push_back(-1);
    for (auto* v : {&d.injectionRatioA, &d.injectionCurrentA, &d.electrodeConcentrationA, &d.electrodeMassA,
                    &d.electrodeFactorA, &d.injectionRatioB, &d.injectionCurrentB, &d.electrodeConcentrationB,
                    &d.electrodeMassB, &d.electrodeFactorB, &d.carrierEa, &d.carrierA, &d.carrierEb, &d.carrierB})
        v->push_back(0.0);
    d.carrierMass.push_back(phys::ElectronMass);
    d.edgeConcentrationA.push_back(-1.0);
    d.edgeConcentrationB.push_back(-1.0);
    return d.CarrierCount() - 1;
}

void PhysicsStack::AddTransformation(int L, int from, int to, double k)
{
    LayerData& d = m_state->layers[L];
    d.transformCarriers[0].push_back(from);
    d.transformCarriers[1].push_back(to);
    d.transformModel.push_back(0);
    d.transformRate.push_back(k);
}

void PhysicsStack::AddRecombination(int L, int a, int b, double k)
{
    LayerData& d = m_state->layers[L];
    d.recombinationCarriers[0].push_back(a);
    d.recombinationCarriers[1].push_back(b);
    d.recombinationModel.push_back(2);
    d.recombinationCoefficient.push_back(k);
    d.recombinationCrossSection.push_back(0.0);
    d.recombinationVelocity.push_back(0.0);
    d.recombinationCapture.push_back(-1);
    d.recombinationTrapCharge.push_back(0);
}

int PhysicsStack::AddTrap(int L, const std::vector<int>& stateCharges, double N)
{
    LayerData& d = m_state->layers[L];
    d.trapStateCharges.emplace_back(stateCharges.begin(), stateCharges.end());
    d.trapStateCount.push_back(static_cast<int32_t>(stateCharges.size()));
    d.trapDensityModel.push_back(0);
    d.trapDensity.push_back(N);
    d.trapInSpaceCharge.push_back(1);
    // Stays 0 until AddCapture gives this trap a capture process.
    d.trapKinetics.push_back(0);
    d.trapSrhIndex.push_back(-1);
    return d.TrapCount() - 1;
}

// The trap must already exist, because its kinetics entry is set by index at the end.
void PhysicsStack::AddCapture(int L, int c, int t, int from, int to, double k)
{
    LayerData& d = m_state->layers[L];
    d.captureTrap.push_back(t);
    d.captureCarrier.push_back(c);
    d.captureModel.push_back(0);
    d.captureCrossSection.push_back(0.0);
    d.captureCoefficientGiven.push_back(k);
    d.captureCoefficient.push_back(k);
    d.captureStates[0].push_back(from);
    d.captureStates[1].push_back(to);
    d.trapKinetics[t] = 1;
}

int PhysicsStack::AddInterfaceTrapExchange(int L, int placement, int c, double capture, double release)
{
    LayerData& d = m_state->layers[L];
    // Taken before anything is appended, so it is the index of the trap about to be added. Capture
    // moves that trap from state 0 to state 1, and release moves it back.
    const int trap = d.InterfaceTrapCount();
    d.itrapPlacement.push_back(placement);
    d.itrapStateCharges.push_back({0, -1});
    d.icaptureTrap.push_back(trap);
    d.icaptureCarrier.push_back(c);
    d.icaptureLayer.push_back(L);
    d.icaptureStates[0].push_back(0);
    d.icaptureStates[1].push_back(1);
    d.icaptureCoefficient.push_back(capture);
    d.ireleaseTrap.push_back(trap);
    d.ireleaseCarrier.push_back(c);
    d.ireleaseLayer.push_back(L);
    d.ireleaseStates[0].push_back(1);
    d.ireleaseStates[1].push_back(0);
    d.ireleaseCoefficient.push_back(release);
    return trap;
}

void PhysicsStack::AddPhotogeneration(int L, int a, int b, double yield)
{
    LayerData& d = m_state->layers[L];
    d.photoCarriers[0].push_back(a);
    d.photoCarriers[1].push_back(b);
    d.photoYieldModel.push_back(0);
    d.photoYield.push_back(yield);
    d.photoComponentYields.emplace_back();
}

void PhysicsStack::SetAbsorption(const std::vector<double>& alpha)
{
    // Uses a single light component of weight 1. Entry 0 of alpha belongs to layer 1, hence the
    // shift by one.
    SystemParameters& system = m_state->system;
    system.componentWeights = {1.0};
    system.absorption.assign(1, {});
    for (size_t L = 1; L <= alpha.size(); ++L)
        system.absorption[0][L] = alpha[L - 1];
}

// Call it once everything has been added, since the node arrays are sized from the layers,
// carriers and traps known at this point.
void PhysicsStack::Finish()
{
    SimulatorState& s = *m_state;
    // The two lists give layer and node for each work item, in stack order. Layers of 3 and 2
    // nodes produce layers 1, 1, 1, 2, 2 and nodes 0, 1, 2, 0, 1.
    s.nodeWorkLayer.clear();
    s.nodeWorkNode.clear();
    for (int L = 1; L <= s.LayerCount(); ++L) {
        AllocateLayerNodeArrays(s, L);
        for (int j = 0; j < s.grid.layers[L].nodeCount; ++j) {
            s.nodeWorkLayer.push_back(L);
            s.nodeWorkNode.push_back(j);
        }
    }
    for (int L = 1; L <= s.LayerCount(); ++L)
        for (int t = 0; t < s.layers[L].TrapCount(); ++t) {
            TrapArrays& trap = s.grid.layers[L].traps[t];
            // Every trap starts entirely in state 0 at uniform density. The allocation above must
            // come first, because the existing size of total is what gets filled.
            trap.total.assign(trap.total.size(), s.layers[L].trapDensity[t]);
            trap.states[0].N = trap.total;
        }
    m_partition.Build(s);
    // One share is prepared, matching the share 0 that Step runs.
    m_partition.Prepare(1);
}

// Advances the state by dt, or by the computed step limit if dt is not positive. The order
// matters: space charge feeds the field, the field feeds transport, and the rates must be complete
// before the explicit update applies them.
void PhysicsStack::Step(double dt)
{
    SimulatorState& s = *m_state;
    auto run = [&](int phaseNumber) { RunPhaseShare(s, m_partition, phaseNumber, 0); };
    // The light is evaluated at the time at which the step starts, as processTime is advanced only
    // at the very end.
    UpdatePhotonFluxes(s, s.processTime.sum);
    ApplyFixedEdgeConcentrations(s);
    SumInterfaceCharges(s);
    StartFieldIntegration(s);
    run(phase::SpaceCharge);
    FinishFieldAndPotential(s);
    run(phase::TransportQuantities);
    ComputeEdgeTransport(s);
    ComputeExternalCircuit(s);
    run(phase::LocalRates);
    ComputeInterfaceTrapRates(s);
    ComputeEdgeContinuity(s);
    FindInterfaceChargeRates(s);
    run(phase::ChargeRateScale);
    // When the limit follows the charge rates, the phase above has done the work and the separate
    // limit phase is skipped.
    if (!StepLimitFollowsChargeRates(s))
        run(phase::StepLimit);
    s.timeStep = dt > 0.0 ? dt : CombinedStepLimit(s);
    run(phase::ExplicitUpdate);
    s.negativeNodesCounted = true; // as in the time loop on a step without smoothing
    run(phase::NegativeRemoval);
    CompensatedAdd(s.timeStep, &s.processTime);
}

double PhysicsStack::Amount(int L, int c)
{
    return Integral(L, arrays(L).carriers[c].n);
}

double PhysicsStack::TrapAmount(int L, int t, int k)
{
    return Integral(L, arrays(L).traps[t].states[k].N);
}

// Trapezoid rule, with h[j] as the distance from node j - 1 to node j, so h[0] is not used. Values
// 1, 3, 5 with steps of 2 give 4 + 8 = 12; a layer with one node gives 0.
double PhysicsStack::Integral(int L, const NodeArray<double>& n)
{
    const LayerArrays& a = arrays(L);
    double sum = 0.0;
    for (int j = 1; j < a.nodeCount; ++j)
        sum += 0.5 * (n[j - 1] + n[j]) * a.h[j];
    return sum;
}

} // namespace drift::test
