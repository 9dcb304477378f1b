#pragma once
// Whether the machine has a processor to spare for one more thread: the
// processors online less the threads that want one at this moment. A thread
// of our own that must share a processor with another program's holds up
// every phase it takes part in, while the calling thread may run alone on
// its processor and see no wait of its own.
#include <functional>
#include <optional>

namespace drift {

// The processors online less the runnable threads of the system, the caller
// included: negative when threads wait for processors. Nothing when the
// system does not tell.
std::optional<int> SpareProcessorsNow();

// The probe the thread search reads; tests give their own.
using SpareProcessorsProbe = std::function<std::optional<int>()>;

} // namespace drift
