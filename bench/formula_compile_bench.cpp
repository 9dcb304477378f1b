// Compile time and peak memory of the formula compiler against the size of
// the text, for the shapes that hostile texts take: one long line of
// operators, a long line of signs the compiler rewrites, many statements,
// nested if blocks, and many lines nested to the deepest allowed level.
// Each benchmark fits its time to N, the characters of text, and reports the
// fit's complexity and error (linear growth shows as "N" with a small RMS);
// peak_bytes/char staying level across sizes shows memory growing linearly.

#include "bench/AllocationCounter.h"
#include "formula/Compiler.h"
#include "formula/testing/BenchFormulaContext.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

namespace {

std::string repeat(std::string_view piece, std::size_t count)
{
    std::string text;
    text.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

// Compiles `text` as the formula of a coordinate graph in every iteration;
// the counters give the peak of memory held during one compilation.
void compileText(benchmark::State& state, const std::string& text)
{
    BenchFormulaContext context;
    formula::FormulaGraph graph;
    {
        // Untimed: grows the heap once, for the allocator to reuse.
        formula::EQDATA eq;
        formula::OPDATA code;
        formula::CompileProgram(context, text, &eq, &code, &graph, -1, 0);
    }
    std::size_t peak = 0;
    for (auto _ : state) {
        formula::EQDATA eq;
        formula::OPDATA code;
        const std::size_t before = bench::liveBytes();
        bench::resetPeakBytes();
        formula::CompileProgram(context, text, &eq, &code, &graph, -1, 0);
        peak = bench::peakBytes() - before;
        if (eq.errorFlag)
            state.SkipWithError(eq.message.c_str());
        benchmark::DoNotOptimize(code.values);
    }
    const auto chars = static_cast<double>(text.size());
    state.SetComplexityN(static_cast<benchmark::IterationCount>(text.size()));
    state.counters["chars"] = chars;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["peak_bytes/char"] = static_cast<double>(peak) / chars;
    state.counters["chars/s"] = benchmark::Counter(chars, benchmark::Counter::kIsIterationInvariantRate);
}

// One line "1+1+...+1" of about state.range(0) characters.
void LongLine(benchmark::State& state)
{
    compileText(state, "1" + repeat("+1", static_cast<std::size_t>(state.range(0)) / 2));
}

// One line "1*-1*-...": every sign is wrapped as (0-1).
void LongLineOfSigns(benchmark::State& state)
{
    compileText(state, "1" + repeat("*-1", static_cast<std::size_t>(state.range(0)) / 3));
}

// Statements "s=s+1", one per line.
void ManyStatements(benchmark::State& state)
{
    const auto lines = static_cast<std::size_t>(state.range(0)) / 7;
    compileText(state, "s=0\r\n" + repeat("s=s+1\r\n", lines) + "s");
}

// If blocks nested state.range(0) deep.
void NestedBlocks(benchmark::State& state)
{
    const auto depth = static_cast<std::size_t>(state.range(0));
    compileText(state, "s=0\r\n" + repeat("if (s<1) {\r\n", depth) + "s=1\r\n" + repeat("}\r\n", depth) + "s");
}

// Lines whose parentheses are nested to the deepest allowed level.
void DeepestNestedLines(benchmark::State& state)
{
    const auto depth = static_cast<std::size_t>(formula::kMaxNestingDepth);
    const std::string line = "s=s+" + repeat("(", depth) + "1" + repeat(")", depth) + "\r\n";
    compileText(state, "s=0\r\n" + repeat(line, static_cast<std::size_t>(state.range(0)) / line.size()) + "s");
}

BENCHMARK(LongLine)->RangeMultiplier(2)->Range(1 << 16, 1 << 20)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(LongLineOfSigns)->RangeMultiplier(2)->Range(1 << 16, 1 << 20)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(ManyStatements)->RangeMultiplier(2)->Range(1 << 16, 1 << 20)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(NestedBlocks)->RangeMultiplier(2)->Range(1 << 10, 16383)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(DeepestNestedLines)->RangeMultiplier(2)->Range(1 << 16, 1 << 20)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Freed memory stays with the allocator, so every iteration after the
    // first measures the compiler rather than the kernel handing out fresh
    // pages (which on a virtual machine can cost more than the compilation).
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, -1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
