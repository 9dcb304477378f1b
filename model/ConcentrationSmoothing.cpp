// Phases 7, 8 and 10: spatial smoothing of concentration and current profiles.
#include "model/PhysicsPhases.h"

namespace drift {

void SmoothCurrentDensities(SimulatorState&, const PhaseShare&) {}
void SmoothConcentrations(SimulatorState&, const PhaseShare&) {}
void CorrectProfileEdges(SimulatorState&, const PhaseShare&) {}

} // namespace drift
