/*
 * Carries the values a plug-in produces into the model data store. The C callbacks have no pointer
 * to a host, so one process-wide atomic pointer names the receiving store, and each append goes
 * through one helper that reads it and stops exceptions. Installing fills the service slots and
 * binds store and stop request; uninstalling releases both bindings but leaves the slots filled.
 */
#include "core/HostAppendCallbacks.h"

#include <atomic>

#include "core/HostCallbacks.h"
#include "core/ModelDataStore.h"

namespace {

std::atomic<ModelDataStore*> g_store{nullptr};

// Runs an append on the bound store. An append never throws into the
// plug-in; a window hook that fails is treated as exhausted memory.
template <typename Append> void WithStore(Append append) noexcept
{
    // Loaded once, so the null test and the append use the same pointer even if another thread
    // unbinds the store in between.
    ModelDataStore* store = g_store.load();
    if (!store)
        return;
    try {
        append(*store);
    } catch (...) {
        // Without this catch, noexcept would end the program through std::terminate.
        ReportHostMemoryExhausted();
    }
}

} // namespace

extern "C" {

void HostAppendTimeValue(double t)
{
    WithStore([t](ModelDataStore& store) { store.StoreModelTimeValue(t, -1); });
}

void HostAppendTimeFunctionValue(LAYERRECORD* record, int32_t j, double value)
{
    WithStore([=](ModelDataStore& store) { store.StoreTimeFunctionValue(record, j, value, -1); });
}

void HostAppendNodeCount(LAYERRECORD* record, int32_t n)
{
    WithStore([=](ModelDataStore& store) { store.AppendNodeCount(record, n); });
}

// Fills the float slot and leaves the double slot null; HostAppendGridDouble does the reverse.
void HostAppendGridSingle(LAYERRECORD* record, float* nodes)
{
    WithStore([=](ModelDataStore& store) { store.AppendNodeArray(store.recordIndex(record), nodes, nullptr); });
}

void HostAppendGridDouble(LAYERRECORD* record, double* nodes)
{
    WithStore([=](ModelDataStore& store) { store.AppendNodeArray(store.recordIndex(record), nullptr, nodes); });
}

void HostAppendLayerBlockPrimary(LAYERRECORD* record, int32_t k, float* profile)
{
    WithStore([=](ModelDataStore& store) { store.AppendProfile(store.recordIndex(record), k, profile, nullptr); });
}

void HostAppendLayerBlockSecondary(LAYERRECORD* record, int32_t k, double* profile)
{
    WithStore([=](ModelDataStore& store) { store.AppendProfile(store.recordIndex(record), k, nullptr, profile); });
}

void HostRegisterTimeBlock(int32_t flag)
{
    WithStore([flag](ModelDataStore& store) { store.AppendPointFlag(flag); });
}

void HostAppendTimeDouble(double seconds)
{
    WithStore([seconds](ModelDataStore& store) { store.AppendComputeTime(seconds); });
}

} // extern "C"

void InstallHostCallbacks(HOSTSERVICES& services, ModelDataStore& store)
{
    InstallHostAllocators(services);
    services.pfnAppendTimeValue = HostAppendTimeValue;
    services.pfnAppendTimeFunctionValue = HostAppendTimeFunctionValue;
    services.pfnAppendNodeCount = HostAppendNodeCount;
    services.pfnAppendGridSingle = HostAppendGridSingle;
    services.pfnAppendGridDouble = HostAppendGridDouble;
    services.pfnAppendLayerBlockPrimary = HostAppendLayerBlockPrimary;
    services.pfnAppendLayerBlockSecondary = HostAppendLayerBlockSecondary;
    services.pfnRegisterTimeBlock = HostRegisterTimeBlock;
    services.pfnAppendTimeDouble = HostAppendTimeDouble;
    g_store.store(&store);
    // Keeps the address of a member of `services`, which therefore has to outlive the binding.
    BindHostStopRequest(&services.stopRequest);
}

void UninstallHostCallbacks(HOSTSERVICES& services, ModelDataStore& store)
{
    ModelDataStore* expected = &store;
    // If another host has installed itself since, the exchange fails, changes just the local
    // `expected`, and the newer binding stays.
    g_store.compare_exchange_strong(expected, nullptr);
    UnbindHostStopRequest(&services.stopRequest);
}
