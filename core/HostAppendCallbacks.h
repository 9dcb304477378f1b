#pragma once
// The host callbacks that fill the model data store: the time value, the f(t)
// values, the node counts and grids, the profiles, the point flags and the
// computing times of each output point. They run on the plug-in's threads
// inside its locked sections and take no lock themselves; none throws across
// the library boundary (a failure drops the value, marks memory as exhausted
// and asks the run to stop).
//
// The callbacks carry no pointer to their host (the time appends carry no
// argument at all), so they reach the store of the model host that installed
// them last; a record address that is no record of that store's context is
// ignored.
#include <cstdint>

#include "interface/PluginInterface.h"

class ModelDataStore;

extern "C" {
void HostAppendTimeValue(double t);
void HostAppendTimeFunctionValue(LAYERRECORD* record, int32_t j, double value);
void HostAppendNodeCount(LAYERRECORD* record, int32_t n);
void HostAppendGridSingle(LAYERRECORD* record, float* nodes);
void HostAppendGridDouble(LAYERRECORD* record, double* nodes);
void HostAppendLayerBlockPrimary(LAYERRECORD* record, int32_t k, float* profile);
void HostAppendLayerBlockSecondary(LAYERRECORD* record, int32_t k, double* profile);
void HostRegisterTimeBlock(int32_t flag);
void HostAppendTimeDouble(double seconds);
}

// Fills the nineteen callback slots of `services` and makes `store` (which
// fills `services`' context) the one the appends and exhausted memory reach.
void InstallHostCallbacks(HOSTSERVICES& services, ModelDataStore& store);
// The host of `store` is going: the appends no longer reach it.
void UninstallHostCallbacks(HOSTSERVICES& services, ModelDataStore& store);
