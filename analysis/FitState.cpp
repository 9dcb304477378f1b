#include "analysis/FitState.h"

#include <algorithm>

#include "core/FittingState.h"
#include "core/ModelHost.h"

namespace analysis {

bool VariesModelParameters(const FitState& state)
{
    return std::any_of(state.modelParms.begin(), state.modelParms.end(),
                       [](const FitModelParameter& p) { return p.record.varied != 0; });
}

void ForgetModelParameters(FitState& state)
{
    ResetFitting(state, true, false);
    state.modelParms.clear();
}

void RemoveModelFunctions(FitState& state)
{
    // Every model dataset goes, so a time-range link to one ends cleared
    // whatever the kind of the graphs: each may be taken as a time graph.
    const TimeGraphTest anyGraph = [](int) { return true; };
    for (int k = static_cast<int>(state.functions.size()) - 1; k >= 0; --k) {
        if (!state.functions[k].isFormula()) {
            RemoveFitFunction(state, k, anyGraph);
            continue;
        }
        for (int a = static_cast<int>(state.functions[k].datasets.size()) - 1; a >= 0; --a)
            if (state.functions[k].datasets[a].dataset >= 0)
                RemoveFitDataset(state, k, a, anyGraph);
    }
}

void ConnectFittingToModel(ModelHost& host, FittingState& fitting)
{
    host.hooks().forgetFittedModelParameters = [&fitting] { ForgetModelParameters(fitting.state()); };
    host.hooks().modelFunctionsCleared = [&fitting] { RemoveModelFunctions(fitting.state()); };
}

} // namespace analysis
