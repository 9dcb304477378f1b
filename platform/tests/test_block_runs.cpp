/*
 * Allocates several blocks in one call, fills them, and checks their alignment, their separation
 * and what each release does to the memory. Blocks are released one at a time, and the result
 * tells whether the address was the start of a live block. The second test asks the system about
 * single pages through pageOf to see memory returned before and after the last release.
 */
#include "platform/BlockRuns.h"

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Whether the page of `address` is mapped (mincore refuses unmapped ones)
// and resident.
struct PageState {
    bool mapped = false;
    bool resident = false;
};

PageState pageOf(const void* address)
{
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    unsigned char state = 0;
    // mincore takes only page-aligned addresses, so this rounds down: with pages of 4096 bytes,
    // address 8200 becomes 2 * 4096 = 8192.
    void* start = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(address) / page * page);
    if (mincore(start, page, &state) != 0)
        return {errno != ENOMEM, false};
    return {true, (state & 1) != 0};
}

TEST(BlockRuns, BlocksAreAlignedApartAndEachHoldsItsSize)
{
    const std::vector<size_t> sizes{100, 0, 4096, 3, 1 << 20};
    std::vector<void*> blocks(sizes.size());
    ASSERT_TRUE(platform::AllocateBlockRun(sizes, blocks));
    for (size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[i]) % 64, 0u) << i;
        // A block of size 0 must still hold one byte. All blocks are filled before any is checked,
        // so an overlap would show as a neighbour's number.
        std::memset(blocks[i], static_cast<int>(i + 1), std::max<size_t>(sizes[i], 1));
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
        const auto* bytes = static_cast<const unsigned char*>(blocks[i]);
        const size_t size = std::max<size_t>(sizes[i], 1);
        EXPECT_EQ(bytes[0], i + 1) << i;
        EXPECT_EQ(bytes[size - 1], i + 1) << i;
    }
    EXPECT_FALSE(platform::ReleaseRunBlock(static_cast<char*>(blocks[0]) + 8)); // inside, not a block
    int onTheStack = 0;
    EXPECT_FALSE(platform::ReleaseRunBlock(&onTheStack));
    for (void* block : blocks)
        EXPECT_TRUE(platform::ReleaseRunBlock(block));
}

TEST(BlockRuns, ReleasedBlocksGiveTheirPagesBackAndTheLastOneTheMapping)
{
    // Two large blocks and a small one between them.
    const size_t large = 40 << 20;
    const std::vector<size_t> sizes{large, 64, large};
    std::vector<void*> blocks(sizes.size());
    ASSERT_TRUE(platform::AllocateBlockRun(sizes, blocks));
    for (size_t i = 0; i < blocks.size(); ++i)
        std::memset(blocks[i], 1, sizes[i]);
    // The middle lies 20 MiB from either end, so its page is not shared with a neighbouring block.
    const char* middleOfFirst = static_cast<const char*>(blocks[0]) + large / 2;
    const char* middleOfLast = static_cast<const char*>(blocks[2]) + large / 2;
    ASSERT_TRUE(pageOf(middleOfFirst).resident);

    ASSERT_TRUE(platform::ReleaseRunBlock(blocks[0])); // a batch of its own
    EXPECT_FALSE(pageOf(middleOfFirst).resident);
    EXPECT_TRUE(pageOf(middleOfLast).resident);
    EXPECT_EQ(static_cast<const char*>(blocks[1])[0], 1);

    ASSERT_TRUE(platform::ReleaseRunBlock(blocks[1]));
    ASSERT_TRUE(platform::ReleaseRunBlock(blocks[2]));
    EXPECT_FALSE(pageOf(middleOfLast).mapped);
    // The address is only looked up here; its memory is already unmapped and must not be read.
    EXPECT_FALSE(platform::ReleaseRunBlock(blocks[2]));
}

} // namespace
