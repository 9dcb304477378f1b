/*
 * Holds the run-time choice between the two loop builds: the processor is asked at first use, and
 * UseWideNodeLoops can switch the wide build on only where it is supported.
 */
#include "model/NodeLoops.h"

#include <atomic>

namespace drift {
namespace {

bool ProcessorHasWideBuild()
{
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
    return __builtin_cpu_supports("x86-64-v3");
#else
    return false;
#endif
}

std::atomic<bool>& WideWanted()
{
    static std::atomic<bool> wanted{ProcessorHasWideBuild()};
    return wanted;
}

} // namespace

bool WideNodeLoops()
{
    return WideWanted().load(std::memory_order_relaxed);
}

void UseWideNodeLoops(bool wanted)
{
    WideWanted().store(wanted && ProcessorHasWideBuild(), std::memory_order_relaxed);
}

} // namespace drift
