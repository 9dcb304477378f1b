/*
 * Checks adaptive numerical integration over finite and infinite ranges and with sine or cosine
 * weights. Three helpers wrap a lambda in an integrand, allocate the work arrays, run the
 * integrator and gather its outputs in one record. The tests compare results with closed forms,
 * and evaluation counts with the number of subintervals. Others cover rejected input, exhausted
 * subdivision, NaN and infinity, and an integrand that gives up midway.
 */
#include "formula/Integration.h"
#include "formula/NumericRoutines.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

namespace formula {
namespace {

// Adapts a callable to the integrator's interface and counts evaluations, so that the reported
// neval can be checked against real calls.
struct FunctionIntegrand final : Integrand {
    std::function<double(double)> f;
    int calls = 0;
    // A negative value means the integrand doesn't give up.
    int abandonAfter = -1;
    explicit FunctionIntegrand(std::function<double(double)> function)
        : f(std::move(function))
    {
    }
    bool evaluate(double x, double& value) override
    {
        // Tested before counting, so a refused evaluation isn't included: with a limit of 5, the
        // sixth request fails and calls stays at 5.
        if (abandonAfter >= 0 && calls >= abandonAfter)
            return false;
        ++calls;
        value = f(x);
        return true;
    }
};

// Fields start at -1 so that an output the integrator failed to write stands out; zero would look
// like a valid answer.
struct Outcome {
    double result = -1, abserr = -1;
    std::int32_t neval = -1, ier = -1, last = -1;
    int calls = 0;
};

Outcome finite(std::function<double(double)> f, double a, double b, double epsabs = 0, double epsrel = 1e-10,
               int limit = 200, int lenw = -1)
{
    FunctionIntegrand integrand(std::move(f));
    Outcome o;
    // A negative lenw asks for the required 4 * limit; a test passes its own length to provoke
    // rejection.
    if (lenw < 0)
        lenw = 4 * limit;
    // At least one element is allocated, so data() points to real storage even when limit and lenw
    // are 0.
    std::vector<double> work(std::max(lenw, 1));
    std::vector<std::int32_t> iwork(std::max(limit, 1));
    IntegrateFinite(integrand, a, b, epsabs, epsrel, o.result, o.abserr, o.neval, o.ier, limit, lenw, o.last,
                    iwork.data(), work.data());
    o.calls = integrand.calls;
    return o;
}

// inf selects the range: 1 runs from bound to plus infinity, -1 from minus infinity to bound, and
// 2 covers the whole line.
Outcome infinite(std::function<double(double)> f, double bound, int inf)
{
    FunctionIntegrand integrand(std::move(f));
    Outcome o;
    std::vector<double> work(800);
    std::vector<std::int32_t> iwork(200);
    IntegrateInfinite(integrand, bound, inf, 0, 1e-10, o.result, o.abserr, o.neval, o.ier, 200, 800, o.last,
                      iwork.data(), work.data());
    o.calls = integrand.calls;
    return o;
}

// integr selects the weight: 1 for cos(omega x), 2 for sin(omega x). leniw allows leniw / 2
// subintervals, and maxp1 limits the stored Chebyshev moments.
Outcome oscillatory(std::function<double(double)> f, double a, double b, double omega, int integr, int leniw = 400,
                    int maxp1 = 100)
{
    FunctionIntegrand integrand(std::move(f));
    Outcome o;
    // The defaults give 2 * 400 + 25 * 100 = 3300 doubles.
    const int lenw = 2 * leniw + 25 * maxp1;
    std::vector<double> work(lenw);
    std::vector<std::int32_t> iwork(leniw);
    IntegrateOscillatory(integrand, a, b, omega, integr, 0, 1e-10, o.result, o.abserr, o.neval, o.ier, leniw, maxp1,
                         lenw, o.last, iwork.data(), work.data());
    o.calls = integrand.calls;
    return o;
}

TEST(Integration, FiniteIntegralsOfKnownValue)
{
    struct Case {
        const char* name;
        std::function<double(double)> f;
        double a, b, expected;
    };
    // The peak has the antiderivative 100 atan(100 x), which gives 200 atan(100) over [-1, 1].
    const Case cases[] = {
        {"polynomial", [](double x) { return x * x; }, 0, 1, 1.0 / 3},
        {"reversed limits", [](double x) { return x * x; }, 1, 0, -1.0 / 3},
        {"end-point singularity", [](double x) { return 1 / std::sqrt(x); }, 0, 1, 2.0},
        {"logarithmic singularity", [](double x) { return std::log(x); }, 0, 1, -1.0},
        {"peak", [](double x) { return 1 / (1e-4 + x * x); }, -1, 1, 2 * std::atan(100.0) * 100},
    };
    for (const Case& c : cases) {
        Outcome o = finite(c.f, c.a, c.b);
        EXPECT_EQ(o.ier, IntegrationOk) << c.name;
        EXPECT_NEAR(o.result, c.expected, 1e-9 * std::fabs(c.expected)) << c.name;
        EXPECT_LE(o.abserr, 1e-9 * std::fabs(c.expected)) << c.name;
        // The first interval costs 21 points and each bisection evaluates two halves, 42 more.
        // Three subintervals therefore take 21 + 2 * 42 = 105.
        EXPECT_EQ(o.neval, 42 * o.last - 21) << c.name;
        EXPECT_EQ(o.neval, o.calls) << c.name;
    }
}

TEST(Integration, EmptyIntervalUsesOneRuleAndReportsZero)
{
    Outcome o = finite([](double x) { return x; }, 2, 2);
    EXPECT_EQ(o.ier, 0);
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.abserr, 0);
    EXPECT_EQ(o.neval, 21);
    EXPECT_EQ(o.last, 1);
}

TEST(Integration, InvalidInputComputesNothing)
{
    auto f = [](double x) { return x; };
    // The three rejected inputs are a relative tolerance too small with no absolute one, a limit
    // of 0, and a work length of 19 where 4 * 5 = 20 is needed.
    for (Outcome o : {finite(f, 0, 1, 0, 1e-15), finite(f, 0, 1, 0, 1e-10, 0, 0), finite(f, 0, 1, 0, 1e-10, 5, 19)}) {
        EXPECT_EQ(o.ier, IntegrationInvalidInput);
        EXPECT_EQ(o.result, 0);
        EXPECT_EQ(o.last, 0);
        EXPECT_EQ(o.neval, 0);
        EXPECT_EQ(o.calls, 0);
    }
}

TEST(Integration, SubdivisionLimitAndDivergenceAreReported)
{
    // sin(1/x) oscillates too quickly near 0.001 for three subintervals to reach the tolerance.
    Outcome limited = finite([](double x) { return std::sin(1 / x); }, 0.001, 1, 0, 1e-12, 3);
    EXPECT_EQ(limited.ier, IntegrationSubdivisionLimit);
    EXPECT_EQ(limited.last, 3);
    Outcome divergent = finite([](double x) { return 1 / x; }, 0, 1);
    // Which failure status a divergent integral gets isn't fixed here, only that it isn't success
    // and doesn't exceed IntegrationDivergent.
    EXPECT_NE(divergent.ier, IntegrationOk);
    EXPECT_LE(divergent.ier, IntegrationDivergent);
}

TEST(Integration, NotANumberEndsWithStatus10AndRestoresTheEnvironment)
{
    // A rounding mode other than the default is needed to show that the integrator puts back the
    // caller's mode.
    std::fesetround(FE_UPWARD);
    std::feclearexcept(FE_ALL_EXCEPT);
    Outcome o = finite([](double x) { return x > 0.7 ? std::numeric_limits<double>::quiet_NaN() : x; }, 0, 1);
    EXPECT_EQ(o.ier, IntegrationFloatingPoint);
    Outcome overflow = finite([](double x) { return x > 0.5 ? std::numeric_limits<double>::infinity() : x; }, 0, 1);
    EXPECT_EQ(overflow.ier, IntegrationFloatingPoint);
    EXPECT_EQ(std::fegetround(), FE_UPWARD);
    // The mode belongs to the thread, so it must go back to nearest or later tests would compute
    // with upward rounding.
    std::fesetround(FE_TONEAREST);
}

TEST(Integration, AbandonedIntegrandStopsAtOnce)
{
    FunctionIntegrand integrand([](double x) { return x; });
    integrand.abandonAfter = 5;
    std::vector<double> work(800);
    std::vector<std::int32_t> iwork(200);
    double result = 0, abserr = 0;
    std::int32_t neval = 0, ier = 0, last = 0;
    IntegrateFinite(integrand, 0, 1, 0, 1e-5, result, abserr, neval, ier, 200, 800, last, iwork.data(), work.data());
    EXPECT_EQ(ier, IntegrationAbandoned);
    EXPECT_EQ(integrand.calls, 5);
}

TEST(Integration, InfiniteRangesOfKnownValue)
{
    Outcome up = infinite([](double x) { return std::exp(-x); }, 0, 1);
    EXPECT_EQ(up.ier, 0);
    EXPECT_NEAR(up.result, 1, 1e-10);
    // Infinite ranges use a 15-point rule, so the count is 15 + 30 * (last - 1).
    EXPECT_EQ(up.neval, 30 * up.last - 15);
    Outcome down = infinite([](double x) { return std::exp(x); }, 1, -1);
    EXPECT_EQ(down.ier, 0);
    EXPECT_NEAR(down.result, std::exp(1.0), 1e-9);
    // The bound of 123 has no effect on the whole line. Each point is evaluated at both x and -x,
    // which doubles the count below to 60 * last - 30.
    Outcome line = infinite([](double x) { return std::exp(-x * x); }, 123, 2);
    EXPECT_EQ(line.ier, 0);
    EXPECT_NEAR(line.result, std::sqrt(std::numbers::pi), 1e-10);
    EXPECT_EQ(line.neval, 60 * line.last - 30);
    EXPECT_EQ(line.neval, line.calls);
    Outcome slow = infinite([](double x) { return 1 / (1 + x * x); }, 0, 1);
    EXPECT_NEAR(slow.result, std::numbers::pi / 2, 1e-9);
}

TEST(Integration, OscillatoryWeightsOfKnownValue)
{
    // Integrals of x cos(w x) and x sin(w x) over [0, 1]: w = 20 takes the
    // moments from the tridiagonal system, w = 200 by forward recursion.
    for (double w : {20.0, 200.0, 3.0}) {
        // Both closed forms come from integrating by parts.
        const double cosine = std::sin(w) / w + (std::cos(w) - 1) / (w * w);
        const double sine = -std::cos(w) / w + std::sin(w) / (w * w);
        Outcome c = oscillatory([](double x) { return x; }, 0, 1, w, 1);
        Outcome s = oscillatory([](double x) { return x; }, 0, 1, w, 2);
        EXPECT_EQ(c.ier, 0) << w;
        EXPECT_NEAR(c.result, cosine, 1e-12) << w;
        EXPECT_EQ(s.ier, 0) << w;
        EXPECT_NEAR(s.result, sine, 1e-12) << w;
        EXPECT_EQ(c.neval, c.calls);
        // Sine is odd, so negating the frequency must negate the result.
        Outcome negative = oscillatory([](double x) { return x; }, 0, 1, -w, 2);
        EXPECT_NEAR(negative.result, -sine, 1e-12) << w;
    }
    // A smooth non-polynomial factor over many periods.
    const double w = 50;
    const double expected = (1 - std::exp(-1.0) * (std::cos(w) - w * std::sin(w))) / (1 + w * w);
    Outcome e = oscillatory([](double x) { return std::exp(-x); }, 0, 1, w, 1);
    EXPECT_NEAR(e.result, expected, 1e-12);
}

TEST(Integration, OscillatoryEdgeCases)
{
    // With omega 0 the cosine weight is 1, leaving the plain integral of x squared.
    Outcome plain = oscillatory([](double x) { return x * x; }, 0, 1, 0, 1);
    EXPECT_EQ(plain.ier, 0);
    EXPECT_NEAR(plain.result, 1.0 / 3, 1e-13);
    // leniw = 3 leaves room for 3 / 2 = 1 subinterval, so the run stops after the first with the
    // limit status.
    Outcome one = oscillatory([](double x) { return std::exp(x); }, 0, 10, 30, 1, 3);
    EXPECT_EQ(one.last, 1);
    EXPECT_EQ(one.ier, IntegrationSubdivisionLimit);
    Outcome badWeight = oscillatory([](double x) { return x; }, 0, 1, 1, 3);
    EXPECT_EQ(badWeight.ier, IntegrationInvalidInput);
    EXPECT_EQ(badWeight.calls, 0);
    // With room for only one set of moments the result must still be accurate; 2501 is 1 + 50 *
    // 50.
    Outcome fewMoments = oscillatory([](double x) { return std::exp(-x); }, 0, 1, 50, 1, 400, 1);
    EXPECT_NEAR(fewMoments.result, (1 - std::exp(-1.0) * (std::cos(50.0) - 50 * std::sin(50.0))) / 2501, 1e-12);
}

TEST(Integration, MachineConstants)
{
    // In order: the smallest normal double, the largest finite one, 2^-53, 2^-52 and log10(2).
    EXPECT_EQ(MachineConstant(1), 2.2250738585072014e-308);
    EXPECT_EQ(MachineConstant(2), 1.7976931348623157e308);
    EXPECT_EQ(MachineConstant(3), 1.1102230246251565e-16);
    EXPECT_EQ(MachineConstant(4), 2.220446049250313e-16);
    EXPECT_DOUBLE_EQ(MachineConstant(5), 0.3010299956639812);
}

} // namespace
} // namespace formula
