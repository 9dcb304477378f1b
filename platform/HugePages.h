#pragma once
// Asks the kernel to back the whole huge pages of an untouched range with
// huge pages, so that filling it costs one page fault per huge page instead
// of one per 4 KiB page. A hint: ranges shorter than a huge page, and
// kernels that refuse it, change nothing.
#include <cstddef>

namespace platform {

void AdviseHugePages(void* start, size_t bytes);

} // namespace platform
