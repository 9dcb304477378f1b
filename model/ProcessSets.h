#pragma once
// Reading the process and trap sets of a layer into the simulator state:
// which carriers, traps and states each process links, its rate parameters in
// SI units and the coefficients that follow. Processes that cannot work as
// entered raise a question (once per kind and pass); a reference to a carrier,
// trap, charge state or process that does not exist is a parameter error.
#include "model/LayerSets.h"
#include "model/RunDialog.h"
#include "model/SimulatorState.h"

namespace drift {

// Transformations, generation, recombination, bulk traps with their states,
// captures and releases, the SRH set-up, interface traps with their states,
// photogeneration and trap regions of layer `l` (after its carriers).
ReadOutcome ReadProcessAndTrapSets(SimulatorState& state, int l, const LayerSets& sets, RunDialog& dialog);

// Interface captures and releases of layer `l`, once every layer was read (a
// process may name a trap of a neighbouring layer).
ReadOutcome ReadInterfaceProcesses(SimulatorState& state, int l, const LayerSets& sets, RunDialog& dialog);

// Index of the state with `charge` in a trap's state list, or -1.
int FindStateWithCharge(const std::vector<int32_t>& charges, int64_t charge);

} // namespace drift
