#include "model/Simulation.h"

namespace drift {

int32_t RunSimulation(MODELRECORD& /*model*/)
{
    // The run itself (reading the parameters, stepping, output) is not built yet.
    return 0;
}

} // namespace drift
