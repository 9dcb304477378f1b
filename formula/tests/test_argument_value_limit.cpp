/*
 * Checks the limit on argument values with a table of cases placed on both sides of each bound.
 */
#include "formula/ArgumentValueLimit.h"

#include <gtest/gtest.h>

#include <vector>

using namespace formula;

TEST(ArgumentValueLimit, ACountIsTakenWithinTheLargestSetAndTheMemoryAvailable)
{
    struct Case {
        std::vector<int64_t> counts;
        uint64_t available;
        bool fits;
    };
    const uint64_t unknown = 0;
    // Zero available memory leaves only the count limit in force. Counts are summed, and in the
    // last row -5 and 0 add nothing to 101.
    const Case cases[] = {
        {{kMostArgumentValues}, unknown, true}, {{kMostArgumentValues + 1}, unknown, false},
        {{INT32_MAX}, UINT64_MAX, false},       {{1000000}, 16000000, true},
        {{1000000}, 15999999, false},           {{600000, 400000}, 16000000, true}, // formulas of one file together
        {{600000, 400001}, 16000000, false},    {{-5, 0, 101}, 101 * kBytesPerPoint, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArgumentValuesFit(c.counts, c.available), c.fits) << c.counts.front() << " of " << c.available;
}
