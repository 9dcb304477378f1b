#pragma once
// Memory of the per-node arrays of a run. A large grid's arrays are tens of
// arrays of a few hundred KiB each: from the ordinary heap each is a mapping
// of its own, and filling it costs a page fault per 4 KiB page (on a virtual
// machine often more than ten microseconds each), all on the simulation
// thread before the first step and after the last. The arrays come instead
// from large chunks that ask for huge pages, packed one after another, each
// starting on a cache line of its own. A chunk goes back to the system when
// the last array in it is freed; an array that grows leaves its old room
// unused until then, so the arrays are sized once per run. Under the address
// sanitizer every array is an allocation of its own, so that a read past
// an array's end is still caught.
#include <cstddef>
#include <new>
#include <vector>

namespace drift {

// Room for `bytes` bytes on a 64-byte boundary; throws std::bad_alloc when
// the system has no memory.
void* AllocateNodeBytes(size_t bytes);
// Gives back what AllocateNodeBytes handed out.
void ReleaseNodeBytes(void* block);
// The chunks held now (none once every array is freed).
size_t NodeArenaChunks();

template <class T> struct NodeAllocator {
    using value_type = T;
    static_assert(alignof(T) <= 64);

    NodeAllocator() = default;
    template <class U> NodeAllocator(const NodeAllocator<U>&) noexcept { }

    T* allocate(size_t count)
    {
        if (count > static_cast<size_t>(-1) / 2 / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(AllocateNodeBytes(count * sizeof(T)));
    }
    void deallocate(T* block, size_t) noexcept { ReleaseNodeBytes(block); }
    template <class U> bool operator==(const NodeAllocator<U>&) const noexcept { return true; }
};

template <class T> using NodeArray = std::vector<T, NodeAllocator<T>>;

} // namespace drift
