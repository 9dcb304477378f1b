/*
 * Repeats passes over the one shared state until a pass ends other than by a restart, then turns
 * divergence or exhausted memory into the exit code.
 */
#include "model/Simulation.h"

#include <new>
#include <stdexcept>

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
    try {
        PassEnd end = PassEnd::Restart;
        while ((end = RunPass(state, dialog, platform::processorCount())) == PassEnd::Restart) { }
        return end == PassEnd::Diverged ? kFuncFailed : 0;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
        // a size beyond what any allocation can give
    }
    // Only the caught exceptions lead here; a diverged pass has already released its arrays inside
    // RunPass.
    ReleaseFailedPass(state, dialog);
    return kFuncOutOfMemory;
}

} // namespace drift
