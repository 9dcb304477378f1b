#pragma once
#include <optional>

// The lower and upper limit of an axis, in axis units (decades on a log10
// axis). The setters below keep max above min.
struct AxisLimits {
    double min = 0.0;
    double max = 0.0;

    bool operator==(const AxisLimits&) const = default;
};

// Shown values (axis values times the multiplier) never go beyond this.
inline constexpr double kLargestShownValue = 1e150;

// Whether limits moved from `before` to `after`: a limit differs within its
// first 14 significant digits, the digits the axis dialogs show and read back.
bool LimitsMoved(AxisLimits before, AxisLimits after);

// The limit setter of the graph axes: each limit is rounded to 14 significant
// digits, moved outward by successive powers of ten until it no longer cuts
// off the requested value, and kept within +-1e150 / multiplier. Reversed
// limits are swapped and equal ones widened (0 to -1..1, v to v -+ |v|), so
// max is always above min. Nothing when a limit is not a number.
std::optional<AxisLimits> MakeAxisLimits(double min, double max, double multiplier);

// Y limits that fit a measured data extent: the extent itself when it is wider
// than 1e-300; a flat extent around its larger value v, widened by |v| (or by
// the distance between its ends when it holds 0 inside); `fallback` when
// nothing was measured or the extent lies within 1e-300 of 0.
AxisLimits FitLimitsToExtent(bool measured, double extentMin, double extentMax, AxisLimits fallback);

// Limits (min below max) that hold or touch 0, where a log10(|y|) axis
// takes its lower decade from the data.
inline bool RangeHoldsZero(AxisLimits y)
{
    return y.min <= 0 && y.max >= 0;
}

// Decade limits of the log10(|y|) axis for the Y limits `y`. When the limits
// hold or touch 0, the lower decade comes from the smallest non-zero magnitude
// of the data when the stroke build recorded one below the largest, else it
// lies two decades below the upper one.
AxisLimits LogLimitsFromLimits(AxisLimits y, double smallestMagnitude, double largestMagnitude);
