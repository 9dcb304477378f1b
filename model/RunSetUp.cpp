#include "model/RunSetUp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "model/ModelStrings.h"
#include "platform/TextFormat.h"

namespace drift {

namespace {
// Node counts beyond this would not fit the host's 32-bit sizes of a profile.
constexpr int32_t kLargestNodeCount = 1 << 24;
} // namespace

ReadOutcome SetUpGridAndInitialState(SimulatorState& state, RunDialog& dialog)
{
    const HOSTSERVICES& services = dialog.Services();
    for (int l = 1; l < state.recordCount; ++l) {
        LayerData& layer = state.layers[l];
        layer.nodeCount = std::clamp<int32_t>(layer.initialNodeCount, 2, kLargestNodeCount);
    }
    state.processTime = {services.tCurrent, services.tCurrentInc};
    state.finalTime = services.tFinal;
    state.nextOutputTime = state.finalTime;
    state.stepCount = 0;
    state.pointDue = false;
    state.finalPointStored = false;
    return ReadOutcome::Continue;
}

void BuildNodeWorkList(SimulatorState& state)
{
    state.nodeWorkLayer.clear();
    state.nodeWorkNode.clear();
    state.maxNodes = 0;
    for (int l = 1; l < state.recordCount; ++l) {
        const int32_t nodes = state.layers[l].nodeCount;
        state.maxNodes = std::max(state.maxNodes, static_cast<int>(nodes));
        for (int32_t i = 0; i < nodes; ++i) {
            state.nodeWorkLayer.push_back(l);
            state.nodeWorkNode.push_back(i);
        }
    }
}

void PublishInitialStatus(SimulatorState& state)
{
    HOSTSERVICES& services = state.model->services;
    const double seconds = std::isfinite(services.computeTime) ? std::max(0.0, services.computeTime) : 0.0;
    const long long total = static_cast<long long>(std::min(seconds, 1e15));
    std::string text = platform::formatText("[%d : %02d : %02d] ",
                                            {total / 3600, (total / 60) % 60, total % 60});
    if (services.fitIteration < 0) {
        text += LoadModelString(&services, 316);
    } else {
        text += platform::formatText(LoadModelString(&services, 315), {services.fitIteration});
        if (services.fitRunCount < 2)
            text += platform::formatText(" (%d)", {services.fitRunIndex});
        else
            text += platform::formatText(" (%d/%d)", {services.fitRunIndex, services.fitRunCount});
    }
    const size_t length = std::min(text.size(), sizeof state.statusText - 1);
    std::memcpy(state.statusText, text.data(), length);
    state.statusText[length] = '\0';
    services.statusText = state.statusText;
}

} // namespace drift
