// Runs with the run options at their defaults, the stationarity test and the
// time smoothing of the concentration rates on, through the program's host:
// between blocking electrodes each carrier kind keeps its amount, as with
// the test off, and the run takes about the steps of a run with the test off.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>

#include "interface/ParameterAccess.h"
#include "model/tests/host/HostModelSetup.h"

namespace {

using drifttesting::kLayerTimeFunctions;
using drifttesting::kProfilesPerCarrier;

constexpr int kStepsFunction = 10; // system f(t): total number of simulation time steps

struct VoltageCase {
    double voltage;   // V across the layer
    double finalTime; // s
};

void PrintTo(const VoltageCase& c, std::ostream* out)
{
    *out << c.voltage << " V for " << c.finalTime << " s";
}

class DefaultRunOptionsTest : public hosttest::DriftHostTest, public ::testing::WithParamInterface<VoltageCase> {
protected:
    // The carriers on a coarse grid, with the run options as they come.
    void Prepare()
    {
        drifttesting::HolesAndElectrons(host->model(), GetParam().voltage);
        *static_cast<int32_t*>(Record(1).params[10].value) = 21; // nX
        SetSystem(15, 1);                                        // nThreads
        Services().tFinal = GetParam().finalTime;
    }
    int Last() const { return host->model().services.nTimes - 1; }
    double Steps() const { return host->model().records[0].ftValues[kStepsFunction].data[Last()]; }
    // The layer average of carrier c's concentration at stored point `point`.
    double Amount(int c, int point) const
    {
        return host->model().records[1].ftValues[kLayerTimeFunctions + kProfilesPerCarrier * c].data[point];
    }
};

TEST_P(DefaultRunOptionsTest, EachCarrierKeepsItsAmountInAboutTheStepsOfARunWithoutTheTest)
{
    Prepare();
    ASSERT_EQ(drift::NumberValue(Record(0).params[5]), 1.0); // rates smoothed in time
    ASSERT_EQ(drift::NumberValue(Record(0).params[6]), 1.0); // stationarity test
    Run();
    ASSERT_GE(Last(), 1);
    EXPECT_EQ(Services().times.data[Last()], GetParam().finalTime); // the run ends at its final time
    for (int point = 1; point <= Last(); ++point)
        for (int c = 0; c < 2; ++c)
            ASSERT_NEAR(Amount(c, point) / Amount(c, 0), 1.0, 1e-10) << "carrier " << c << ", point " << point;
    const double steps = Steps();

    SetUp();
    Prepare();
    SetSystem(6, 0); // the stationarity test off
    Run();
    ASSERT_GE(Last(), 1);
    EXPECT_LT(steps, 1.5 * Steps());
}

// The holes cross the layer in 10 ns at 1 V and 2 ns at 5 V; at 0 V the
// carriers' own field moves them.
INSTANTIATE_TEST_SUITE_P(Voltages, DefaultRunOptionsTest,
                         ::testing::Values(VoltageCase{0.0, 1e-7}, VoltageCase{1.0, 2e-8}, VoltageCase{5.0, 2e-9}));

} // namespace
