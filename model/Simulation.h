#pragma once
#include <cstdint>

#include "core/PluginInterface.h"

namespace drift {

// The simulation run on the host's simulation thread; returns the thread's
// exit code.
int32_t RunSimulation(MODELRECORD& model);

} // namespace drift
