#pragma once
#include <cstdint>

#include "interface/PluginInterface.h"

namespace drift {

// The simulation run on the host's simulation thread; returns the thread's
// exit code.
int32_t RunSimulation(MODELRECORD& model);

} // namespace drift
