// Runs of DriftKernel with physics through the program's host: a layer of
// two carriers of opposite charge between blocking electrodes drifts in an
// applied field; the stored profiles stay finite and nonnegative, each
// carrier's amount is kept, and more threads store the same values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "interface/ParameterAccess.h"
#include "model/ParameterTables.h"
#include "model/tests/host/HostModelSetup.h"
#include "platform/MessageBox.h"
#include "platform/SystemInfo.h"

namespace {

using drifttesting::kProfilesPerCarrier;

class PhysicsRunTest : public hosttest::DriftHostTest {
protected:
    // Holes and electrons in 1 V between blocking electrodes, slow enough
    // that they cross the layer about twice in the run (cm^2/(V s)) and so
    // few that their own field does not matter.
    void DriftingPair(int threads)
    {
        const double d = drift::NumberValue(Record(1).params[drift::layer::W]) * 1e-4; // cm
        drifttesting::AddCarriers(host->model(), {1, -1}, 1e8, 4.0 * d * d / Services().tFinal);
        SetSystem(15, threads); // nThreads
        SetSystem(21, 1.0);     // U1
        SetSystem(24, 1.0);     // U2, the source
        SetSystem(0, 0.01);     // maxChange
        SetSystem(12, 0);       // sm_carriers: the three-point fits do not keep the amount
    }

    const float* Profile(int k, int point) { return Record(1).fxFloat[k].data[point]; }

    double Amount(int carrier, int point)
    {
        const float* n = Profile(1 + kProfilesPerCarrier * carrier, point);
        const float* x = Record(1).nodesFloat.data[point];
        double sum = 0.0;
        for (int j = 1; j < Record(1).nodeCounts.data[point]; ++j)
            sum += 0.5 * (double(n[j - 1]) + n[j]) * (double(x[j]) - x[j - 1]);
        return sum;
    }
};

TEST_F(PhysicsRunTest, DriftingCarriersStayFiniteNonnegativeAndKeepTheirAmount)
{
    DriftingPair(1);
    const double tFinal = Services().tFinal;
    Run();
    const HOSTSERVICES& s = Services();
    ASSERT_GE(s.nTimes, 2);
    EXPECT_EQ(s.times.data[s.nTimes - 1], tFinal);
    const int last = s.nTimes - 1;
    const int n = Record(1).nodeCounts.data[last];
    for (int c = 0; c < 2; ++c) {
        const float* conc = Profile(1 + kProfilesPerCarrier * c, last);
        for (int j = 0; j < n; ++j) {
            EXPECT_TRUE(std::isfinite(conc[j])) << c << " " << j;
            EXPECT_GE(conc[j], 0.0f) << c << " " << j;
        }
        // Blocking edges and no processes: the amount stays, up to the
        // explicit scheme on the refined grid (its central differences
        // weight unequal intervals) and the float profiles: 6e-4 here.
        EXPECT_NEAR(Amount(c, last) / Amount(c, 0), 1.0, 1e-3) << c;
    }
    // The field moved the carriers: the holes (carrier 0) gather at the
    // left edge, the electrons at the right.
    const float* holes = Profile(1, last);
    const float* electrons = Profile(1 + kProfilesPerCarrier, last);
    EXPECT_GT(holes[0], holes[n - 1]);
    EXPECT_GT(electrons[n - 1], electrons[0]);
}

// Layers too thin for the interior node phases (fewer than four nodes, and
// four and five around the limit) run to the end with finite, nonnegative
// profiles on the node count asked for.
class SmallLayerTest : public PhysicsRunTest, public ::testing::WithParamInterface<int> { };

TEST_P(SmallLayerTest, RunsToTheEndWithFiniteProfiles)
{
    const int nodes = GetParam();
    *static_cast<int32_t*>(Record(1).params[10].value) = nodes;
    DriftingPair(1);
    SetSystem(6, 0); // no stationarity test: the run goes to its final time
    Run();
    const HOSTSERVICES& s = Services();
    EXPECT_TRUE(Messages().empty());
    ASSERT_GE(s.nTimes, 2);
    EXPECT_EQ(s.times.data[s.nTimes - 1], s.tFinal);
    const int last = s.nTimes - 1;
    ASSERT_EQ(Record(1).nodeCounts.data[last], nodes);
    for (int c = 0; c < 2; ++c) {
        const float* conc = Profile(1 + kProfilesPerCarrier * c, last);
        for (int j = 0; j < nodes; ++j) {
            EXPECT_TRUE(std::isfinite(conc[j])) << c << " " << j;
            EXPECT_GE(conc[j], 0.0f) << c << " " << j;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Nodes, SmallLayerTest, ::testing::Values(2, 3, 4, 5));

struct StoredRun {
    std::vector<double> times;
    std::vector<std::vector<float>> profiles;
};

StoredRun Capture(LAYERRECORD& layer, const HOSTSERVICES& s)
{
    StoredRun run;
    run.times.assign(s.times.data, s.times.data + s.nTimes);
    for (int point = 0; point < s.nTimes; ++point)
        for (int k = 0; k < layer.nFx; ++k) {
            const float* p = layer.fxFloat[k].data[point];
            run.profiles.emplace_back(p, p + layer.nodeCounts.data[point]);
        }
    return run;
}

class PhysicsThreadsTest : public PhysicsRunTest, public ::testing::WithParamInterface<int> { };

// Every node is computed by the same arithmetic whichever thread takes it,
// and the main thread combines the threads' results in thread order only
// where the step does not depend on it (limits are minima), so the stored
// values are bit-identical.
//
// The grid of 801 nodes keeps two threads working (the shares of a smaller
// one are all the main thread's), and the run ends after an eighth of the
// time the carriers take to cross the layer twice: as much work as the whole
// run across the default grid, and over 5000 steps, so that the automatic
// count may try two threads and searches again.
TEST_P(PhysicsThreadsTest, MoreThreadsStoreTheSameValues)
{
    auto runOn = [this](int threads) {
        DriftingPair(threads);
        SetLayer(10, 801); // nX
        Services().tFinal /= 8;
        Run();
    };
    runOn(1);
    const StoredRun single = Capture(Record(1), Services());
    ASSERT_GE(single.times.size(), 2u);

    SetUp();
    runOn(GetParam());
    const StoredRun many = Capture(Record(1), Services());
    ASSERT_EQ(many.times, single.times);
    ASSERT_EQ(many.profiles.size(), single.profiles.size());
    for (size_t k = 0; k < many.profiles.size(); ++k)
        ASSERT_EQ(many.profiles[k], single.profiles[k]) << k;
}

// 0: the automatic count, which changes the count in use during the run.
INSTANTIATE_TEST_SUITE_P(Threads, PhysicsThreadsTest, ::testing::Values(2, 4, 0));

} // namespace
