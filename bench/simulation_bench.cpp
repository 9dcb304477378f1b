// Simulation speed of DriftKernel through the program's host: one layer
// with drifting electrons and holes at about 200, 2,000 and 20,000 nodes,
// on 1, 2, 4 and 8 threads and with the automatic thread count, on a quiet
// machine and while busy-looping threads occupy half or all of the
// processors this process may use (`busy` gives their number). The time
// step is held at dtMax so every run does a known amount of work; the
// counters give node-steps per second and nanoseconds per node-step.
//
// A run of the large grid lasts a few thousand steps, less than the 5000
// steps between two searches of the automatic mode; the long runs (`work`
// 10) last several searches and show what the automatic mode reaches on
// the large grid.
//
// Each run of the automatic count is paired with a run of one thread on
// the same grid and load, the two taking turns at going first, and
// `vs_one_thread` gives the ratio of their times: the other programs of a
// shared machine come and go within minutes, and a ratio of runs made far
// apart would measure them rather than the thread search.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "bench/BusyLoad.h"
#include "core/FormulaData.h"
#include "core/ModelHost.h"
#include "model/testing/CarrierSets.h"
#include "platform/MessageBox.h"
#include "platform/SystemInfo.h"
#include "platform/TextFormat.h"
#include "tools/ModelDriver.h"

namespace {

constexpr double kStep = 1e-16;          // s, below what the physics limits
constexpr double kNodeStepsPerRun = 4e6; // work of one run
constexpr int kAutomaticThreads = -1;    // the thread count left to the run

std::unique_ptr<ModelHost> PreparedRun(UserArrays& arrays, int nodes, int threads, int steps)
{
    auto host = std::make_unique<ModelHost>(arrays);
    if (host->LoadModelLibrary(platform::programFolder() + "/libDriftKernel.so") != 1)
        return nullptr;
    host->setEditorCalled(true);
    MODELRECORD& model = host->model();
    drifttesting::DriftingPair(model);
    auto set = [&model](const char* name, double value) {
        return benchdriver::SetParameter(model, name, platform::formatText("%.17g", {value}));
    };
    const bool ok = set("nX", nodes) && set("nThreads", threads) && set("dtMax", kStep) &&
        set("dtMax_graph", kStep * steps / 4) && set("minR_graph", 1) && set("maxR", 1e9);
    *static_cast<int32_t*>(model.records[0].params[6].value) = 0; // no stationarity test
    model.services.tFinal = model.services.tMin + kStep * steps;
    return ok ? std::move(host) : nullptr;
}

// What one run did: its time on the clock, the node-steps done and the
// thread count in use at its end.
struct RunResult {
    double seconds = 0.0;
    double nodeSteps = 0.0;
    double threadsAtEnd = 0.0;
};

// Sets up and runs one simulation; only the run itself is timed. False when
// the model could not be set up.
bool RunOnce(UserArrays& arrays, int nodes, int threads, int steps, RunResult& result)
{
    std::unique_ptr<ModelHost> host = PreparedRun(arrays, nodes, threads, steps);
    if (!host)
        return false;
    const auto start = std::chrono::steady_clock::now();
    host->StartStopSimulation(false, false);
    host->WaitForSimulation();
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const MODELRECORD& model = host->model();
    const HOSTSERVICES& s = model.services;
    // System functions 10 and 8 of the last point: steps done, threads in use.
    const double done = s.nTimes > 0 ? model.records[0].ftValues[10].data[s.nTimes - 1] : 0.0;
    result.threadsAtEnd = s.nTimes > 0 ? model.records[0].ftValues[8].data[s.nTimes - 1] : 0.0;
    result.nodeSteps = done * benchdriver::LastNodeCount(*host);
    return true;
}

void BM_Simulation(benchmark::State& state)
{
    const int nodes = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    const bench::BusyLoad load(static_cast<int>(state.range(2)));
    const double work = kNodeStepsPerRun * static_cast<double>(state.range(3));
    const int steps = std::max(20, static_cast<int>(work / nodes));
    const bool paired = threads == kAutomaticThreads;
    platform::setMessageBoxHandler(
        [](const platform::MessageBoxRequest& r) { return platform::defaultAnswer(r.type); });
    double nodeSteps = 0.0;
    double threadsAtEnd = 0.0;
    double seconds = 0.0;
    double oneThreadSeconds = 0.0;
    static int pairs = 0; // whether one thread goes first, taking turns
    UserArrays arrays;    // the built-in model arrays the host keeps current
    for (auto _ : state) {
        const bool oneThreadFirst = paired && pairs++ % 2 == 0;
        RunResult run, oneThread;
        if ((oneThreadFirst && !RunOnce(arrays, nodes, 1, steps, oneThread)) ||
            !RunOnce(arrays, nodes, threads, steps, run) ||
            (paired && !oneThreadFirst && !RunOnce(arrays, nodes, 1, steps, oneThread))) {
            state.SkipWithError("the model could not be set up");
            return;
        }
        state.SetIterationTime(run.seconds);
        seconds += run.seconds;
        oneThreadSeconds += oneThread.seconds;
        nodeSteps += run.nodeSteps;
        threadsAtEnd += run.threadsAtEnd;
    }
    state.counters["node_steps_per_s"] = benchmark::Counter(nodeSteps, benchmark::Counter::kIsRate);
    state.counters["ns_per_node_step"] =
        benchmark::Counter(nodeSteps * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The count the automatic mode uses at the end of a run.
    state.counters["threads_at_end"] = benchmark::Counter(threadsAtEnd, benchmark::Counter::kAvgIterations);
    if (paired && oneThreadSeconds > 0.0)
        state.counters["vs_one_thread"] = seconds / oneThreadSeconds;
}

void Arguments(benchmark::internal::Benchmark* b)
{
    const int processors = platform::processorCount();
    for (int busy : {0, std::max(1, processors / 2), processors})
        for (int nodes : {201, 2001, 20001})
            for (int threads : {1, 2, 3, 4, 8, kAutomaticThreads})
                b->Args({nodes, threads, busy, 1});
    for (int threads : {1, 8, kAutomaticThreads})
        b->Args({20001, threads, 0, 10});
}

BENCHMARK(BM_Simulation)
    ->Apply(Arguments)
    ->ArgNames({"nodes", "threads", "busy", "work"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace

BENCHMARK_MAIN();
