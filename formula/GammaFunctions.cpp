/*
 * Evaluates the gamma function, its logarithm and the regularized incomplete gamma function.
 * Positive arguments go through LnGamma; the others are sorted into poles, out-of-range values and
 * a remainder that reflection maps back to LnGamma(1 - x). IncompleteGamma chooses between a
 * series and a continued fraction, which share one scaling factor, and drops the status they
 * return.
 */
#include "formula/GammaFunctions.h"

#include "formula/NumericRoutines.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace formula {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kReflectionLimit = -1e15;
constexpr int kMaxIterations = 10000;
constexpr double kEpsilon = 3e-15;
constexpr double kFpMin = 1e-200;

// Negative integers are the poles; -x fits a 64-bit integer above the limit.
bool isNegativeInteger(double x)
{
    double minusX = -x;
    return minusX == static_cast<double>(static_cast<std::int64_t>(minusX));
}

// The common factor e^-x x^a / Gamma(a) of both incomplete-gamma methods.
double incompleteGammaFactor(double a, double x)
{
    // Summing logarithms avoids overflow of the separate parts: Gamma(200) alone exceeds a double.
    return std::exp(-x + a * std::log(x) - LnAbsGamma(a));
}

} // namespace

double LnGamma(double x)
{
    static constexpr double kCoefficients[6] = {76.18009172947146,  -86.50532032941677,   24.01409824083091,
                                                -1.231739572450155, 0.001208650973866179, -0.000005395239384953};
    if (x == kInfinity) // the approximation would give inf - inf
        return kInfinity;
    double tmp = x + 5.5;
    tmp -= (x + 0.5) * std::log(tmp);
    double series = 1.000000000190015;
    for (int j = 1; j <= 6; ++j)
        series += kCoefficients[j - 1] / (x + j);
    // The series stands for Gamma(x + 1); dividing by x steps back to Gamma(x).
    return std::log(2.5066282746310005 * series / x) - tmp;
}

double LnAbsGamma(double x)
{
    if (x == 0) // both zeros: the pole at the origin
        return kInfinity;
    if (x > 0)
        return LnGamma(x);
    // The negated comparison also catches not-a-number.
    if (!(x >= kReflectionLimit))
        return kNotANumber;
    if (isNegativeInteger(x))
        return kInfinity;
    // Reflection: Gamma(x) Gamma(1 - x) = pi / sin(pi x), and sin(pi (1 - x)) equals sin(pi x).
    // For x = -0.5 this is ln(pi) - LnGamma(1.5), about 1.2655.
    return std::log(std::fabs(std::numbers::pi / std::sin(std::numbers::pi * (1 - x)))) - LnGamma(1 - x);
}

double GammaFunction(double x)
{
    if (x == 0)
        return std::signbit(x) ? -kInfinity : kInfinity;
    if (x > 0)
        return std::exp(LnGamma(x));
    if (!(x >= kReflectionLimit))
        return kNotANumber;
    // The sign is that of the limit from below: Gamma is positive between -2 and -1, so -1 gives
    // +infinity.
    if (isNegativeInteger(x))
        return static_cast<std::int64_t>(-x) % 2 == 0 ? -kInfinity : kInfinity;
    return (std::numbers::pi / std::sin(std::numbers::pi * (1 - x))) / std::exp(LnGamma(1 - x));
}

double IncompleteGamma(double a, double x)
{
    if (x == kInfinity && a > 0) // the continued fraction would give inf * 0
        return 1;
    double result = 0;
    // Negated so that a not-a-number x takes the series, which passes it on to the result.
    if (!(x >= a + 1)) {
        GammaSeries(result, a, x);
        return result;
    }
    GammaContinuedFraction(result, a, x);
    return 1 - result;
}

int GammaSeries(double& result, double a, double x)
{
    // Leaves before the factor would take the logarithm of zero or of a negative number.
    if (x <= 0) {
        result = 0;
        return x < 0 ? 1 : 0;
    }
    double ap = a;
    double sum = 1 / a;
    double del = sum;
    for (int n = 1; n <= kMaxIterations; ++n) {
        ap += 1;
        // For a = 1, x = 1 the terms are 1, 1/2, 1/6, ..., with sum e - 1; the factor 1/e then
        // gives 0.632.
        del = del * x / ap;
        sum += del;
        if (std::fabs(del) < std::fabs(sum) * kEpsilon) {
            result = sum * incompleteGammaFactor(a, x);
            return 0;
        }
    }
    result = sum * incompleteGammaFactor(a, x);
    return 2;
}

int GammaContinuedFraction(double& result, double a, double x)
{
    double b = x + 1 - a;
    double c = 1 / kFpMin;
    double d = 1 / b;
    double h = d;
    int status = 1;
    for (int i = 1; i <= kMaxIterations; ++i) {
        // For a = 1 the first numerator is 0, so del is 1, h stays 1/x and the result is e^-x
        // after one step.
        double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        // A vanishing denominator is replaced by a tiny value, so that the divisions here and in
        // the next step stay finite.
        if (std::fabs(d) < kFpMin)
            d = kFpMin;
        c = b + an / c;
        if (std::fabs(c) < kFpMin)
            c = kFpMin;
        d = 1 / d;
        double del = d * c;
        h *= del;
        if (std::fabs(del - 1) < kEpsilon) {
            status = 0;
            break;
        }
    }
    result = incompleteGammaFactor(a, x) * h;
    return status;
}

} // namespace formula
