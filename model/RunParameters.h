#pragma once
// Reading the run parameters: record 0 with its spectral components, and of
// every layer its plain parameters and charge carriers, converted from the
// units the user enters into SI units. The process and trap sets follow in
// ProcessSets.h. Everything is read under the data lock (the caller's).
#include "model/LayerSets.h"
#include "model/RunDialog.h"
#include "model/SimulatorState.h"

namespace drift {

void ReadSystemRecord(SystemParameters& system, const ParameterView& plain);
void ReadSpectralComponents(SystemParameters& system, const LayerSets& record0, int recordCount);
void ReadLayerPlain(LayerData& layer, const ParameterView& plain);
// Appends the carriers of a layer; on a parameter error shows its message
// and ends the run.
ReadOutcome ReadCarriers(LayerData& layer, int layerNumber, const LayerSets& sets, const SystemParameters& system,
                         RunDialog& dialog);

// The whole reading of a pass: record 0, every layer (plain parameters,
// carriers, process and trap sets with their questions), the interface
// processes and the references between layers. The state's record count must
// be set. End: a message was shown or a question refused.
ReadOutcome ReadRunParameters(SimulatorState& state, RunDialog& dialog);

} // namespace drift
