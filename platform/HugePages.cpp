/*
 * Trims a byte range inward to whole 2 MiB pages and passes that part to madvise.
 */
#include "platform/HugePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform {

void AdviseHugePages(void* start, size_t bytes)
{
    constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
    const uintptr_t begin = reinterpret_cast<uintptr_t>(start);
    if (bytes < kHugePage || begin > UINTPTR_MAX - bytes)
        return;
    // Start rounds up, end rounds down: 3 to 9 MiB becomes 4 to 8.
    const uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t last = (begin + bytes) & ~(kHugePage - 1);
    if (first < last)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

} // namespace platform
