#include "model/StepControl.h"

#include <algorithm>

#include "model/numerics/TimeAdvance.h"

namespace drift {

void ChooseTimeStep(SimulatorState& state)
{
    double dt = state.system.dtMax;
    for (int k = 0; k < state.threads.threadCount; ++k)
        dt = std::min(dt, state.shares[k].stepLimit);
    CompensatedPair newTime;
    state.pointDue = TryAdvanceTime(&dt, &newTime, 1, state.processTime, state.nextOutputTime) != 0;
    state.timeStep = dt;
    state.processTime = newTime;
}

bool FinalTimeReached(const SimulatorState& state)
{
    const CompensatedPair& t = state.processTime;
    if (state.finalPointStored)
        return true;
    if (t.sum != state.finalTime)
        return t.sum > state.finalTime;
    return t.compensation > 0.0;
}

} // namespace drift
