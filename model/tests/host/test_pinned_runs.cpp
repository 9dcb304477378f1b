// The physics runs of the model's tests, run through the program's host with
// every profile stored in double precision, held against their stored
// results (model/testing/PinnedOutput.h): a change of the simulator's
// arithmetic that moves any result by more than 1e-12 relative fails here,
// whatever the physics tests' own margins let pass. Each case runs on one
// thread and on several; the threads share the nodes of a phase and must
// give the same bits.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "model/testing/PinnedOutput.h"
#include "model/tests/host/HostModelSetup.h"

namespace {

class PinnedRunTest;

struct PinnedCase {
    const char* name;
    std::function<void(PinnedRunTest&)> setUp;
};

void PrintTo(const PinnedCase& c, std::ostream* out)
{
    *out << c.name;
}

class PinnedRunTest : public hosttest::DriftHostTest, public ::testing::WithParamInterface<PinnedCase> {
public:
    using DriftHostTest::CarrierSlot;
    using DriftHostTest::InjectingLayer;
    using DriftHostTest::LinearSource;
    using DriftHostTest::Record;
    using DriftHostTest::Services;
    using DriftHostTest::SetLayer;
    using DriftHostTest::SetSystem;
    using DriftHostTest::UseSystem;
    MODELRECORD& Model() { return host->model(); }

    // The case on `threads` threads: what it handed to the host, or what
    // went wrong.
    std::string RunCase(int threads, drifttesting::PinnedValues& output)
    {
        SetUp();
        GetParam().setUp(*this);
        SetSystem(15, threads);          // nThreads
        Services().questionsAllowed = 0; // more threads than processors: no question
        host->store().setPrecisionOptions(false, true);
        host->store().MarkModelFunctionsUpdated();
        Run();
        if (!Messages().empty())
            return "the run showed: " + Messages().front();
        if (Services().nTimes < 2)
            return "the run stored fewer than two points";
        output = drifttesting::RunOutput(Model());
        return {};
    }
};

// A node's values do not depend on the thread that computes them, nor on
// how the nodes are shared: any thread count gives the bits of one thread.
TEST_P(PinnedRunTest, StoresTheResultsItStoredBeforeOnAnyThreadCount)
{
    drifttesting::PinnedValues single, several;
    ASSERT_EQ(RunCase(1, single), "");
    EXPECT_EQ(drifttesting::CheckPinned(CURVIDOR_PINNED_DATA, GetParam().name, single), "");
    for (const int threads : {2, 3, 4, 8}) {
        ASSERT_EQ(RunCase(threads, several), "") << threads << " threads";
        EXPECT_EQ(drifttesting::Differences(single, several, drifttesting::Match::Bits), "")
            << threads << " threads against 1";
    }
}

// Holes and electrons of 1e8 per cm^3 that cross the 1 um layer about twice
// in 1 V, without concentration smoothing.
void SlowPair(PinnedRunTest& t)
{
    const double d = drift::NumberValue(t.Record(1).params[drift::layer::W]) * 1e-4; // cm
    drifttesting::AddCarriers(t.Model(), {1, -1}, 1e8, 4.0 * d * d / t.Services().tFinal);
    t.SetSystem(21, 1.0); // U1
    t.SetSystem(24, 1.0); // U2, the source
    t.SetSystem(0, 0.01); // maxChange
    t.SetSystem(12, 0);   // sm_carriers
    t.SetSystem(6, 0);    // no stationarity test
    t.SetLayer(10, 101);  // nX
}

// The pair of the simulation benchmark (1e14 per cm^3, the concentration
// smoothing as it comes) on 201 nodes for a few hundred steps.
void BenchmarkPair(PinnedRunTest& t)
{
    drifttesting::DriftingPair(t.Model());
    t.SetSystem(6, 0); // no stationarity test
    t.SetLayer(10, 201);
    t.Services().tFinal = t.Services().tMin + 2e-12;
    t.SetSystem(4, 2e-13); // dtMax_graph
    t.SetSystem(91, 1.0);  // minR_graph
}

// The run options as they come (time smoothing of the rates, the
// stationarity test) on a coarse grid.
std::function<void(PinnedRunTest&)> DefaultOptions(double voltage, double finalTime)
{
    return [voltage, finalTime](PinnedRunTest& t) {
        drifttesting::HolesAndElectrons(t.Model(), voltage);
        t.SetLayer(10, 21);
        t.Services().tFinal = finalTime;
    };
}

// A source rising at 0.05 V/s, through a series resistance R when R > 0.
std::function<void(PinnedRunTest&)> RisingSource(double R)
{
    return [R](PinnedRunTest& t) {
        t.SetSystem(6, 0);
        t.SetSystem(12, 0);
        t.SetSystem(0, 0.01);
        const double d = drift::NumberValue(t.Record(1).params[drift::layer::W]) * 1e-4;
        drifttesting::AddCarriers(t.Model(), {1, -1}, 1e13, 0.4 * d * d);
        t.Services().tFinal = 1.0;
        if (R > 0.0) {
            t.SetSystem(20, -1.0);
            t.SetSystem(26, R);
        } else {
            t.SetSystem(21, 1.0);
        }
        t.LinearSource(0.05);
    };
}

// A sequence of stationary states under a rising source and light.
void LitSequence(PinnedRunTest& t)
{
    t.SetSystem(6, 0);
    t.SetSystem(12, 0);
    t.SetSystem(0, 0.01);
    drifttesting::AddCarriers(t.Model(), {1, -1}, 1e13);
    t.SetSystem(21, 1.0);
    t.LinearSource(0.5);
    t.SetSystem(drift::sys::PhotonFluxType, 3);
    t.UseSystem(69, 0.0);
    t.UseSystem(70, 2e15);
    t.UseSystem(71, 1e150);
    t.SetSystem(8, 1);      // stationary-state sequence
    t.SetSystem(10, 1.0);   // interval
    t.SetSystem(11, 1e-12); // maxTime
    t.Services().tFinal = t.Services().tMin + 3.0;
}

// Holes injected by an ohmic contact for one transit time.
void OhmicInjection(PinnedRunTest& t)
{
    t.SetSystem(6, 0);
    t.SetSystem(12, 0);
    t.SetSystem(0, 0.01);
    t.InjectingLayer(1.0, 300.0, 1e16, 1.0, 1e-2);
    t.Services().tFinal = 1e-6;
}

// The default configuration charging through R until it is stationary.
void ChargingUntilStationary(PinnedRunTest& t)
{
    t.SetSystem(21, 1.0);
    t.SetSystem(26, 2e7);
    t.Services().tFinal = 10.0;
}

// Layers of two to five nodes, around the size below which the workers
// take no interior nodes.
std::function<void(PinnedRunTest&)> SmallLayer(int nodes)
{
    return [nodes](PinnedRunTest& t) {
        SlowPair(t);
        t.SetLayer(10, nodes);
    };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PinnedRunTest,
    ::testing::Values(PinnedCase{"slow_pair", SlowPair}, PinnedCase{"benchmark_pair", BenchmarkPair},
                      PinnedCase{"default_options_0V", DefaultOptions(0.0, 1e-7)},
                      PinnedCase{"default_options_1V", DefaultOptions(1.0, 2e-8)},
                      PinnedCase{"default_options_5V", DefaultOptions(5.0, 2e-9)},
                      PinnedCase{"rising_source", RisingSource(0.0)},
                      PinnedCase{"rising_source_resistance", RisingSource(1e-6)},
                      PinnedCase{"lit_sequence", LitSequence}, PinnedCase{"ohmic_injection", OhmicInjection},
                      PinnedCase{"charging_until_stationary", ChargingUntilStationary},
                      PinnedCase{"small_layer_2", SmallLayer(2)}, PinnedCase{"small_layer_3", SmallLayer(3)},
                      PinnedCase{"small_layer_4", SmallLayer(4)}, PinnedCase{"small_layer_5", SmallLayer(5)}),
    [](const ::testing::TestParamInfo<PinnedCase>& info) { return std::string(info.param.name); });

} // namespace
