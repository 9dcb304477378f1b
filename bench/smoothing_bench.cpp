// The smoothing methods of the smoothing dialog on noisy curves: each of the
// four methods on 1,000, 100,000 and 1,000,000 points with 1, 100 and 1,000
// cycles (the older three-point variant has no cycles), and each method on a
// model f(x,t) function of 10,000 stored times by 1,000 nodes, smoothed at
// every stored time as a coordinate graph's smoothing does. Rates are points
// times the cycles asked for per second; three-point smoothing stops after a
// cycle that changed nothing, so its rates for many cycles count cycles it
// did not need to run.
#include "analysis/SmoothingMethods.h"
#include "analysis/SmoothingStep.h"
#include "graph/testing/FakeModelData.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace analysis;

namespace {

// A sine with deterministic noise of 5 % on slightly uneven steps.
void NoisyCurve(int n, std::vector<double>& x, std::vector<double>& y)
{
    x.resize(static_cast<size_t>(n));
    y.resize(static_cast<size_t>(n));
    uint32_t state = 12345;
    for (int i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        const double noise = (static_cast<double>(state >> 8) / (1 << 24) - 0.5) * 0.1;
        x[static_cast<size_t>(i)] = i + 0.25 * std::sin(0.37 * i);
        y[static_cast<size_t>(i)] = std::sin(x[static_cast<size_t>(i)] * 20.0 / n) + 2 + noise;
    }
}

SMOOTHINGOPTIONS Settings()
{
    SMOOTHINGOPTIONS r;
    r.maxInflectionInterval = 3;
    r.direction = 3;
    r.yThreshold = kNoThreshold;
    r.alpha = 0.1;
    r.autoMargin = 1;
    r.margin = 10;
    r.adaptiveMargin = 10;
    r.adaptiveParameter = 0.1;
    return r;
}

void BM_Smooth(benchmark::State& state)
{
    const auto method = static_cast<SmoothingMethod>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    const int cycles = static_cast<int>(state.range(2));
    std::vector<double> x, noisy;
    NoisyCurve(n, x, noisy);
    const SMOOTHINGOPTIONS r = Settings();
    int64_t changed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<double> y = noisy;
        state.ResumeTiming();
        const SmoothedValues values{x.data(), 1, y.data(), 1, n};
        changed += SmoothValues(method, r, cycles, values, 0, n - 1, nullptr);
        benchmark::DoNotOptimize(y.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n) * cycles);
    state.counters["changed"] = static_cast<double>(changed) / static_cast<double>(state.iterations());
}

void SmoothArguments(benchmark::internal::Benchmark* b)
{
    for (int method = 0; method < 4; ++method)
        for (int n : {1000, 100000, 1000000})
            for (int cycles : {1, 100, 1000})
                if (method != static_cast<int>(SmoothingMethod::ThreePointOld) || cycles == 1)
                    b->Args({method, n, cycles});
    b->ArgNames({"method", "points", "cycles"});
}

BENCHMARK(BM_Smooth)->Apply(SmoothArguments)->Unit(benchmark::kMillisecond);

constexpr int kTimes = 10000;
constexpr int kNodes = 1000;

FakeModelData& ProfileStore()
{
    static FakeModelData store = [] {
        FakeModelData data;
        std::vector<double> x, y;
        NoisyCurve(kNodes, x, y);
        data.times.resize(kTimes);
        for (int t = 0; t < kTimes; ++t)
            data.times[static_cast<size_t>(t)] = t;
        data.SetGrid(1, x);
        data.coordinateFunctions = {{1, "n", std::vector<std::vector<double>>(kTimes, y)}};
        return data;
    }();
    return store;
}

void BM_SmoothProfiles(benchmark::State& state)
{
    const auto method = static_cast<SmoothingMethod>(state.range(0));
    FakeModelData& data = ProfileStore();
    const std::vector<std::vector<double>> original = data.coordinateFunctions[0].profiles;
    SMOOTHINGOPTIONS r = Settings();
    r.entireCurve = 1;
    const NumberFormats formats;
    for (auto _ : state) {
        state.PauseTiming();
        data.coordinateFunctions[0].profiles = original;
        state.ResumeTiming();
        benchmark::DoNotOptimize(SmoothProfiles(method, r, 1, data, 0, formats, nullptr));
    }
    state.SetItemsProcessed(state.iterations() * int64_t{kTimes} * kNodes);
}

BENCHMARK(BM_SmoothProfiles)->DenseRange(0, 3)->ArgName("method")->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
