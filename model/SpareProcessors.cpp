/*
 * Estimates idle processors on Linux by subtracting the runnable count in /proc/loadavg from the
 * processors online; elsewhere it reports nothing.
 */
#include "model/SpareProcessors.h"

#include <charconv>
#include <fcntl.h>
#include <unistd.h>

namespace drift {

std::optional<int> SpareProcessorsNow()
{
#if defined(__linux__)
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    const int descriptor = open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
    if (online < 1 || descriptor < 0)
        return std::nullopt;
    char text[128];
    const ssize_t length = read(descriptor, text, sizeof text);
    close(descriptor);
    if (length <= 0)
        return std::nullopt;
    // "<load 1> <load 5> <load 15> <runnable>/<threads> <last process>"
    const char* end = text + length;
    const char* field = text;
    // The loop steps past each space it counts, so field ends on the first character of the fourth
    // field.
    for (int spaces = 0; field != end && spaces < 3; ++field)
        spaces += *field == ' ';
    int runnable = 0;
    const auto parsed = std::from_chars(field, end, runnable);
    if (parsed.ec != std::errc() || parsed.ptr == end || *parsed.ptr != '/')
        return std::nullopt;
    // With 8 online and a fourth field of 11/250 the result is -3.
    return static_cast<int>(online) - runnable;
#else
    return std::nullopt;
#endif
}

} // namespace drift
