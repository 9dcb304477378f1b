/*
 * Checks how the progress of weighted passes becomes one whole percentage that doesn't fall, and
 * that Advance reports true when that percentage has grown.
 */
#include "frame/PassProgress.h"

#include <gtest/gtest.h>

namespace {

TEST(PassProgress, ThePassesFillTheirSharesOfTheWhole)
{
    const struct {
        size_t pass;
        int64_t done, total;
        bool grew;
        int percent;
    } steps[] = {
        {0, 0, 400, false, 0},    {0, 1, 400, false, 0},    // 0.0625 %
        {0, 100, 400, true, 6},                             // a quarter of the first share, 25 of 400
        {0, 400, 400, true, 25},  {1, 0, 400, false, 25},   // the second pass starts where the first ended
        {1, 200, 400, true, 62},  {1, 100, 400, false, 62}, // never back
        {1, 400, 400, true, 100},
    };
    // Weights 1 and 3 give the passes 25 and 75 percent. Half of the second pass makes 25 + 37.5 =
    // 62.5, cut to 62.
    frame::PassProgress progress({1, 3});
    for (const auto& s : steps) {
        EXPECT_EQ(progress.Advance(s.pass, s.done, s.total), s.grew) << s.pass << " " << s.done;
        EXPECT_EQ(progress.percent(), s.percent) << s.pass << " " << s.done;
    }
}

TEST(PassProgress, AnEmptyPassIsDoneAndAnUnknownOneIgnored)
{
    frame::PassProgress progress({1, 1});
    // A total of zero counts as complete, without a division by it.
    EXPECT_TRUE(progress.Advance(0, 0, 0));
    EXPECT_EQ(progress.percent(), 50);
    EXPECT_FALSE(progress.Advance(2, 1, 1));
    EXPECT_EQ(progress.percent(), 50);
}

} // namespace
