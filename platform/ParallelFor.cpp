/*
 * Shares the items out through one atomic counter: each thread takes the next index until the
 * counter reaches `count`, so slow items do not hold up a fixed share.
 */
#include "platform/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

void ParallelFor(int32_t count, int threads, const std::function<void(int32_t)>& work,
                 const std::function<void()>& afterOwnItem)
{
    std::atomic<int32_t> next{0};
    const auto take = [&] {
        for (int32_t i = next++; i < count; i = next++)
            work(i);
    };
    std::vector<std::thread> helpers;
    // The calling thread counts as one: 8 threads for 3 items start 2 helpers, and 0 threads start
    // none.
    const int64_t wanted = std::min<int64_t>(std::max(threads, 1), std::max(count, 1)) - 1;
    for (int64_t t = 0; t < wanted; ++t) {
        try {
            helpers.emplace_back(take);
        } catch (const std::system_error&) {
            break; // the helpers started and this thread do the rest
        }
    }
    for (int32_t i = next++; i < count; i = next++) {
        work(i);
        if (afterOwnItem)
            afterOwnItem();
    }
    // The helpers use `next` and `work` by reference, so they must end before this returns.
    for (std::thread& helper : helpers)
        helper.join();
    if (afterOwnItem)
        afterOwnItem();
}

} // namespace platform
