/*
 * Reads on Linux how long the calling thread has waited for a processor, from the kernel's
 * per-thread statistics; any failure, or another system, gives -1.
 */
#include "model/RunQueueDelay.h"

#include <charconv>
#include <cstdio>

namespace drift {

int64_t ThreadRunQueueDelay()
{
#if defined(__linux__)
    // "<time on the processor> <time waiting on a run queue> <time slices>"
    std::FILE* file = std::fopen("/proc/thread-self/schedstat", "r");
    if (!file)
        return -1;
    char text[96];
    const size_t length = std::fread(text, 1, sizeof text, file);
    std::fclose(file);
    const char* end = text + length;
    int64_t running = 0, waiting = -1;
    const auto first = std::from_chars(text, end, running);
    // The end is tested before the character is read, because the buffer has no terminating zero.
    if (first.ec != std::errc() || first.ptr == end || *first.ptr != ' ')
        return -1;
    const auto second = std::from_chars(first.ptr + 1, end, waiting);
    return second.ec == std::errc() && waiting >= 0 ? waiting : -1;
#else
    return -1;
#endif
}

} // namespace drift
