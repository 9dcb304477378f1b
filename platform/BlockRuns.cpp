#include "platform/BlockRuns.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iterator>
#include <map>
#include <mutex>
#include <vector>

namespace platform {

namespace {

constexpr uintptr_t kBlockAlignment = 64;
constexpr uintptr_t kHugePage = uintptr_t{2} << 20;

uintptr_t roundUp(uintptr_t value, uintptr_t unit)
{
    return (value + unit - 1) / unit * unit;
}

uintptr_t pageSize()
{
    static const uintptr_t size = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    return size;
}

std::atomic<size_t> g_pageReturns{0};

// One mapping and the blocks carved from it, by their start. Released
// blocks give their pages back in batches: every return of pages costs the
// processors that ran this process a flush of their address caches.
struct Run {
    void* mapping = nullptr;
    size_t mappedBytes = 0;
    uintptr_t end = 0;             // after the last block
    std::vector<uintptr_t> starts; // ascending
    std::vector<bool> released;    // per block
    std::vector<bool> returned;    // per block: its whole pages went back
    size_t live = 0;
    uintptr_t pendingBytes = 0; // of blocks released but not returned

    uintptr_t BlockEnd(size_t i) const { return i + 1 < starts.size() ? starts[i + 1] : end; }

    // Gives back the whole pages of every stretch of released blocks with
    // some not returned yet.
    void ReturnReleased()
    {
        for (size_t i = 0; i < starts.size();) {
            if (!released[i]) {
                ++i;
                continue;
            }
            const size_t first = i;
            bool fresh = false;
            for (; i < starts.size() && released[i]; ++i) {
                fresh = fresh || !returned[i];
                returned[i] = true;
            }
            const uintptr_t from = roundUp(starts[first], pageSize());
            const uintptr_t to = BlockEnd(i - 1) / pageSize() * pageSize();
            if (fresh && to > from) {
                madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
                g_pageReturns.fetch_add(1, std::memory_order_relaxed);
            }
        }
        pendingBytes = 0;
    }
};

// Released bytes that make a batch: an eighth of the run, at least this.
constexpr uintptr_t kLeastBatch = uintptr_t{16} << 20;

std::mutex g_lock;
std::map<uintptr_t, Run> g_runs; // by the start of their first block
std::atomic<size_t> g_runCount{0};

} // namespace

bool AllocateBlockRun(std::span<const size_t> sizes, std::span<void*> blocks)
{
    if (sizes.size() != blocks.size() || sizes.empty())
        return false;
    std::vector<uintptr_t> offsets(sizes.size());
    uintptr_t total = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        offsets[i] = total;
        const uintptr_t size = std::max<uintptr_t>(sizes[i], 1);
        if (size > UINTPTR_MAX / 2 - total)
            return false;
        total = roundUp(total + size, kBlockAlignment);
    }
    // Room to start on a huge page boundary, where the kernel can back the
    // run with huge pages from its first byte.
    const size_t mappedBytes = roundUp(total, pageSize()) + kHugePage;
    void* mapping = mmap(nullptr, mappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        return false;
    const uintptr_t start = roundUp(reinterpret_cast<uintptr_t>(mapping), kHugePage);
    madvise(reinterpret_cast<void*>(start), roundUp(total, pageSize()), MADV_HUGEPAGE);
    Run run;
    run.mapping = mapping;
    run.mappedBytes = mappedBytes;
    run.end = start + total;
    run.starts.resize(sizes.size());
    run.released.assign(sizes.size(), false);
    run.returned.assign(sizes.size(), false);
    run.live = sizes.size();
    for (size_t i = 0; i < sizes.size(); ++i) {
        run.starts[i] = start + offsets[i];
        blocks[i] = reinterpret_cast<void*>(run.starts[i]);
    }
    std::lock_guard<std::mutex> guard(g_lock);
    g_runs.emplace(start, std::move(run));
    g_runCount.store(g_runs.size(), std::memory_order_release);
    return true;
}

bool ReleaseRunBlock(void* block)
{
    if (g_runCount.load(std::memory_order_acquire) == 0)
        return false;
    const auto at = reinterpret_cast<uintptr_t>(block);
    std::lock_guard<std::mutex> guard(g_lock);
    auto found = g_runs.upper_bound(at);
    if (found == g_runs.begin())
        return false;
    --found;
    Run& run = found->second;
    if (at >= run.end)
        return false;
    const auto start = std::lower_bound(run.starts.begin(), run.starts.end(), at);
    if (start == run.starts.end() || *start != at)
        return false;
    const size_t i = static_cast<size_t>(start - run.starts.begin());
    if (run.released[i])
        return true;
    run.released[i] = true;
    if (--run.live == 0) {
        munmap(run.mapping, run.mappedBytes);
        g_runs.erase(found);
        g_runCount.store(g_runs.size(), std::memory_order_release);
        return true;
    }
    run.pendingBytes += run.BlockEnd(i) - at;
    if (run.pendingBytes >= std::max(kLeastBatch, (run.end - found->first) / 8))
        run.ReturnReleased();
    return true;
}

size_t ReleasedPageReturns()
{
    return g_pageReturns.load(std::memory_order_relaxed);
}

void ReturnFreeHeapPages()
{
    malloc_trim(0);
}

} // namespace platform
