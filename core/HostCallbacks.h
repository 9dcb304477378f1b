#pragma once
// The host callbacks that need no store: allocation and release of the blocks
// the plug-in and the host hand each other, and the state of exhausted
// memory. The appends into the model data store are HostAppendCallbacks.h.
// They run on the plug-in's threads and take no lock. None throws across the
// library boundary: a failed allocation answers null, marks memory as
// exhausted and asks the run to stop.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/HostArrays.h"
#include "interface/PluginInterface.h"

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
}

// Fills the ten allocation and release slots of `services`.
void InstallHostAllocators(HOSTSERVICES& services);

// Releases a block of the host's allocators (null is ignored): the typed form
// of HostFree for the host's own code.
template <typename T> void ReleaseHostBlock(T*& pointer)
{
    void* block = const_cast<void*>(static_cast<const void*>(pointer));
    HostFree(&block);
    pointer = nullptr;
}

// Blocks of `bytes`[i] bytes each into `blocks`[i], all from one run of
// memory (platform/BlockRuns.h), for many blocks that are filled together;
// each is released by HostFree like any block. A block is refused as by the
// allocators above when its size passes 32 bits. False when the memory
// cannot be had (reported as exhausted memory), with nothing allocated.
bool HostAllocBlocks(std::span<const uint64_t> bytes, std::span<void*> blocks);

// Blocks of the host's allocators that are not yet released, all threads.
long HostLiveBlocks();

// Set when an allocation or an append failed for want of memory; the run was
// asked to stop. Cleared when read by TakeHostMemoryExhausted.
bool HostMemoryExhausted();
bool TakeHostMemoryExhausted();
// Marks memory as exhausted and asks a run to stop (the data store's own
// failures go through here too).
void ReportHostMemoryExhausted();
// The stop request that exhausted memory raises: that of the model context
// whose host installed the callbacks last (the allocators carry no context).
// Unbinding forgets it only when it is still the one bound.
void BindHostStopRequest(std::atomic<int32_t>* stopRequest);
void UnbindHostStopRequest(std::atomic<int32_t>* stopRequest);

// DynArrayAppend that reports a failure as exhausted memory.
template <typename T> bool DynArrayAppendOrReport(DynArray<T>& array, T value) noexcept
{
    if (DynArrayAppend(array, value))
        return true;
    ReportHostMemoryExhausted();
    return false;
}
