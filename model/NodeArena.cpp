/*
 * Hands out 64-byte aligned blocks by moving a pointer through large anonymous mappings, which are
 * kept in a map by start address. A release looks up the chunk by address and counts down its live
 * blocks; the last one unmaps it. One mutex guards the map and the current chunk. With the address
 * sanitizer the same functions use the aligned heap operators instead.
 */
#include "model/NodeArena.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>

#include "platform/HugePages.h"

namespace drift {

#if defined(__SANITIZE_ADDRESS__)

void* AllocateNodeBytes(size_t bytes)
{
    return ::operator new (std::max<size_t>(bytes, 1), std::align_val_t{64});
}

void ReleaseNodeBytes(void* block)
{
    ::operator delete (block, std::align_val_t{64});
}

size_t NodeArenaChunks()
{
    return 0;
}

#else

namespace {

constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
constexpr uintptr_t kChunkBytes = uintptr_t{32} << 20; // address room; only touched pages take memory
constexpr uintptr_t kAlignment = 64;

// A value of 65 with step 64 becomes 128; exact multiples stay as they are.
uintptr_t RoundUp(uintptr_t value, uintptr_t step)
{
    return (value + step - 1) / step * step;
}

struct Chunk {
    void* mapping = nullptr;
    size_t mappedBytes = 0;
    uintptr_t next = 0; // where the next array starts
    uintptr_t end = 0;
    size_t live = 0; // arrays handed out and not given back
};

std::mutex g_lock;
std::map<uintptr_t, Chunk> g_chunks; // by their first usable byte
uintptr_t g_current = 0;             // the chunk new arrays come from; 0 for none

// Call with g_lock held; the iterator is invalid afterwards.
void Unmap(std::map<uintptr_t, Chunk>::iterator chunk)
{
    munmap(chunk->second.mapping, chunk->second.mappedBytes);
    if (g_current == chunk->first)
        g_current = 0;
    g_chunks.erase(chunk);
}

Chunk& NewChunk(uintptr_t bytes)
{
    // Room to start on a huge page, so that the kernel can back the chunk
    // with huge pages from its first byte.
    const uintptr_t usable = std::max(kChunkBytes, RoundUp(bytes, kHugePage));
    // Rounding the start up loses less than one huge page, so the extra one guarantees that
    // `usable` bytes remain behind it.
    const size_t mappedBytes = usable + kHugePage;
    void* mapping =
        mmap(nullptr, mappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapping == MAP_FAILED)
        throw std::bad_alloc();
    const uintptr_t start = RoundUp(reinterpret_cast<uintptr_t>(mapping), kHugePage);
    platform::AdviseHugePages(reinterpret_cast<void*>(start), usable);
    Chunk& chunk = g_chunks[start];
    chunk = {mapping, mappedBytes, start, start + usable, 0};
    // The former chunk gets no further arrays, but stays mapped until its own are released.
    g_current = start;
    return chunk;
}

} // namespace

void* AllocateNodeBytes(size_t bytes)
{
    // Sizes in multiples of 64 keep `next` aligned, and an empty request still gets an address of
    // its own.
    const uintptr_t size = RoundUp(std::max<uintptr_t>(bytes, 1), kAlignment);
    std::lock_guard<std::mutex> guard(g_lock);
    auto current = g_chunks.find(g_current);
    Chunk& chunk = current != g_chunks.end() && current->second.end - current->second.next >= size ? current->second
                                                                                                   : NewChunk(size);
    const uintptr_t block = chunk.next;
    chunk.next += size;
    ++chunk.live;
    return reinterpret_cast<void*>(block);
}

void ReleaseNodeBytes(void* block)
{
    if (!block)
        return;
    const auto at = reinterpret_cast<uintptr_t>(block);
    std::lock_guard<std::mutex> guard(g_lock);
    // upper_bound finds the first chunk starting beyond the block, so the one before it is the
    // only candidate.
    auto chunk = g_chunks.upper_bound(at);
    if (chunk == g_chunks.begin())
        return;
    --chunk;
    if (at >= chunk->second.end || chunk->second.live == 0)
        return;
    if (--chunk->second.live == 0)
        Unmap(chunk);
}

size_t NodeArenaChunks()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_chunks.size();
}

#endif

} // namespace drift
