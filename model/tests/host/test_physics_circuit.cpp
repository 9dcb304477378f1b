// Runs of DriftKernel through the program's host checked against textbook
// physics of the electrodes: the external current of a voltage source is
// the conduction current plus the displacement current, an ohmic contact
// holds its concentration and injects a space-charge-limited current that
// follows Mott-Gurney's square law, and a small series resistance gives
// the current of no resistance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/GraphApp.h"
#include "interface/ParameterAccess.h"
#include "model/ParameterTables.h"
#include "model/tests/host/HostModelSetup.h"

namespace {

using drifttesting::kProfilesPerCarrier;

constexpr double kEpsilon0PerCm = 8.8541878e-14; // F/cm
constexpr int kTotalCurrentDensity = 1;          // record 0, A/cm^2
constexpr int kTotalCurrent = 2;                 // A
constexpr int kSourceCurrent = 3;                // A
constexpr int kAverageConduction = 7;            // a layer's, A/cm^2

class CircuitRunTest : public hosttest::DriftHostTest {
protected:
    void SetUp() override
    {
        DriftHostTest::SetUp();
        SetSystem(6, 0);    // no stationarity test: every run goes to its final time
        SetSystem(12, 0);   // no concentration smoothing
        SetSystem(0, 0.01); // maxChange
        SetSystem(15, 1);   // one thread
    }

    double SystemValue(int j, int point) { return Record(0).ftValues[j].data[point]; }
    double LayerValue(int j, int point) { return Record(1).ftValues[j].data[point]; }
    const float* Concentration(int carrier, int point)
    {
        return Record(1).fxFloat[1 + kProfilesPerCarrier * carrier].data[point];
    }
    std::vector<double> TotalCurrentDensities()
    {
        std::vector<double> J;
        for (int i = 0; i < Services().nTimes; ++i)
            J.push_back(SystemValue(kTotalCurrentDensity, i));
        return J;
    }
};

// Ramo-Shockley for one layer between two electrodes: the current in the
// external circuit is the layer's average conduction current plus the
// displacement current eps dE/dt, E = (U_left - U_right) / d.
TEST_F(CircuitRunTest, SourceCurrentIsConductionPlusDisplacementWithoutResistance)
{
    const double d = drift::NumberValue(Record(1).params[drift::layer::W]) * 1e-4; // cm
    const double epsR = drift::NumberValue(Record(1).params[9]);
    // Mobile enough to cross the layer in 2.5 s: the run of 1 s sees their
    // conduction current change as they move apart.
    drifttesting::AddCarriers(host->model(), {1, -1}, 1e13, 0.4 * d * d);
    Services().tFinal = 1.0;
    SetSystem(21, 1.0); // U1: the right electrode and the source start at 1 V
    const double rate = 0.05;
    LinearSource(rate);
    const double area = drift::NumberValue(Record(0).params[25]); // cm^2
    Run();
    ASSERT_TRUE(Messages().empty());
    const int n = Services().nTimes;
    ASSERT_GE(n, 10);
    const double displacement = -epsR * kEpsilon0PerCm / d * rate; // the right electrode rises
    double largestConduction = 0.0;
    for (int i = 1; i < n; ++i) {
        const double J = SystemValue(kTotalCurrentDensity, i);
        const double conduction = LayerValue(kAverageConduction, i);
        largestConduction = std::max(largestConduction, std::abs(conduction));
        EXPECT_NEAR(J, conduction + displacement, 1e-3 * std::abs(conduction + displacement)) << i;
        EXPECT_DOUBLE_EQ(SystemValue(kTotalCurrent, i), J * area) << i;
        EXPECT_DOUBLE_EQ(SystemValue(kSourceCurrent, i), J * area) << i; // no capacitor
    }
    EXPECT_GT(largestConduction, 0.1 * std::abs(displacement)); // both parts matter
}

// A series resistance R: the electrode follows the source through it with
// tau = R C_geometric, for R = 1e-9 ohm some 1e-18 s, far below any step.
// The current must approach that of no resistance and never blow up.
TEST_F(CircuitRunTest, SmallSeriesResistanceGivesTheCurrentOfNoResistance)
{
    const auto run = [this](double R) {
        SetUp();
        const double d = drift::NumberValue(Record(1).params[drift::layer::W]) * 1e-4;
        drifttesting::AddCarriers(host->model(), {1, -1}, 1e13, 0.4 * d * d);
        Services().tFinal = 1.0;
        // The varied right electrode starts at 0 V with a resistance, so the
        // source starts there too; the field comes from the left electrode.
        SetSystem(20, -1.0);
        LinearSource(0.05);
        SetSystem(26, R);
        Run();
        EXPECT_TRUE(Messages().empty()) << R;
        return TotalCurrentDensities();
    };
    const std::vector<double> limit = run(0.0);
    ASSERT_GE(limit.size(), 10u);
    double scale = 0.0;
    for (double J : limit)
        scale = std::max(scale, std::abs(J));
    for (const double R : {1e-3, 1e-6, 1e-9}) {
        const std::vector<double> J = run(R);
        ASSERT_EQ(J.size(), limit.size()) << R;
        // The first point is taken before any step, when no current has yet
        // passed the resistance.
        for (size_t i = 1; i < J.size(); ++i)
            EXPECT_NEAR(J[i], limit[i], 1e-3 * scale) << R << " " << i;
    }
}

// A sequence of stationary states holds the voltage source and the light
// at each time value t while the system relaxes from process time 0: every
// stored point shows them at t, not at the process time of the transition.
TEST_F(CircuitRunTest, ASequenceHoldsTheSourceAndTheLightAtEachTimeValue)
{
    drifttesting::AddCarriers(host->model(), {1, -1}, 1e13);
    SetSystem(21, 1.0); // U1: the right electrode and the source start at 1 V
    LinearSource(0.5);
    const double photonRate = 2e15; // 1/cm^2/s per s, from t = 0 on
    SetSystem(drift::sys::PhotonFluxType, 3);
    UseSystem(69, 0.0);
    UseSystem(70, photonRate);
    UseSystem(71, 1e150);
    SetSystem(8, 1);      // stationary-state sequence
    SetSystem(10, 1.0);   // interval
    SetSystem(11, 1e-12); // maxTime: short transitions
    Services().tFinal = Services().tMin + 3.0;
    Run();
    ASSERT_TRUE(Messages().empty());
    const int n = Services().nTimes;
    ASSERT_EQ(n, 4);
    constexpr int kPhotonFlux = 5, kSourcePotential = 13, kRightEdgePotential = 5;
    for (int i = 0; i < n; ++i) {
        const double t = Services().times.data[i];
        EXPECT_DOUBLE_EQ(SystemValue(kSourcePotential, i), 1.0 + 0.5 * t) << i;
        EXPECT_DOUBLE_EQ(LayerValue(kRightEdgePotential, i), 1.0 + 0.5 * t) << i;
        EXPECT_DOUBLE_EQ(SystemValue(kPhotonFlux, i), photonRate * t) << i;
    }
}

using OhmicContactTest = CircuitRunTest;

TEST_F(OhmicContactTest, AContactHoldsItsConcentrationAndInjects)
{
    const double nc = 1e16;
    InjectingLayer(1.0, 300.0, nc, 1.0, 1e-2);
    Services().tFinal = 1e-6; // one transit time d^2 / (mu V)
    Run();
    ASSERT_TRUE(Messages().empty());
    const int n = Services().nTimes;
    ASSERT_GE(n, 2);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(Concentration(0, i)[0], static_cast<float>(nc)) << i;
    // The layer filled with holes from the contact and carries their current.
    EXPECT_GT(Concentration(0, n - 1)[100], 1e10f);
    EXPECT_GT(LayerValue(kAverageConduction, n - 1), 0.0);
}

// Mott-Gurney: a trap-free layer with an injecting ohmic contact carries
// j = 9/8 eps mu V^2 / d^3 once the transit is over; at a low temperature
// diffusion is negligible and j grows with V squared.
TEST_F(OhmicContactTest, SpaceChargeLimitedCurrentFollowsMottGurney)
{
    // The contact holds some thirty times the space charge of the current,
    // and the grid (2.5 nm) resolves its Debye length (4 nm).
    const double d = 1.0, mobility = 1e-2, T = 10.0, nc = 1e16;
    std::vector<double> currents;
    for (const double V : {2.0, 4.0}) {
        SetUp();
        InjectingLayer(d, T, nc, V, mobility, 401);
        // Ten transit times d^2 / (mu V).
        Services().tFinal = 10.0 * (d * 1e-4) * (d * 1e-4) / (mobility * V);
        Run();
        ASSERT_TRUE(Messages().empty());
        const int last = Services().nTimes - 1;
        currents.push_back(LayerValue(kAverageConduction, last));
        const double mottGurney = 9.0 / 8.0 * 3.0 * kEpsilon0PerCm * mobility * V * V / std::pow(d * 1e-4, 3);
        EXPECT_NEAR(currents.back() / mottGurney, 1.0, 0.05) << V;
    }
    const double slope = std::log(currents[1] / currents[0]) / std::log(2.0); // V doubles
    EXPECT_NEAR(slope, 2.0, 0.1);
}

} // namespace
