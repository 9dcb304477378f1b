#pragma once
// Helpers of the model data store that the plug-in binding shares; the store
// operations themselves are members of CGraphApp (ModelDataStore.cpp).
#include <cstdint>
#include <functional>

#include "core/PluginInterface.h"

// Releases the plug-in's continuation state (pState, stateSize := 0).
void ReleaseContinuationState(HOSTSERVICES& services);

// Releases the storage of every per-time array of the model context (the
// blocks they refer to must have been released: the store holds no time
// value then). Used when the model is reset.
void ReleaseStoreArrays(MODELRECORD& model);

// Index of every fixed parameter of `record` in its parameter list, walking
// the layout that `definitions` (record 0 for record 0, record 1 for layers)
// describe with the record's own set counts: fn(list index, fixed ordinal).
// Stops at the end of the list's capacity.
void ForEachFixedParameter(const LAYERRECORD& record, const LAYERRECORD& definitions,
                           const std::function<void(int index, int ordinal)>& fn);
