/*
 * Derives where trap-state values start among a layer's outputs, counting profiles from the front
 * and f(t) values back from the end.
 */
#include "model/LayerOutputLayout.h"

namespace drift {

int FirstTrapStateProfile(const LayerData& layer)
{
    const size_t processes = layer.transformModel.size() + layer.generationModel.size() +
        layer.recombinationModel.size() + layer.captureTrap.size() + layer.releaseTrap.size();
    // Two carriers, one trap and three processes give 1 + 12 + 2 + 3 = 18.
    return static_cast<int>(1 + 6 * layer.CarrierCount() + 2 * layer.TrapCount() + processes);
}

int FirstInterfaceStateValue(const LayerData& layer, int ftCount)
{
    int values = 0;
    ForEachInterfaceStateValue(layer, [&values](int, int, int) { ++values; });
    return ftCount - static_cast<int>(layer.photoYieldModel.size()) - values;
}

} // namespace drift
