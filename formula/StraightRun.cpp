// The straight run, compiled from one body (StraightRun.inc) for the
// baseline instruction set and, where the processor may have it, for fused
// multiply-add, which the inline power shortcut needs.

#include "formula/Evaluator.h"
#include "formula/Opcodes.h"
#include "formula/Operators.h"
#include "formula/PowerRoutine.h"
#include "formula/PowerShortcut.h"
#include "formula/StraightCode.h"

#include <atomic>
#include <bit>
#include <cstdint>

// Each case keeps its own jump to the next (merged tails would funnel every
// step through one jump again), and no vectors of two steps' values are
// formed, which would have to be taken apart at each jump.
#pragma GCC push_options
#pragma GCC optimize("no-tree-slp-vectorize", "no-crossjumping")

namespace formula {

namespace baseline {
#include "formula/StraightRun.inc"
} // namespace baseline

#if defined(__x86_64__) || defined(__i386__)
#pragma GCC push_options
#pragma GCC target("fma")
namespace fused {
#include "formula/StraightRun.inc"
} // namespace fused
#pragma GCC pop_options
#endif

namespace {
std::atomic<bool> g_useFused{true};
} // namespace

StraightRun StraightRunOfProcessor()
{
#if defined(__x86_64__) || defined(__i386__)
    if (HasPowerShortcut() && g_useFused.load(std::memory_order_relaxed))
        return &fused::RunStraightSteps;
#endif
    return &baseline::RunStraightSteps;
}

void UseFusedStraightRun(bool use)
{
    g_useFused.store(use, std::memory_order_relaxed);
}

} // namespace formula

#pragma GCC pop_options
