// The size tree against a plain array of sizes: every answer must match the
// running sums it stands for.
#include "tables/AxisSizes.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using tables::AxisSizes;

namespace {

// Reference for the tree, with the shared tail written out as one entry per item. Its queries walk
// the items one by one, so an error in the tree's sums or block steps is not repeated here.
struct Plain {
    std::vector<uint32_t> sizes;

    int64_t Start(int index) const
    {
        int64_t sum = 0;
        for (int i = 0; i < index; ++i)
            sum += sizes[i];
        return sum;
    }
    // The loop also tries the index one past the last item, whose start is the total. Of several
    // items at one offset the first wins: sizes {0, 2, 0, 3} start at 0, 0, 2, 2 and end at 5, so
    // offset 2 gives item 2.
    int FirstStartingAtOrAfter(int64_t offset) const
    {
        for (int i = 0; i <= static_cast<int>(sizes.size()); ++i)
            if (Start(i) >= offset)
                return i;
        return static_cast<int>(sizes.size());
    }
    // Testing the end of an item passes over hidden ones: with sizes {0, 2, 3}, offset 0 gives
    // item 1, offset 2 gives item 2 and offset 5 gives 3, the item count.
    int ItemAt(int64_t offset) const
    {
        for (int i = 0; i < static_cast<int>(sizes.size()); ++i)
            if (Start(i + 1) > offset)
                return i;
        return static_cast<int>(sizes.size());
    }
    int NextVisible(int index) const
    {
        for (int i = index + 1; i < static_cast<int>(sizes.size()); ++i)
            if (sizes[i] > 0)
                return i;
        return -1;
    }
    int PrevVisible(int index) const
    {
        for (int i = index - 1; i >= 0; --i)
            if (sizes[i] > 0)
                return i;
        return -1;
    }
    // `from` itself counts when visible. The size test comes first in the condition, so a hidden
    // item does not use up `n`.
    int NthVisibleFrom(int from, int n) const
    {
        for (int i = from; i < static_cast<int>(sizes.size()); ++i)
            if (sizes[i] > 0 && --n == 0)
                return i;
        return -1;
    }
    int FirstVisibleNotLargerFrom(int from, uint32_t limit) const
    {
        for (int i = from; i < static_cast<int>(sizes.size()); ++i)
            if (sizes[i] > 0 && sizes[i] <= limit)
                return i;
        return -1;
    }
    int LastVisibleNotLargerBefore(int before, uint32_t limit) const
    {
        for (int i = before - 1; i >= 0; --i)
            if (sizes[i] > 0 && sizes[i] <= limit)
                return i;
        return -1;
    }
};

// Own sizes with many zeros and a shared tail, as both grids lay them out.
void ExpectSameAnswers(const AxisSizes& axis, const Plain& plain)
{
    // A failed ASSERT leaves only this helper; the caller goes on with its next combination of
    // sizes.
    const int count = axis.Count();
    ASSERT_EQ(count, static_cast<int>(plain.sizes.size()));
    for (int i = 0; i <= count; ++i)
        ASSERT_EQ(axis.Start(i), plain.Start(i)) << i;
    const int64_t total = plain.Start(count);
    // Exactly one of total, total + 1 and total + 2 is a multiple of 3, so one offset at or past
    // the end is asked as well.
    for (int64_t offset = 0; offset <= total + 2; offset += 3) {
        ASSERT_EQ(axis.FirstStartingAtOrAfter(offset), plain.FirstStartingAtOrAfter(offset)) << offset;
        ASSERT_EQ(axis.ItemAt(offset), plain.ItemAt(offset)) << offset;
    }
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(axis.NextVisible(i), plain.NextVisible(i)) << i;
        ASSERT_EQ(axis.PrevVisible(i), plain.PrevVisible(i)) << i;
        for (int n : {1, 2, 7, 40})
            ASSERT_EQ(axis.NthVisibleFrom(i, n), plain.NthVisibleFrom(i, n)) << i << " " << n;
        // Limit 0 must find nothing, since a visible item has at least size 1; limit 5 admits
        // every visible item, as the sizes run from 0 to 5.
        for (uint32_t limit : {0u, 1u, 3u, 5u}) {
            ASSERT_EQ(axis.FirstVisibleNotLargerFrom(i, limit), plain.FirstVisibleNotLargerFrom(i, limit)) << i;
            ASSERT_EQ(axis.LastVisibleNotLargerBefore(i, limit), plain.LastVisibleNotLargerBefore(i, limit)) << i;
        }
    }
}

} // namespace

TEST(AxisSizes, AnswersMatchRunningSumsForOwnAndSharedSizes)
{
    std::mt19937 random(7);
    for (int ownCount : {0, 3, 64, 150, 300}) {
        for (uint32_t shared : {0u, 4u}) {
            AxisSizes axis;
            // The last 50 items have no own size and take the shared one; with shared 0 the whole
            // tail is hidden, and searches that enter it must end in -1.
            axis.Resize(ownCount + 50, ownCount, 1);
            axis.SetShared(shared);
            Plain plain;
            for (int i = 0; i < ownCount; ++i) {
                // A third of the items is hidden by the first draw and a sixth of the others by
                // the second, about four in nine.
                const uint32_t size = random() % 3 == 0 ? 0 : random() % 6;
                axis.SetOwn(i, size);
                plain.sizes.push_back(size);
            }
            plain.sizes.resize(ownCount + 50, shared);
            SCOPED_TRACE(testing::Message() << "own " << ownCount << " shared " << shared);
            ExpectSameAnswers(axis, plain);
        }
    }
}

TEST(AxisSizes, ResizeKeepsOwnSizesAndFillsNewOnes)
{
    AxisSizes axis;
    axis.Resize(4, 4, 7);
    axis.SetOwn(1, 2);
    axis.Resize(200, 200, 3);
    EXPECT_EQ(axis.Size(1), 2u);
    EXPECT_EQ(axis.Size(3), 7u);
    EXPECT_EQ(axis.Size(150), 3u);
    // Items 0, 2 and 3 keep 7, item 1 keeps 2 and the 196 new ones get 3: 21 + 2 + 588 = 611.
    EXPECT_EQ(axis.Total(), 7 * 3 + 2 + 196 * 3);
    axis.Resize(2, 2, 0);
    // Items 0 and 1 remain, 7 + 2. The fill size 0 touches nothing, because shrinking adds no
    // item.
    EXPECT_EQ(axis.Total(), 9);
}

TEST(AxisSizes, HundredMillionItemsOfOneSizeNeedNoMemoryPerItem)
{
    AxisSizes axis;
    axis.Resize(100'000'000, 1, 30);
    axis.SetShared(20);
    EXPECT_EQ(axis.Total(), 30 + int64_t{99'999'999} * 20);
    // Item 0 takes 30 pixels and items 1 to 5,000,000 take 20 each, so item 5,000,001 starts at
    // 100,000,030. The offset asked is its last pixel, 19 further on.
    EXPECT_EQ(axis.ItemAt(30 + 20 * 5'000'000 + 19), 5'000'001);
    EXPECT_EQ(axis.NthVisibleFrom(10, 3), 12);
    EXPECT_LT(axis.AllocatedBytes(), 1024u);
}
