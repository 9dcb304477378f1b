#pragma once
// The physics of a time step, phase by phase. Each phase routine gets the
// simulator state and its thread's share: node phases take every
// threadCount-th entry of the node work list from `thread` on; profile phases
// take the units that the work partition gave the thread. A routine writes
// only the values of its own nodes or profiles and its own ThreadShare.
//
// The main-thread routines run between phases while every worker waits.
#include <cstdint>
#include <vector>

#include "model/SimulatorState.h"
#include "model/WorkPartition.h"

namespace drift {

// Phase numbers of a time step.
namespace phase {
constexpr int SpaceCharge = 0;
constexpr int LocalRates = 1;      // runs phase 2 (divergence of the currents) on after it
constexpr int ChargeRateScale = 3; // runs phase 4 on after it where StepLimitFollowsChargeRates
constexpr int StepLimit = 4;
constexpr int ExplicitUpdate = 5;
constexpr int TransportQuantities = 6;
constexpr int ConcentrationSmoothing = 7;
constexpr int EdgeCorrection = 8;
constexpr int NegativeRemoval = 9;
constexpr int CurrentSmoothing = 10;
} // namespace phase

struct PhaseShare {
    int thread = 0;
    int threadCount = 1;
    const WorkPartition* partition = nullptr;

    // Indices into partition->UnitsA() (phases 7, 8, 10) and UnitsB() (phase 9).
    const std::vector<int32_t>& ProfileItems() const { return partition->ItemsA(threadCount, thread); }
    const std::vector<int32_t>& CarrierItems() const { return partition->ItemsB(threadCount, thread); }
};

// Worker phases.
void AddPhotogenerationAndSpaceCharge(SimulatorState& state, const PhaseShare& share); // 0
void ComputeTransportQuantities(SimulatorState& state, const PhaseShare& share);       // 6
void SmoothCurrentDensities(SimulatorState& state, const PhaseShare& share);           // 10
void ComputeLocalRates(SimulatorState& state, const PhaseShare& share);                // 1
void AddCurrentDivergence(SimulatorState& state, const PhaseShare& share);             // 2
void FindFastestChargeChange(SimulatorState& state, const PhaseShare& share);          // 3
void FindStepLimit(SimulatorState& state, const PhaseShare& share);                    // 4
void UpdateConcentrationsExplicitly(SimulatorState& state, const PhaseShare& share);   // 5
void SmoothConcentrations(SimulatorState& state, const PhaseShare& share);             // 7
void CorrectProfileEdges(SimulatorState& state, const PhaseShare& share);              // 8
void RemoveNegativeConcentrations(SimulatorState& state, const PhaseShare& share);     // 9

// Main thread after phase 5: surface charges, interface traps, capacitor,
// largest charge density.
void UpdateAfterExplicitStep(SimulatorState& state);
// Main thread after phase 10: the two directions of every current profile
// combined into the carrier currents, and the conduction currents summed anew.
void MergeSmoothedCurrents(SimulatorState& state);
// Main thread after phase 7 (adaptive false) and phase 8 (adaptive true).
void MergeSmoothedConcentrations(SimulatorState& state, bool adaptive);

} // namespace drift
