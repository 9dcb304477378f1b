#pragma once
// Carrier sets added to layer 1 of a model context in host-allocated blocks,
// as the parameter editor would leave them (the default configuration has
// none): for tests and benchmarks that run DriftKernel through a host.
#include <algorithm>
#include <cstring>
#include <vector>

#include "interface/ParameterAccess.h"
#include "interface/PluginInterface.h"
#include "model/ParameterTables.h"
#include "model/testing/ParameterValueBytes.h"

namespace drifttesting {

constexpr int kProfilesPerCarrier = 6; // n, j, j_drift, j_diff, mu, gradient
constexpr int kLayerTimeFunctions = 8; // a layer's f(t) functions before its carriers' averages

inline char* HostText(HOSTSERVICES& services, const char* text)
{
    const size_t length = text ? std::strlen(text) : 0;
    char* block = services.pfnAllocText(static_cast<int32_t>(length + 1));
    std::memcpy(block, text ? text : "", length);
    block[length] = '\0';
    return block;
}

inline void* HostCopy(HOSTSERVICES& services, const PARMDESCRIPTOR& source)
{
    const size_t bytes = ParameterValueBytes(source);
    if (bytes == 0)
        return nullptr;
    char* block = services.pfnAllocData(static_cast<int32_t>(bytes));
    std::memcpy(block, source.value, bytes);
    return block;
}

// Carrier sets of layer 1 with charges `charges`, the uniform initial
// concentration n0 (per cm^3) and, when given, the mobility (cm^2/(V s)),
// with the profiles (as floats) and the layer averages they deliver.
inline void AddCarriers(MODELRECORD& model, const std::vector<int>& charges, double n0, double mobility = 0.0)
{
    HOSTSERVICES& services = model.services;
    LAYERRECORD& layer = model.records[1];
    const int fixed = layer.fixedEnd[layer.nGroups];
    const int per = layer.paramsPerSet[drift::group::Carrier];
    const PARMDESCRIPTOR* tmpl = layer.setTemplates[drift::group::Carrier];
    for (size_t s = 0; s < charges.size(); ++s) {
        PARMDESCRIPTOR* set = &layer.params[fixed + s * per];
        for (int j = 0; j < per; ++j) {
            set[j].type = tmpl[j].type;
            set[j].value = HostCopy(services, tmpl[j]);
            set[j].name = HostText(services, tmpl[j].name);
            set[j].description = tmpl[j].description;
        }
        drift::SetNumberValue(set[2], charges[s]);
        if (mobility > 0.0)
            drift::SetNumberValue(set[4], mobility);
        drift::SetNumberValue(set[95], n0);
    }
    layer.setCount[drift::group::Carrier] = static_cast<int16_t>(charges.size());
    layer.nParams = static_cast<int16_t>(fixed + charges.size() * per);
    const int profiles = 1 + kProfilesPerCarrier * static_cast<int>(charges.size());
    for (int k = layer.nFx; k < profiles; ++k)
        layer.fxNames[k] = HostText(services, "profile");
    layer.nFx = layer.nFxFloat = static_cast<int16_t>(profiles);
    // The layer's own f(t) functions, then each carrier's six averages.
    const int averages = kLayerTimeFunctions + kProfilesPerCarrier * static_cast<int>(charges.size());
    for (int j = layer.nFt; j < averages; ++j)
        layer.ftNames[j] = HostText(services, "average");
    layer.nFt = static_cast<int16_t>(std::max<int>(layer.nFt, averages));
    for (int k = 0; k < profiles; ++k) {
        layer.fxFloatList[k] = static_cast<int16_t>(k);
        layer.fxDoublePrecision[k] = 0;
    }
}

// Electrons and holes in 1 V between blocking electrodes.
inline void DriftingPair(MODELRECORD& model)
{
    AddCarriers(model, {1, -1}, 1e14);
    drift::SetNumberValue(model.records[0].params[21], 1.0); // U1
    drift::SetNumberValue(model.records[0].params[24], 1.0); // U2, the source
    drift::SetNumberValue(model.records[0].params[0], 0.01); // maxChange
}

// Holes (1e14 per cm^3, mobility 1 cm^2/(V s)) and electrons (5e13, 0.3)
// between blocking electrodes with `voltage` across the layer.
inline void HolesAndElectrons(MODELRECORD& model, double voltage)
{
    AddCarriers(model, {1, -1}, 1e14, 1.0);
    LAYERRECORD& layer = model.records[1];
    PARMDESCRIPTOR* electrons =
        &layer.params[layer.fixedEnd[layer.nGroups] + layer.paramsPerSet[drift::group::Carrier]];
    drift::SetNumberValue(electrons[4], 0.3);
    drift::SetNumberValue(electrons[95], 5e13);
    drift::SetNumberValue(model.records[0].params[21], voltage); // U1
    drift::SetNumberValue(model.records[0].params[24], voltage); // U2, the source
}

} // namespace drifttesting
