#include "core/project/ProjectImage.h"

#include <cstring>

int32_t FitResultSection::ParameterCount() const
{
    int32_t count = 0;
    std::memcpy(&count, summary.data() + 4, sizeof count);
    return count;
}

uint64_t FitResultSection::TableBytes(int32_t parameters)
{
    // p rows of 5 doubles, an int32 and 4 doubles; 2p + 1 rows of p + 2
    // doubles; p + 1 rows of p doubles; p^2 pairs of doubles.
    const uint64_t p = static_cast<uint64_t>(parameters);
    return 76 * p + 8 * (2 * p + 1) * (p + 2) + 8 * (p + 1) * p + 16 * p * p;
}
