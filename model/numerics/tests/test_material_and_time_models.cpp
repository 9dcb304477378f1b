/*
 * Checks the silicon mobility formulas at points where they reduce to simple closed forms, then
 * the time dependence of potential and photon flux. The potential functions depend on their
 * arguments alone, while the pulse train writes the time of its next pulse back into p[0]. Its
 * tests therefore reuse one parameter list from call to call, and the order of those calls
 * matters.
 */
#include "model/numerics/SiliconMobility.h"
#include "model/numerics/TimeDependence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace drift {
namespace {

TEST(SiliconMobility, LowFieldUndopedValuesAtRoomTemperature)
{
    EXPECT_NEAR(SiElectronMobility(0, 0, 300), 0.143, 1e-15);
    EXPECT_NEAR(SiHoleMobility(0, 0, 300), 0.0479, 1e-15);
}

TEST(SiliconMobility, DopingLowersAndFieldSaturatesTheMobility)
{
    // At N equal to the reference concentration the doping term halves the
    // excess over the minimum mobility.
    EXPECT_NEAR(SiElectronMobility(0, 1.07e23, 300), 0.00552 + (0.143 - 0.00552) / 2, 1e-15);
    EXPECT_NEAR(SiHoleMobility(0, 1.6e23, 300), 0.00497 + (0.0479 - 0.00497) / 2, 1e-15);
    // Velocity saturation: mu0 E / vsat = 1 gives mu0 / sqrt(2) for electrons
    // and mu0 / 2 for holes, for either sign of the field.
    for (double sign : {1.0, -1.0}) {
        // The field is vsat / mu0 with vsat 107000, which makes the ratio mu0 E / vsat exactly the
        // 1 that the closed form needs.
        EXPECT_NEAR(SiElectronMobility(sign * 107000 / 0.143, 0, 300), 0.143 / std::sqrt(2.0), 1e-15);
        EXPECT_NEAR(SiHoleMobility(sign * 106000 / 0.0479, 0, 300), 0.0479 / 2, 1e-15);
    }
    // Warmer lattice, lower mobility.
    EXPECT_NEAR(SiElectronMobility(0, 0, 600), 0.143 * std::pow(2.0, -2.3), 1e-15);
    // 600 is twice the reference temperature of 300, so the power law reduces to a power of 2.
    EXPECT_NEAR(SiHoleMobility(0, 0, 600), 0.0479 * std::pow(2.0, -2.2), 1e-15);
}

struct Sample {
    double t;
    double expected;
};

// For pulses {1, 5, 0.5, 2} at t = 3.2, 2.2 has elapsed, which is one whole period; 2.2 <= 1 * 2 +
// 0.5, so the second pulse is on. At 2.9 no period is complete and 1.9 > 0.5, so it is off. The
// linear change stops at its end time: 2 * (3 - 1) = 4 also at t = 10.
TEST(PotentialTimeDependence, KnownValuesOfEachType)
{
    const struct {
        int type;
        std::vector<double> p;
        std::vector<Sample> samples;
    } cases[] = {
        {kPotentialPulses, {1, 5, 0.5, 2}, {{1, 5}, {1.5, 5}, {3.2, 5}, {0.99, 0}, {1.6, 0}, {2.9, 0}}},
        {kPotentialLinear, {1, 2, 3}, {{0.5, 0}, {2, 2}, {3, 4}, {10, 4}}},
        {kPotentialSine, {1, 3, 0.25}, {{1, 0}, {0.5, 0}, {2, 3}, {3, 0}}},
        // A period of 0 is one pulse.
        {kPotentialPulses, {1, 5, 0.5, 0}, {{1.2, 5}, {1.5, 5}, {1.6, 0}, {3.2, 0}}},
        {kPotentialConstant, {1, 5, 0.5, 2}, {{1.2, 0}}},
        {7, {1, 5, 0.5, 2}, {{1.2, 0}}},
        // Zero height or amplitude: no time dependence at all.
        {kPotentialPulses, {1, 0, 0.5, 2}, {{1.2, 0}}},
        {kPotentialSine, {1, 0, 0.25}, {{2, 0}}},
        // Lists too short for their type.
        {kPotentialPulses, {1, 5, 0.5}, {{1.2, 0}}},
        {kPotentialLinear, {1, 2}, {{2, 0}}},
        {kPotentialSine, {}, {{2, 0}}},
    };
    for (const auto& c : cases) {
        for (const Sample& s : c.samples)
            EXPECT_NEAR(PotentialTimeDependence(s.t, c.type, c.p), s.expected, 1e-12)
                << "type " << c.type << " t " << s.t;
    }
}

// The period count of 1e12 does not fit a 32-bit integer, so it has to stay a double. Doubles
// still hold quarters exactly at this size, so 0.25 falls inside the pulse of 0.5 and 0.75 outside
// it.
TEST(PotentialTimeDependence, PulseCountBeyondTheIntegerRangeStaysExact)
{
    const std::vector<double> p = {0, 5, 0.5, 1};
    EXPECT_EQ(PotentialTimeDependence(1e12 + 0.25, kPotentialPulses, p), 5);
    EXPECT_EQ(PotentialTimeDependence(1e12 + 0.75, kPotentialPulses, p), 0);
}

TEST(PhotonFluxTimeDependence, PulsesAndLinearChangeMatchThePotentialForms)
{
    std::vector<double> pulses = {1, 5, 0.5, 2};
    std::vector<double> linear = {1, 2, 3};
    for (double t : {0.5, 1.0, 1.5, 1.6, 2.9, 3.2, 10.0}) {
        EXPECT_EQ(PhotonFluxTimeDependence(t, kPhotonFluxPulses, pulses),
                  PotentialTimeDependence(t, kPotentialPulses, pulses));
        EXPECT_EQ(PhotonFluxTimeDependence(t, kPhotonFluxLinear, linear),
                  PotentialTimeDependence(t, kPotentialLinear, linear));
    }
}

// One list p runs through all steps, so each row starts from the pulse time the row before left.
// At t = 2.7 the next pulse is still 1.5: trunc(1.2 / 0.5) = 2 intervals have gone by, and 1.5 + 3
// * 0.5 = 3.0 becomes the next one. The pulses at 1.5, 2.0 and 2.5 are passed without delivery.
TEST(PhotonFluxTimeDependence, PulseTrainDeliversOnlyAtExactPulseTimesAndAdvances)
{
    std::vector<double> p = {1, 1e20, 0.5};
    const struct {
        double t;
        double photons;
        double nextPulse;
    } steps[] = {{0.5, 0, 1.0}, {1.0, 1e20, 1.5}, {1.2, 0, 1.5}, {2.7, 0, 3.0}, {3.0, 1e20, 3.5}, {3.5, 1e20, 4.0}};
    for (const auto& s : steps) {
        EXPECT_EQ(PhotonFluxTimeDependence(s.t, kPhotonFluxPulseTrain, p), s.photons) << s.t;
        EXPECT_EQ(p[0], s.nextPulse) << s.t;
        EXPECT_GT(p[0], s.t);
    }
}

TEST(PhotonFluxTimeDependence, PulseTrainWithoutIntervalIsASinglePulse)
{
    const double never = std::numeric_limits<double>::infinity();
    std::vector<double> hit = {1, 7, 0};
    EXPECT_EQ(PhotonFluxTimeDependence(0.5, kPhotonFluxPulseTrain, hit), 0);
    EXPECT_EQ(PhotonFluxTimeDependence(1.0, kPhotonFluxPulseTrain, hit), 7);
    EXPECT_EQ(hit[0], never);
    // The same instant asked for again gives nothing, because the next pulse is now at infinity.
    EXPECT_EQ(PhotonFluxTimeDependence(1.0, kPhotonFluxPulseTrain, hit), 0);

    std::vector<double> missed = {1, 7, 0};
    EXPECT_EQ(PhotonFluxTimeDependence(1.5, kPhotonFluxPulseTrain, missed), 0);
    EXPECT_EQ(missed[0], never);
}

TEST(PhotonFluxTimeDependence, ZeroPhotonsOrUnknownTypeGiveNothing)
{
    std::vector<double> p = {1, 0, 0.5};
    EXPECT_EQ(PhotonFluxTimeDependence(1.0, kPhotonFluxPulseTrain, p), 0);
    // Zero photons return before the train is advanced, so p[0] stays at 1.0 although t has
    // reached it.
    EXPECT_EQ(p[0], 1.0);
    std::vector<double> q = {1, 5, 0.5, 2};
    EXPECT_EQ(PhotonFluxTimeDependence(1.0, kPhotonFluxConstant, q), 0);
    EXPECT_EQ(PhotonFluxTimeDependence(1.0, 9, q), 0);
}

} // namespace
} // namespace drift
