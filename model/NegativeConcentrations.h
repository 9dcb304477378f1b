#pragma once
// Removal of negative concentrations (phase 9): a node below -threshold is
// merged with a positive neighbour so that the amount of carriers over the
// two cells stays the same.
#include <functional>

#include "model/SimulatorState.h"

namespace drift {

constexpr int kMaxRepairPasses = 100;
constexpr int kPassesBetweenStopChecks = 10;

// One profile: n[0..count-1] with intervals h (h[j] between nodes j-1 and j),
// free nodes first..last. `stopRequested` is asked after every 10th pass that
// still changed something; when it answers true the repair ends at once.
// Returns true when the repair was ended by a request.
struct RepairProfile {
    double* n;
    const double* h;
    int count;
    int first;
    int last;
    double threshold;
};
bool RepairNegativeConcentrations(const RepairProfile& profile, const std::function<bool()>& stopRequested);

// Asked by a worker during the repair: takes the host's data lock, updates
// the computing time when the run has set a clock, and reads the stop and
// restart requests. Without a host (tests) nothing is requested.
bool HostRequestsStop(SimulatorState& state);

// False when phase 9 would leave every profile alone (phase 5 counted no node
// below -threshold and no smoothing changed a profile since): the time loop
// then spends no hand-over on it.
bool NegativeRemovalDue(const SimulatorState& state);

} // namespace drift
