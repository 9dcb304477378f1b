#include "model/Simulation.h"

#include "model/RunDialog.h"
#include "model/SimulationRun.h"
#include "model/SimulatorState.h"
#include "platform/SystemInfo.h"

namespace drift {

int32_t RunSimulation(MODELRECORD& model)
{
    SimulatorState& state = TheSimulatorState();
    state.model = &model;
    RunDialog dialog(model.services);
    while (RunPass(state, dialog, platform::processorCount()) == PassEnd::Restart) { }
    return 0;
}

} // namespace drift
