#pragma once
// Many blocks from one mapping. Blocks that are filled together (a store's
// data converted to another precision, a project's data read from its file)
// come from one fresh mapping that asks for huge pages, so filling them costs
// a page fault per huge page instead of one per 4 KiB page and no mapping
// call per block. Each block is still released on its own.
#include <cstddef>
#include <span>

namespace platform {

// Carves one mapping into blocks of the given sizes in bytes (each aligned
// to 64 bytes; a size of 0 still gets a block of its own) and writes their
// addresses into `blocks`, which has one entry per size. False, with nothing
// kept, when the memory cannot be had.
bool AllocateBlockRun(std::span<const size_t> sizes, std::span<void*> blocks);

// Releases a block that AllocateBlockRun handed out: its whole pages go back
// to the system at once, the mapping with its last block. False for any
// other address, which the caller frees its own way.
bool ReleaseRunBlock(void* block);

// How many times released blocks' pages went back to the system so far, in
// all runs: every return costs the processors that ran this process a flush
// of their address caches.
size_t ReleasedPageReturns();

// Gives the free pages of the ordinary heap back to the system, after many
// of its blocks were released at once (their data moved into a run).
void ReturnFreeHeapPages();

} // namespace platform
