/*
 * Checks two running sums that carry a rounding correction beside the sum, using series whose
 * small terms a plain double sum drops. The two differ in the sign of the correction: the value is
 * S - C after KahanAdd and S + C after CompensatedAdd.
 */
#include "model/numerics/CompensatedSum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace drift {
namespace {

TEST(KahanAdd, KeepsTenMillionTinyIncrementsThatANaiveSumLoses)
{
    double S = 1.0;
    double C = 0.0;
    double naive = 1.0;
    for (int i = 0; i < 10'000'000; ++i) {
        KahanAdd(&S, &C, 1e-16);
        // Half the spacing of doubles just above 1.0 is about 1.1e-16, so adding 1e-16 rounds back
        // to 1.0 every time.
        naive += 1e-16;
    }
    EXPECT_EQ(naive, 1.0);
    // Kahan's correction holds the excess of the sum: the value is S - C.
    EXPECT_NEAR(S - C, 1.0 + 1e-9, 2.3e-16);
    // The correction enters with the wrong sign here, which doubles its error, hence the wider
    // tolerance.
    EXPECT_NEAR(S + C, 1.0 + 1e-9, 4.5e-16);
}

// Large terms that cancel exactly, shuffled among small ones, leave an exact
// result that a naive running sum loses.
std::vector<double> cancellingSeries(unsigned seed, double remainder)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> magnitude(-20.0, 20.0);
    std::vector<double> terms;
    for (int i = 0; i < 500; ++i) {
        // i / 512 is exact in binary and ldexp only changes the exponent, so each pair cancels
        // without a rounding error of its own.
        const double big = std::ldexp(1.0 + static_cast<double>(i) / 512, static_cast<int>(magnitude(random)) + 40);
        terms.push_back(big);
        terms.push_back(-big);
    }
    std::shuffle(terms.begin(), terms.end(), random);
    terms.insert(terms.begin() + terms.size() / 2, remainder);
    return terms;
}

TEST(CompensatedAdd, SumsAreExactWhereNaiveSumsLoseDigits)
{
    struct Case {
        std::vector<double> terms;
        double exact;
    };
    const std::vector<Case> cases = {
        {{1e100, 1.0, -1e100}, 1.0},
        {{1.0, 1e-17, 1e-17, 1e-17, 1e-17, -1.0}, 4e-17},
        {cancellingSeries(7, 0.75), 0.75},
        {cancellingSeries(11, 3e-9), 3e-9},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        double S = 0.0;
        double C = 0.0;
        double naive = 0.0;
        for (double x : cases[i].terms) {
            CompensatedAdd(x, &S, &C);
            naive += x;
        }
        EXPECT_DOUBLE_EQ(S + C, cases[i].exact) << "case " << i;
        // Guards the test data: a series that a plain sum also gets right would prove nothing.
        EXPECT_NE(naive, cases[i].exact) << "case " << i << " should defeat a naive sum";
    }
}

TEST(CompensatedAdd, SubtractingTheSumLeavesExactlyTheOldResidual)
{
    for (double residual : {0.0, 1e-20, -3.5e-17}) {
        double S = 12345.678;
        double C = residual;
        CompensatedAdd(-12345.678, &S, &C);
        EXPECT_EQ(S + C, residual);
        if (residual == 0.0) {
            EXPECT_EQ(S, 0.0);
            EXPECT_EQ(C, 0.0);
        }
    }
}

TEST(CompensatedAdd, TinyTimeStepsAccumulateOntoALargeTime)
{
    CompensatedPair time{1000.0, 0.0};
    // A step of 1e-14 is under half the spacing of doubles at 1000, about 5.7e-14, so a plain sum
    // would stay at 1000.
    for (int i = 0; i < 1'000'000; ++i)
        CompensatedAdd(1e-14, &time);
    EXPECT_NEAR(time.sum + time.compensation, 1000.0 + 1e-8, 1e-13);
    EXPECT_GT(time.sum, 1000.0);
}

} // namespace
} // namespace drift
