/*
 * Constructs the state on the first call and reuses it afterwards.
 */
#include "model/SimulatorState.h"

namespace drift {

SimulatorState& TheSimulatorState()
{
    static SimulatorState state;
    return state;
}

} // namespace drift
