// Whole runs of DriftKernel through the program's host with the run options
// at their defaults (the stationarity test and the time smoothing of the
// concentration rates on) and with the stationarity test off: one layer of
// 1 um on 201 nodes, holes (1e14 per cm^3, 1 cm^2/(V s)) and electrons (5e13,
// 0.3) between blocking electrodes, at 1 V for 100 ns (three transit times
// of the electrons) and at 5 V for 2 ns and for 20 ns, on one thread. The
// counters give the steps of a run, the seconds per run and per step, and
// the largest relative change of a carrier kind's amount over the stored
// points (it should stay at rounding: the layer is closed).
//
// The 5 V runs of 20 ns take some 33 million steps each, with the test on
// or off, more than half an hour: once the holes pile up at the left
// electrode, the nodes of their tail behind the pile, whose concentrations
// fall by about e per interval at this field, change by v/h (some 1e11 per
// second) of their own value, and the largest relative change of 1e-4 per
// step keeps the step near 5e-16 s. --benchmark_filter='final_10ps:(200|10000)/'
// leaves them out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "core/FormulaData.h"
#include "core/ModelHost.h"
#include "model/testing/CarrierSets.h"
#include "platform/MessageBox.h"
#include "platform/SystemInfo.h"

namespace {

constexpr int kStepsFunction = 10; // system f(t): total number of simulation time steps

// The run set up; null when the model could not be loaded.
std::unique_ptr<ModelHost> PreparedRun(UserArrays& arrays, double voltage, double finalTime, bool stationarityTest)
{
    auto host = std::make_unique<ModelHost>(arrays);
    if (host->LoadModelLibrary(platform::programFolder() + "/libDriftKernel.so") != 1)
        return nullptr;
    host->setEditorCalled(true);
    MODELRECORD& model = host->model();
    drifttesting::HolesAndElectrons(model, voltage);
    *static_cast<int32_t*>(model.records[0].params[15].value) = 1; // nThreads
    if (!stationarityTest)
        *static_cast<int32_t*>(model.records[0].params[6].value) = 0;
    model.services.tFinal = finalTime;
    return host;
}

// The largest relative change of a carrier kind's layer average over the
// stored points.
double AmountDrift(const MODELRECORD& model)
{
    const int points = model.services.nTimes;
    double drift = 0.0;
    for (int c = 0; c < 2; ++c) {
        const DynArray<double>& average =
            model.records[1].ftValues[drifttesting::kLayerTimeFunctions + drifttesting::kProfilesPerCarrier * c];
        for (int point = 1; point < points; ++point)
            drift = std::max(drift, std::fabs(average.data[point] / average.data[0] - 1.0));
    }
    return drift;
}

// Arguments: volts, final time in units of 10 ps, stationarity test (0 off,
// 1 on as by default).
void BM_Run(benchmark::State& state)
{
    const double voltage = static_cast<double>(state.range(0));
    const double finalTime = 1e-11 * static_cast<double>(state.range(1));
    const bool stationarityTest = state.range(2) != 0;
    platform::setMessageBoxHandler(
        [](const platform::MessageBoxRequest& r) { return platform::defaultAnswer(r.type); });
    UserArrays arrays; // the built-in model arrays the host keeps current
    double steps = 0.0, drift = 0.0, seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<ModelHost> host = PreparedRun(arrays, voltage, finalTime, stationarityTest);
        if (!host) {
            state.SkipWithError("the model could not be set up");
            return;
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        host->StartStopSimulation(false, false);
        host->WaitForSimulation();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        const MODELRECORD& model = host->model();
        const int last = model.services.nTimes - 1;
        if (last < 1) {
            state.SkipWithError("the run stored no points");
            return;
        }
        steps += model.records[0].ftValues[kStepsFunction].data[last];
        drift = std::max(drift, AmountDrift(model));
        host.reset();
        state.ResumeTiming();
    }
    state.counters["steps"] = benchmark::Counter(steps, benchmark::Counter::kAvgIterations);
    state.counters["seconds"] = benchmark::Counter(seconds, benchmark::Counter::kAvgIterations);
    state.counters["us_per_step"] = benchmark::Counter(steps > 0.0 ? 1e6 * seconds / steps : 0.0);
    state.counters["amount_drift"] = benchmark::Counter(drift);
}

BENCHMARK(BM_Run)
    ->ArgNames({"volts", "final_10ps", "stationarity"})
    ->Args({1, 10000, 1})
    ->Args({1, 10000, 0})
    ->Args({5, 200, 1})
    ->Args({5, 200, 0})
    ->Args({5, 2000, 1})
    ->Args({5, 2000, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
