#pragma once
// Where the values of a layer's parameter sets sit among its output
// functions, shared by the point output and by the continuation that reads
// the last stored point back.
#include "model/SimulatorState.h"

namespace drift {

// The f(x,t) index of the first bulk-trap charge-state profile (group 7).
int FirstTrapStateProfile(const LayerData& layer);

// Calls f(trap, state, edge) for every f(t) value of the interface-trap
// charge states (group 11), in output order: two values (left and right
// edge) for a trap on both sides of its boundary, one for a one-sided trap.
template <typename F> void ForEachInterfaceStateValue(const LayerData& layer, F&& f)
{
    for (size_t k = 0; k < layer.istateTrap.size(); ++k) {
        const int i = layer.istateTrap[k];
        const int s = layer.istateIndex[k];
        if (i < 0 || i >= layer.InterfaceTrapCount())
            continue;
        const int32_t placement = layer.itrapPlacement[i];
        if (placement == 0 || placement == -1)
            f(i, s, 0);
        if (placement == 0 || placement == 1)
            f(i, s, 1);
    }
}

// The f(t) index of the first interface-state value: they come right
// before the photogeneration averages, which end the layer's values.
int FirstInterfaceStateValue(const LayerData& layer, int ftCount);

} // namespace drift
