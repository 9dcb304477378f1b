#pragma once
// The node loops of the phases in two builds: for the x86-64 baseline and,
// where the processor has them, with the instructions of x86-64-v3 (AVX2:
// four doubles at once, and choices between loaded values without a
// branch). A phase runs its loops through RunNodeLoops, which inlines every
// routine the loops call into the build chosen. Both builds give the same
// bits: the model is compiled without fused multiply-adds, and the wider
// build only runs more nodes at once.
namespace drift {

// True when the wider build runs: the processor has it and no test asked
// for the baseline.
bool WideNodeLoops();
// Tests: the baseline build (false), or the widest the processor has (true).
void UseWideNodeLoops(bool wanted);

namespace node_loops_detail {
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
constexpr bool kWideBuild = true;
template <class Loops> [[gnu::target("arch=x86-64-v3"), gnu::flatten]] void RunWide(const Loops& loops)
{
    loops();
}
#else
constexpr bool kWideBuild = false;
template <class Loops> void RunWide(const Loops& loops)
{
    loops();
}
#endif
template <class Loops> [[gnu::flatten]] void RunBaseline(const Loops& loops)
{
    loops();
}
} // namespace node_loops_detail

template <class Loops> void RunNodeLoops(const Loops& loops)
{
    if (node_loops_detail::kWideBuild && WideNodeLoops())
        node_loops_detail::RunWide(loops);
    else
        node_loops_detail::RunBaseline(loops);
}

} // namespace drift
