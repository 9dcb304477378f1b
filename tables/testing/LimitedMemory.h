#pragma once
#include <cstdint>
#include <memory_resource>
#include <new>

// A memory resource that refuses every request above `limit` bytes, to run
// grids out of memory on purpose.
class LimitedMemory : public std::pmr::memory_resource {
public:
    size_t limit = SIZE_MAX;

private:
    void* do_allocate(size_t bytes, size_t alignment) override
    {
        if (bytes > limit)
            throw std::bad_alloc();
        return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    }
    void do_deallocate(void* p, size_t bytes, size_t alignment) override
    {
        std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
    }
    bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }
};
