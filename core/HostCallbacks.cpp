/*
 * Hands out and takes back the memory blocks shared by host and plug-in, and records when memory
 * runs out. The typed allocators share one checked routine, while bulk requests are cut from a
 * single run; HostFree accepts blocks of both kinds. Failures set a process-wide flag and raise
 * the stop request of the run bound at that moment, if there is one.
 */
#include "core/HostCallbacks.h"

#include "platform/BlockRuns.h"

#include <cstdlib>
#include <vector>

namespace {

// A bare count that orders no other memory, so relaxed operations are enough.
std::atomic<long> g_liveBlocks{0};
std::atomic<bool> g_memoryExhausted{false};
std::atomic<std::atomic<int32_t>*> g_stopRequest{nullptr};

// A block of `items` items of `itemSize` bytes; a count at or above `limit`
// (a size beyond 32 bits of bytes) is refused like memory that cannot be had.
void* Allocate(uint64_t items, uint64_t itemSize, uint64_t limit) noexcept
{
    // Tested before the multiplication. For doubles the limit is 2^29: 536870911 items make
    // 4294967288 bytes and pass, one more would make 2^32 and is refused.
    if (items >= limit) {
        ReportHostMemoryExhausted();
        return nullptr;
    }
    const uint64_t bytes = items * itemSize;
    // malloc(0) may answer null, which would look like a failure, so an empty request gets one
    // byte.
    void* block = std::malloc(bytes ? bytes : 1);
    if (!block) {
        ReportHostMemoryExhausted();
        return nullptr;
    }
    g_liveBlocks.fetch_add(1, std::memory_order_relaxed);
    return block;
}

} // namespace

extern "C" {

double* HostAllocDoubles(uint32_t n)
{
    return static_cast<double*>(Allocate(n, sizeof(double), 1ull << 29));
}
float* HostAllocFloats(uint32_t n)
{
    return static_cast<float*>(Allocate(n, sizeof(float), 1ull << 30));
}
int32_t* HostAllocInts(uint32_t n)
{
    return static_cast<int32_t*>(Allocate(n, sizeof(int32_t), 1ull << 30));
}
// A count that is not negative stays below 2^31, so here only the sign test and malloc can refuse.
int16_t* HostAllocShorts(int32_t n)
{
    return n < 0 ? (ReportHostMemoryExhausted(), nullptr)
                 : static_cast<int16_t*>(Allocate(static_cast<uint64_t>(n), sizeof(int16_t), 1ull << 31));
}
char* HostAllocBytes(int32_t n)
{
    return n < 0 ? (ReportHostMemoryExhausted(), nullptr)
                 : static_cast<char*>(Allocate(static_cast<uint64_t>(n), 1, 1ull << 31));
}
void** HostAllocPointers(uint32_t n)
{
    return static_cast<void**>(Allocate(n, sizeof(void*), 1ull << 29));
}
PARMDESCRIPTOR* HostAllocDescriptors(uint32_t n)
{
    // Descriptors are 32 bytes here: the 32-bit size limit comes at 2^27.
    return static_cast<PARMDESCRIPTOR*>(Allocate(n, sizeof(PARMDESCRIPTOR), 1ull << 27));
}
void* HostAllocWords(uint32_t n)
{
    return Allocate(n, 4, 1ull << 30);
}

// Takes the address of the caller's pointer and nulls it, so a second call through the same
// variable does nothing and the live count falls once.
void HostFree(void** pointer)
{
    if (!pointer || !*pointer)
        return;
    if (!platform::ReleaseRunBlock(*pointer))
        std::free(*pointer);
    *pointer = nullptr;
    g_liveBlocks.fetch_sub(1, std::memory_order_relaxed);
}

} // extern "C"

void InstallHostAllocators(HOSTSERVICES& services)
{
    services.pfnAllocDoubles = HostAllocDoubles;
    services.pfnAllocFloats = HostAllocFloats;
    services.pfnAllocInts = HostAllocInts;
    services.pfnAllocShorts = HostAllocShorts;
    services.pfnAllocData = HostAllocBytes;
    services.pfnAllocText = HostAllocBytes;
    services.pfnAllocPointers = HostAllocPointers;
    services.pfnAllocDescriptors = HostAllocDescriptors;
    services.pfnAllocWords = HostAllocWords;
    services.pfnFree = HostFree;
}

bool HostAllocBlocks(std::span<const uint64_t> bytes, std::span<void*> blocks)
{
    std::vector<size_t> sizes(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        // A size of 4294967295 bytes still passes. The whole list is checked before the run is
        // requested, so a refusal leaves nothing to undo.
        if (bytes[i] >= uint64_t{1} << 32) {
            ReportHostMemoryExhausted();
            return false;
        }
        sizes[i] = static_cast<size_t>(bytes[i]);
    }
    if (sizes.empty())
        return true;
    if (!platform::AllocateBlockRun(sizes, blocks)) {
        ReportHostMemoryExhausted();
        return false;
    }
    // Counts the blocks one by one, not the run, because HostFree subtracts one for each.
    g_liveBlocks.fetch_add(static_cast<long>(sizes.size()), std::memory_order_relaxed);
    return true;
}

long HostLiveBlocks()
{
    return g_liveBlocks.load(std::memory_order_relaxed);
}

bool HostMemoryExhausted()
{
    return g_memoryExhausted.load();
}

bool TakeHostMemoryExhausted()
{
    // Reads and clears in one step, so two threads asking at once cannot both take the same
    // report. The stop request stays raised.
    return g_memoryExhausted.exchange(false);
}

void ReportHostMemoryExhausted()
{
    // The flag is set before the stop request, so a thread that sees the run stopping can already
    // find the reason.
    g_memoryExhausted.store(true);
    if (std::atomic<int32_t>* stopRequest = g_stopRequest.load())
        stopRequest->store(1);
}

void BindHostStopRequest(std::atomic<int32_t>* stopRequest)
{
    g_stopRequest.store(stopRequest);
}

void UnbindHostStopRequest(std::atomic<int32_t>* stopRequest)
{
    g_stopRequest.compare_exchange_strong(stopRequest, nullptr);
}
