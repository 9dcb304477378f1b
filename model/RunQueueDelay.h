#pragma once
// How long the calling thread has waited, runnable, for a processor: the
// scheduler's run-queue delay. A thread that waits a noticeable share of its
// time although it never blocks shares its processor with other programs,
// and more simulation threads would then only wait for each other.
#include <cstdint>
#include <functional>

namespace drift {

// Nanoseconds of run-queue delay of the calling thread since it started, or
// -1 when the system does not tell.
int64_t ThreadRunQueueDelay();

// The clock the thread search reads; tests give their own.
using RunQueueDelayClock = std::function<int64_t()>;

} // namespace drift
