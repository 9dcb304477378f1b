/*
 * Sums the bytes of the requested points and compares them with a memory limit.
 */
#include "formula/ArgumentValueLimit.h"

#include "platform/SystemInfo.h"

namespace formula {

bool ArgumentValuesFit(std::span<const int64_t> counts, uint64_t availableBytes)
{
    uint64_t bytes = 0;
    for (int64_t count : counts) {
        // Capping first keeps each product small, at most 1600000016 bytes.
        if (count > kMostArgumentValues)
            return false;
        // The unsigned cast would make a negative count huge.
        if (count > 0)
            bytes += static_cast<uint64_t>(count) * kBytesPerPoint;
    }
    return availableBytes == 0 || bytes <= availableBytes;
}

bool ArgumentValuesAvailable(int64_t count)
{
    // If 0 is reported, only the count cap applies.
    return ArgumentValuesFit({&count, 1}, platform::systemMemory().availablePhysical);
}

} // namespace formula
