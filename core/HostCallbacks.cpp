#include "core/HostCallbacks.h"

#include <atomic>
#include <cstdlib>

#include "core/GraphApp.h"

namespace {

std::atomic<long> g_liveBlocks{0};
std::atomic<bool> g_memoryExhausted{false};

// A block of `items` items of `itemSize` bytes; a count at or above `limit`
// (a size beyond 32 bits of bytes) is refused like memory that cannot be had.
void* Allocate(uint64_t items, uint64_t itemSize, uint64_t limit) noexcept
{
    if (items >= limit) {
        ReportHostMemoryExhausted();
        return nullptr;
    }
    const uint64_t bytes = items * itemSize;
    void* block = std::malloc(bytes ? bytes : 1);
    if (!block) {
        ReportHostMemoryExhausted();
        return nullptr;
    }
    g_liveBlocks.fetch_add(1, std::memory_order_relaxed);
    return block;
}

// Runs an append on the application object. An append never throws into
// the plug-in; a window hook that fails is treated as exhausted memory.
template <typename Append> void WithApp(Append append) noexcept
{
    CGraphApp* app = theApp();
    if (!app)
        return;
    try {
        append(*app);
    } catch (...) {
        ReportHostMemoryExhausted();
    }
}

int RecordIndex(const CGraphApp& app, const LAYERRECORD* record)
{
    return record ? ModelRecordIndex(app.m_modelContext, record) : -1;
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

void HostFree(void** pointer)
{
    if (!pointer || !*pointer)
        return;
    std::free(*pointer);
    *pointer = nullptr;
    g_liveBlocks.fetch_sub(1, std::memory_order_relaxed);
}

void HostAppendTimeValue(double t)
{
    WithApp([t](CGraphApp& app) { app.StoreModelTimeValue(t, -1); });
}

void HostAppendTimeFunctionValue(LAYERRECORD* record, int32_t j, double value)
{
    WithApp([=](CGraphApp& app) { app.StoreTimeFunctionValue(record, j, value, -1); });
}

void HostAppendNodeCount(LAYERRECORD* record, int32_t n)
{
    WithApp([=](CGraphApp& app) {
        const int r = RecordIndex(app, record);
        if (r < 0 || (r == 0 && app.m_gridSharing))
            return;
        DynArrayAppendOrReport(record->nodeCounts, n);
    });
}

void HostAppendGridSingle(LAYERRECORD* record, float* nodes)
{
    WithApp([=](CGraphApp& app) { app.AppendNodeArray(RecordIndex(app, record), nodes, nullptr); });
}

void HostAppendGridDouble(LAYERRECORD* record, double* nodes)
{
    WithApp([=](CGraphApp& app) { app.AppendNodeArray(RecordIndex(app, record), nullptr, nodes); });
}

void HostAppendLayerBlockPrimary(LAYERRECORD* record, int32_t k, float* profile)
{
    WithApp([=](CGraphApp& app) { app.AppendProfile(RecordIndex(app, record), k, profile, nullptr); });
}

void HostAppendLayerBlockSecondary(LAYERRECORD* record, int32_t k, double* profile)
{
    WithApp([=](CGraphApp& app) { app.AppendProfile(RecordIndex(app, record), k, nullptr, profile); });
}

void HostRegisterTimeBlock(int32_t flag)
{
    WithApp([flag](CGraphApp& app) { DynArrayAppendOrReport(app.m_modelContext.services.pointFlags, flag); });
}

void HostAppendTimeDouble(double seconds)
{
    WithApp([seconds](CGraphApp& app) { DynArrayAppendOrReport(app.m_modelContext.services.computeTimes, seconds); });
}

} // extern "C"

void InstallHostCallbacks(HOSTSERVICES& services)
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
    services.pfnAppendTimeValue = HostAppendTimeValue;
    services.pfnAppendTimeFunctionValue = HostAppendTimeFunctionValue;
    services.pfnAppendNodeCount = HostAppendNodeCount;
    services.pfnAppendGridSingle = HostAppendGridSingle;
    services.pfnAppendGridDouble = HostAppendGridDouble;
    services.pfnAppendLayerBlockPrimary = HostAppendLayerBlockPrimary;
    services.pfnAppendLayerBlockSecondary = HostAppendLayerBlockSecondary;
    services.pfnRegisterTimeBlock = HostRegisterTimeBlock;
    services.pfnAppendTimeDouble = HostAppendTimeDouble;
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
    return g_memoryExhausted.exchange(false);
}

void ReportHostMemoryExhausted()
{
    g_memoryExhausted.store(true);
    if (CGraphApp* app = theApp())
        app->m_modelContext.services.stopRequest.store(1);
}
