/*
 * Checks the gamma function, the logarithm of its absolute value and the regularized incomplete
 * gamma integral against closed forms and the C library. Near-equality covers ordinary arguments,
 * while poles, overflow and NaN are compared exactly. The last two tests cover the combined
 * incomplete gamma routine, then the series and continued fraction routines with their status
 * codes.
 */
#include "formula/GammaFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace formula;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::nan("");

TEST(GammaFunction, KnownValuesPolesAndLimits)
{
    EXPECT_NEAR(GammaFunction(5), 24, 24 * 1e-14);
    EXPECT_NEAR(GammaFunction(0.5), std::sqrt(std::numbers::pi), 1e-13);
    EXPECT_NEAR(GammaFunction(-0.5), -2 * std::sqrt(std::numbers::pi), 1e-12);
    EXPECT_NEAR(GammaFunction(-1.5), 4.0 / 3 * std::sqrt(std::numbers::pi), 1e-12);
    EXPECT_NEAR(GammaFunction(10.3) / std::tgamma(10.3), 1, 1e-12);
    // At zero the infinity takes the sign of the zero; at negative integers it alternates,
    // starting with plus at -1.
    EXPECT_EQ(GammaFunction(0.0), kInf);
    EXPECT_EQ(GammaFunction(-0.0), -kInf);
    EXPECT_EQ(GammaFunction(-1), kInf);
    EXPECT_EQ(GammaFunction(-2), -kInf);
    EXPECT_EQ(GammaFunction(-3), kInf);
    // 199! is beyond the range of double, so the result overflows to infinity.
    EXPECT_EQ(GammaFunction(200), kInf);
    EXPECT_EQ(GammaFunction(kInf), kInf);
    EXPECT_TRUE(std::isnan(GammaFunction(-2e15)));
    EXPECT_TRUE(std::isnan(GammaFunction(-kInf)));
    EXPECT_TRUE(std::isnan(GammaFunction(kNan)));
}

TEST(LnAbsGamma, KnownValuesAndPoles)
{
    EXPECT_NEAR(LnAbsGamma(-0.5), std::log(2 * std::sqrt(std::numbers::pi)), 1e-12);
    EXPECT_NEAR(LnAbsGamma(1), 0, 1e-14);
    EXPECT_NEAR(LnAbsGamma(100) / std::lgamma(100.0), 1, 1e-12);
    EXPECT_NEAR(LnAbsGamma(-7.25), std::lgamma(-7.25), 1e-11);
    EXPECT_EQ(LnAbsGamma(-3), kInf);
    EXPECT_EQ(LnAbsGamma(0), kInf);
    EXPECT_EQ(LnAbsGamma(-0.0), kInf);
    EXPECT_EQ(LnAbsGamma(-1e15), kInf); // still within the reflection range: an integer
    EXPECT_TRUE(std::isnan(LnAbsGamma(-2e15)));
    EXPECT_TRUE(std::isnan(LnAbsGamma(kNan)));
}

TEST(IncompleteGamma, KnownValuesOnBothSidesOfTheSwitch)
{
    // For a = 1 the closed form is 1 - e^-x; the points crowd around x = a + 1 = 2.
    for (double x : {0.1, 1.0, 1.999, 2.0, 2.001, 5.0, 30.0})
        EXPECT_NEAR(IncompleteGamma(1, x), 1 - std::exp(-x), 1e-13) << x;
    // P(1/2, x) = erf(sqrt(x)).
    for (double x : {0.3, 1.4999, 1.5, 1.5001, 4.0, 20.0})
        EXPECT_NEAR(IncompleteGamma(0.5, x), std::erf(std::sqrt(x)), 1e-13) << x;
    EXPECT_EQ(IncompleteGamma(3, 0), 0);
    EXPECT_EQ(IncompleteGamma(3, -1), 0);
    EXPECT_NEAR(IncompleteGamma(3, kInf), 1, 0);
}

TEST(IncompleteGamma, MethodStatuses)
{
    double result = -1;
    // A negative x gives status 1 and still writes the result, replacing the -1 set above.
    EXPECT_EQ(GammaSeries(result, 2, -1), 1);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(GammaSeries(result, 2, 0), 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(GammaSeries(result, 2, 1), 0);
    EXPECT_NEAR(result, 1 - 2 * std::exp(-1.0), 1e-14);
    EXPECT_EQ(GammaSeries(result, 2, kNan), 2); // never converges
    EXPECT_TRUE(std::isnan(result));

    // This routine yields the upper tail Q, whereas the series yields P = 1 - Q.
    EXPECT_EQ(GammaContinuedFraction(result, 2, 5), 0);
    EXPECT_NEAR(result, 6 * std::exp(-5.0), 1e-14); // Q(2, 5) = (1 + 5) e^-5
}

} // namespace
