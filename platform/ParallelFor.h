#pragma once
#include <cstdint>
#include <functional>

namespace platform {

// Runs work(i) for every i below `count`, on the calling thread and on up to
// `threads` - 1 helper threads, each taking the next i as it finishes one;
// returns when every i is done. `afterOwnItem` (may be empty) runs on the
// calling thread after each item it did and once at the end, so that a
// caller may report progress from its own thread. Helpers that cannot be
// started leave their share to the others.
void ParallelFor(int32_t count, int threads, const std::function<void(int32_t)>& work,
                 const std::function<void()>& afterOwnItem = {});

} // namespace platform
