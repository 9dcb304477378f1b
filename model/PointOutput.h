#pragma once
// One stored point handed to the host: the node arrays and profiles of every
// record (in micrometres and the cm-based units of the function names), the
// f(t) values, the time, the per-point flag and the computing time. Called
// with the data lock held.
#include "model/SimulatorState.h"

namespace drift {

void HandPointToHost(SimulatorState& state, double computeTime);

// The f(t) values of layer record l, written into state.records[l].ftValues
// (sized by the caller; values beyond its size are dropped).
void LayerTimeValues(SimulatorState& state, int l);

// After the first step that follows the first point of the run: that
// point's step and step-processing time when they are still 0.
void FillFirstPointStepValues(SimulatorState& state, double stepSeconds);

} // namespace drift
