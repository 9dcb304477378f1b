#pragma once
// The host callbacks the plug-in reaches through HOSTSERVICES: allocation and
// release of the blocks it hands over, and the appends that fill the model
// data store of the application object (theApp()). They run on the plug-in's
// threads inside its locked sections and take no lock themselves. None throws
// across the library boundary: a failed allocation or append answers null or
// drops the value, marks memory as exhausted and asks the run to stop.
#include <cstdint>

#include "core/HostArrays.h"
#include "core/PluginInterface.h"

extern "C" {
double* HostAllocDoubles(uint32_t n);
float* HostAllocFloats(uint32_t n);
int32_t* HostAllocInts(uint32_t n);
int16_t* HostAllocShorts(int32_t n);
char* HostAllocBytes(int32_t n);
void** HostAllocPointers(uint32_t n);
PARMDESCRIPTOR* HostAllocDescriptors(uint32_t n);
void* HostAllocWords(uint32_t n);
void HostFree(void** pointer);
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

// Fills the nineteen callback slots of `services`.
void InstallHostCallbacks(HOSTSERVICES& services);

// Releases a block of the host's allocators (null is ignored): the typed form
// of HostFree for the host's own code.
template <typename T> void ReleaseHostBlock(T*& pointer)
{
    void* block = const_cast<void*>(static_cast<const void*>(pointer));
    HostFree(&block);
    pointer = nullptr;
}

// Blocks of the host's allocators that are not yet released, all threads.
long HostLiveBlocks();

// Set when an allocation or an append failed for want of memory; the run was
// asked to stop. Cleared when read by TakeHostMemoryExhausted.
bool HostMemoryExhausted();
bool TakeHostMemoryExhausted();
// Marks memory as exhausted and asks a run to stop (the data store's own
// failures go through here too).
void ReportHostMemoryExhausted();

// DynArrayAppend that reports a failure as exhausted memory.
template <typename T> bool DynArrayAppendOrReport(DynArray<T>& array, T value) noexcept
{
    if (DynArrayAppend(array, value))
        return true;
    ReportHostMemoryExhausted();
    return false;
}
