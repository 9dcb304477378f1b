#include "bench/AllocationCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> g_liveBytes{0};
std::atomic<std::size_t> g_peakBytes{0};

void noteAllocation(void* p)
{
    const std::size_t live = g_liveBytes += malloc_usable_size(p);
    std::size_t peak = g_peakBytes.load();
    while (live > peak && !g_peakBytes.compare_exchange_weak(peak, live)) { }
}

} // namespace

namespace bench {

std::size_t liveBytes()
{
    return g_liveBytes.load();
}

std::size_t peakBytes()
{
    return g_peakBytes.load();
}

void resetPeakBytes()
{
    g_peakBytes = g_liveBytes.load();
}

} // namespace bench

// Every size of new and delete goes through these two; the usable size of
// the block is what is counted, so freeing needs no size.
void* operator new(std::size_t size)
{
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p)
        throw std::bad_alloc();
    noteAllocation(p);
    return p;
}

void operator delete(void* p) noexcept
{
    if (!p)
        return;
    g_liveBytes -= malloc_usable_size(p);
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    operator delete(p);
}
