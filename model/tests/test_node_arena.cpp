// The memory of the per-node arrays: every array on a cache line of its own
// and apart from the others, arrays larger than a chunk, and every chunk given
// back once its last array is freed.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/NodeArena.h"

using drift::NodeArray;

TEST(NodeArena, ArraysStartOnCacheLinesApartAndTheirChunksGoBackWithTheLastArray)
{
    const size_t before = drift::NodeArenaChunks();
    {
        std::vector<NodeArray<double>> arrays;
        // A grid's arrays of odd lengths, one larger than a chunk, and more
        // after it.
        for (size_t n : {size_t{3}, size_t{20001}, size_t{1}, size_t{5} << 20, size_t{2001}, size_t{7}})
            arrays.emplace_back(n, 1.0);
        for (size_t i = 0; i < arrays.size(); ++i) {
            const auto begin = reinterpret_cast<uintptr_t>(arrays[i].data());
            EXPECT_EQ(begin % 64, 0u) << i;
            for (size_t k = 0; k < i; ++k) {
                const auto other = reinterpret_cast<uintptr_t>(arrays[k].data());
                const bool apart = begin >= other + arrays[k].size() * sizeof(double) ||
                    other >= begin + arrays[i].size() * sizeof(double);
                EXPECT_TRUE(apart) << i << " and " << k;
            }
            for (double v : arrays[i])
                ASSERT_EQ(v, 1.0) << i;
        }
        arrays.erase(arrays.begin() + 1); // freed out of order
        arrays.emplace_back(100, 2.0);
    }
    EXPECT_EQ(drift::NodeArenaChunks(), before);
}
