// Runs of DriftKernel through the program's host: the default configuration
// to its final time, the stored points and their units, and a continuation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "model/SpatialGrid.h"
#include "model/tests/host/HostModelSetup.h"
#include "platform/MessageBox.h"
#include "platform/SystemInfo.h"

namespace {

class DriftRunTest : public hosttest::DriftHostTest {
protected:
    void SetUp() override
    {
        DriftHostTest::SetUp();
        SetSystem(6, 0); // these runs go to their final time: no stationarity test
    }
};

TEST_F(DriftRunTest, DefaultConfigurationRunsToItsFinalTimeLandingExactly)
{
    const double tFinal = Services().tFinal;
    const double tStart = Services().tCurrent;
    Run();
    const HOSTSERVICES& s = Services();
    ASSERT_GE(s.nTimes, 2);
    EXPECT_EQ(s.times.data[0], tStart);
    EXPECT_EQ(s.times.data[s.nTimes - 1], tFinal);
    EXPECT_EQ(s.tCurrent, tFinal);
    EXPECT_EQ(s.tCurrentInc, 0.0);
    // The final time is a whole number of output spacings (a hundredth of the
    // run): every time is stored once, the last exactly, with no second
    // point a rounding error below it.
    const double spacing = (tFinal - tStart) / 100;
    for (int i = 1; i < s.nTimes; ++i)
        EXPECT_NEAR(s.times.data[i] - s.times.data[i - 1], spacing, 1e-9 * spacing) << i;

    // One layer of its initial node count; record 0 shares its grid.
    const LAYERRECORD& layer = Record(1);
    ASSERT_EQ(layer.nodeCounts.count, s.nTimes);
    const int32_t n = layer.nodeCounts.data[0];
    EXPECT_EQ(n, *static_cast<int32_t*>(layer.params[10].value));
    EXPECT_EQ(Record(0).nodeCounts.count, 0);
    // Node coordinates in micrometres from x0 to x0 + w, and profile 0 the intervals.
    const float* x = layer.nodesFloat.data[s.nTimes - 1];
    const double x0 = s.coord1, w = s.coord2 - s.coord1;
    EXPECT_FLOAT_EQ(x[0], static_cast<float>(x0));
    EXPECT_FLOAT_EQ(x[n - 1], static_cast<float>(x0 + w));
    const float* h = layer.fxFloat[0].data[s.nTimes - 1];
    EXPECT_NEAR(h[1], x[1] - x[0], 1e-5 * w);
    // f(t) value 0 of the layer is its node count; record 0's value 10 the steps.
    EXPECT_EQ(layer.ftValues[0].data[s.nTimes - 1], n);
    EXPECT_GT(Record(0).ftValues[10].data[s.nTimes - 1], 0.0);
    EXPECT_GT(Record(0).ftValues[6].data[0], 0.0); // the first point's step filled in later
}

// "Electric charge" is the charge of the layer stack; the electrodes carry
// its opposite, so counting them in would show 0 whatever the stack holds.
TEST_F(DriftRunTest, ElectricChargeIsTheChargeOfTheStackWithoutTheElectrodes)
{
    SetSystem(15, 1); // one thread
    drifttesting::AddCarriers(host->model(), {1}, 1e10);
    Services().tFinal = 1e-10;
    Run();
    const HOSTSERVICES& s = Services();
    ASSERT_GE(s.nTimes, 2);
    const double d = 1e-4; // the layer's 1 um in cm
    const auto value = [this](int j, int i) { return Record(0).ftValues[j].data[i]; };
    EXPECT_NEAR(value(0, 0), 1e10 * d, 1e-9 * 1e10 * d);
    for (int i = 0; i < s.nTimes; ++i)
        EXPECT_NEAR(value(0, i), -(value(11, i) + value(12, i)), 1e-9 * 1e10 * d) << i;
}

TEST_F(DriftRunTest, ContinuationResumesAtTheLastStoredTime)
{
    const double tFinal = Services().tFinal;
    Services().tFinal = tFinal / 2;
    Run();
    const int first = Services().nTimes;
    ASSERT_GE(first, 2);
    EXPECT_EQ(Services().times.data[first - 1], tFinal / 2);
    Services().tFinal = tFinal;
    Run();
    const HOSTSERVICES& s = Services();
    ASSERT_GT(s.nTimes, first);
    EXPECT_EQ(s.times.data[s.nTimes - 1], tFinal);
    for (int i = 1; i < s.nTimes; ++i)
        EXPECT_LT(s.times.data[i - 1], s.times.data[i]) << i;
    EXPECT_EQ(Record(1).nodeCounts.data[s.nTimes - 1], Record(1).nodeCounts.data[0]);
}

// The new-data flag tells the host that stored values changed in place. A
// run that only appends raises it once, when it fills in its first point's
// step values; the windows append the other points to their curves instead
// of loading them anew at every tick.
HOSTSERVICES* g_services = nullptr;
PFN_APPENDTIMEVALUE g_appendTimeValue = nullptr;
std::vector<int32_t> g_flagsAtAppends;

// The host's append, recording the flag and clearing it as a tick would.
void RecordingAppendTimeValue(double t)
{
    g_flagsAtAppends.push_back(std::exchange(g_services->newData, 0));
    g_appendTimeValue(t);
}

TEST_F(DriftRunTest, ARunThatOnlyAppendsRaisesTheNewDataFlagOnlyForItsFirstPoint)
{
    g_services = &Services();
    g_appendTimeValue = std::exchange(Services().pfnAppendTimeValue, &RecordingAppendTimeValue);
    g_flagsAtAppends.clear();
    Services().newData = 0;
    Run();
    Services().pfnAppendTimeValue = g_appendTimeValue;
    ASSERT_GE(g_flagsAtAppends.size(), 10u);
    EXPECT_LE(std::count(g_flagsAtAppends.begin(), g_flagsAtAppends.end(), 1), 1);
}

// A continuation without a state block takes the concentrations from the
// stored profiles: single-precision values rounded to 7 significant digits,
// so that 1e15 per cm^3, stored as the float 9.99999987e14, is read back as
// 1e15. The space charge of record 0, stored in double precision, shows it.
TEST_F(DriftRunTest, ContinuationReadsSinglePrecisionProfilesRoundedToSevenDigits)
{
    drifttesting::AddCarriers(host->model(), {1}, 1e15, 1e-30); // a carrier that does not move
    Record(0).fxDoublePrecision[0] = 1;
    const double tFinal = Services().tFinal;
    Services().tFinal = tFinal / 2;
    Run();
    const int first = Services().nTimes;
    ASSERT_GE(first, 2);
    const double initial = Record(0).fxDouble[0].data[0][3];
    ASSERT_EQ(Record(0).fxDouble[0].data[first - 1][3], initial);

    Services().dataVersion[3] = 2; // a block of an older format: the stored points are read
    Services().tFinal = tFinal;
    Run();
    const HOSTSERVICES& s = Services();
    ASSERT_GT(s.nTimes, first);
    EXPECT_EQ(Record(0).fxDouble[0].data[s.nTimes - 1][3], initial);
}

struct GridCase {
    int n;
    double R, d;
    int left, right;
    std::vector<double> intervals;
};

TEST(SpatialGridTest, IntervalsFollowTheRatioAndFlags)
{
    const double c = std::cbrt(4.0);
    const double h1 = 15.0 * (c - 1.0) / (4.0 * c - 1.0);
    const GridCase cases[] = {
        {5, 4.0, 10.0, 0, 0, {1, 4, 4, 1}},
        {4, 3.0, 5.0, 0, 0, {1, 3, 1}},
        {5, 4.0, 10.0, 1, 1, {4, 1, 1, 4}},
        {3, 7.0, 2.0, 1, 1, {1, 1}},
        {2, 7.0, 2.0, 0, 1, {2}},
        {5, 4.0, 15.0, 0, 1, {h1, h1 * c, h1 * c * c, h1 * 4.0}},
        {6, 1.0, 5.0, 0, 1, {1, 1, 1, 1, 1}},
        {4, -2.0, 3.0, 0, 1, {1, 1, 1}}, // a ratio that is not positive: uniform
    };
    for (const GridCase& g : cases) {
        drift::LayerArrays a;
        drift::BuildLayerGrid(a, 1.0, g.d, g.n, g.R, g.left, g.right);
        ASSERT_EQ(a.nodeCount, g.n);
        for (int i = 1; i < g.n; ++i) {
            EXPECT_NEAR(a.x[i] - a.x[i - 1], g.intervals[i - 1], 1e-12) << g.n << " " << i;
            EXPECT_NEAR(a.h[i], g.intervals[i - 1], 1e-12);
        }
        EXPECT_NEAR(a.x[g.n - 1], 1.0 + g.d, 1e-12);
    }
}

TEST(SpatialGridTest, ArraySizesAreCheckedForOverflow)
{
    EXPECT_THROW(drift::CheckedArraySize(int64_t(1) << 40, int64_t(1) << 40), std::length_error);
    EXPECT_THROW(drift::CheckedArraySize(-1), std::length_error);
    EXPECT_EQ(drift::CheckedArraySize(1000, 8), 8000u);
}

} // namespace
