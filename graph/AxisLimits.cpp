/*
 * Turns requested or measured axis ranges into limits that can be shown with 14 significant
 * digits. MakeAxisLimits orders, widens, bounds and rounds a request, relying on roundOutward so
 * that rounding does not hide the ends of the range. FitLimitsToExtent and LogLimitsFromLimits
 * derive ranges from data and from Y limits without that rounding or bounding. All functions are
 * free of shared state.
 */
#include "graph/AxisLimits.h"

#include "formula/NumericRoutines.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kFlatExtent = 1e-300;
// More powers of ten than 14 digits can ever need.
constexpr int kMaxOutwardSteps = 20;

bool cutsOff(double limit, double requested, int direction)
{
    return direction < 0 ? limit > requested : limit < requested;
}

// `value` rounded to 14 digits and moved outward (direction -1 down, +1 up)
// until it holds `value`.
double roundOutward(double value, int direction)
{
    double limit = platform::roundToFourteenDigits(value);
    if (!cutsOff(limit, value, direction) || value == 0)
        return limit;
    // The decimal place of the 14th significant digit: 123.456 has its leading digit at 10^2, so
    // the first step is 10^-11. Zero has returned above, as it has no logarithm.
    const int lastDigit = static_cast<int>(std::floor(std::log10(std::fabs(value)))) - 13;
    for (int k = lastDigit; k < lastDigit + kMaxOutwardSteps; ++k) {
        limit = platform::roundToFourteenDigits(value + direction * formula::PowInt(10, k));
        if (!cutsOff(limit, value, direction))
            return limit;
    }
    return value;
}

} // namespace

bool LimitsMoved(AxisLimits before, AxisLimits after)
{
    if (before == after)
        return false;
    return platform::roundToFourteenDigits(before.min) != platform::roundToFourteenDigits(after.min) ||
        platform::roundToFourteenDigits(before.max) != platform::roundToFourteenDigits(after.max);
}

std::optional<AxisLimits> MakeAxisLimits(double min, double max, double multiplier)
{
    if (std::isnan(min) || std::isnan(max))
        return std::nullopt;
    // The negated comparison also catches a multiplier that is not a number.
    if (!(multiplier > 0) || !std::isfinite(multiplier))
        multiplier = 1;
    const double largest = kLargestShownValue / multiplier;
    if (min > max)
        std::swap(min, max);
    // Equal limits of 5 become 0 to 10.
    if (min == max) {
        const double width = min == 0 ? 1 : std::fabs(min);
        min -= width;
        max += width;
    }
    // Bounded twice: before rounding to bring in oversized or infinite requests, and afterwards
    // because moving outward may step past the bound again.
    min = std::max(roundOutward(std::max(min, -largest), -1), -largest);
    max = std::min(roundOutward(std::min(max, largest), +1), largest);
    if (!(max > min)) // both ends met at the same bound
        return max >= largest ? AxisLimits{0, largest} : AxisLimits{-largest, 0};
    return AxisLimits{min, max};
}

AxisLimits FitLimitsToExtent(bool measured, double extentMin, double extentMax, AxisLimits fallback)
{
    const double a = std::fabs(extentMin);
    const double b = std::fabs(extentMax);
    if (!measured || (a <= kFlatExtent && b <= kFlatExtent))
        return fallback;
    if (extentMax - extentMin > kFlatExtent)
        return {extentMin, extentMax};
    // A flat extent at 5 gives v = 5 and w = 5, hence 0 to 10; one at -5 gives -10 to 0.
    const double v = a > b ? extentMin : extentMax;
    const double w = extentMin < 0 && 0 < extentMax ? a + b : std::max(a, b);
    return {v - w, v + w};
}

AxisLimits LogLimitsFromLimits(AxisLimits y, double smallestMagnitude, double largestMagnitude)
{
    if (y.min > 0 && y.max > 0)
        return {std::log10(y.min), std::log10(y.max)};
    // Magnitudes of negative limits run the other way, so the ends trade places: -1000 to -10
    // becomes decades 1 to 3.
    if (y.min < 0 && y.max < 0)
        return {std::log10(-y.max), std::log10(-y.min)};
    const double largestLimit = std::max(std::fabs(y.min), std::fabs(y.max));
    const double upper = largestLimit == 0 ? 1 : std::log10(largestLimit);
    const bool recorded =
        smallestMagnitude > 0 && std::isfinite(smallestMagnitude) && smallestMagnitude < largestMagnitude;
    // Without a recorded magnitude, limits of -5 to 100 give decades 0 to 2.
    return {recorded ? std::log10(smallestMagnitude) : upper - 2, upper};
}
