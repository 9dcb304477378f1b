#pragma once
// Asks the kernel to back the whole huge pages of an untouched range with
// huge pages, so that filling it costs one page fault per huge page instead
// of one per 4 KiB page. A hint: ranges shorter than a huge page, and
// kernels that refuse it, change nothing.
#include <cstddef>
#include <vector>

namespace platform {

void AdviseHugePages(void* start, size_t bytes);

// Empties `values` and gives it room for `count` elements; room it has to
// take anew is asked for in huge pages before anything touches it.
template <typename T> void ReserveInHugePages(std::vector<T>& values, size_t count)
{
    values.clear();
    if (values.capacity() >= count)
        return;
    std::vector<T>().swap(values);
    values.reserve(count);
    AdviseHugePages(values.data(), count * sizeof(T));
}

} // namespace platform
