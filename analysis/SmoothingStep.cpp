/*
 * Checks, measures and smooths an index range of a curve. SmoothValues passes the record's
 * settings to the kernel of the chosen method and relies on its caller for a valid range.
 * SmoothProfiles is such a caller: for each stored time it finds the range on that profile's own
 * nodes, has CheckSmoothingRange judge it, and only then lets SmoothValues write into the profile.
 */
#include "analysis/SmoothingStep.h"

#include "analysis/AnalysisStrings.h"
#include "analysis/SmoothingMethods.h"
#include "formula/NumericRoutines.h"

#include <cmath>

namespace analysis {
namespace {

// Searches whichever node array the profile has; the double one is taken if it is present.
int findPoint(int direction, double x, const formula::NodeProfileData& grid, std::string_view format)
{
    if (grid.nodesDouble)
        return formula::FindPointIndexByX(direction, x, grid.nodesDouble, format, grid.nodeCount);
    return formula::FindPointIndexByX(direction, x, grid.nodesFloat, format, grid.nodeCount);
}

} // namespace

uint32_t CheckSmoothingRange(const SMOOTHINGOPTIONS& r, const CurvePoints& curve, std::string_view xFormat)
{
    using namespace analysisString;
    // Limits that differ only beyond the printed digits count as equal and are refused. The
    // negated comparison also refuses a NaN.
    if (!(formula::PrintedValue(r.xMin, xFormat) < formula::PrintedValue(r.xMax, xFormat)))
        return XMaxNotAboveXMin;
    const int first = r.firstPoint;
    const int last = r.lastPoint;
    // With first = 4, last must be at least 6. The index tests come first because curve.X is read
    // right after them.
    if (first < 0 || last >= curve.count || last < first + 2 ||
        !(formula::PrintedValue(curve.X(last), xFormat) > formula::PrintedValue(curve.X(first), xFormat)))
        return SmoothingRangeTooShort;
    // Compares the stored values, not the printed ones, since the kernels divide by the stored
    // steps.
    for (int i = first; i < last; ++i)
        if (!(curve.X(i + 1) > curve.X(i)))
            return SmoothingRangeTooShort;
    return 0;
}

SmoothingStatistics RangeStatistics(const CurvePoints& curve, int first, int last)
{
    // The neighbours are included because the steps from them into the range change when its end
    // points are smoothed.
    const int lo = first > 0 ? first - 1 : first;
    const int hi = last < curve.count - 1 ? last + 1 : last;
    const double span = curve.X(hi) - curve.X(lo);
    const double slope = (curve.Y(hi) - curve.Y(lo)) / span;
    double area = 0.0;
    double squares = 0.0;
    for (int i = lo + 1; i <= hi; ++i) {
        const double dx = curve.X(i) - curve.X(i - 1);
        const double dy = curve.Y(i) - curve.Y(i - 1);
        area += dx * (curve.Y(i) + curve.Y(i - 1)) / 2;
        squares += (dy - slope * dx) * (dy - slope * dx);
    }
    const int steps = hi - lo;
    // Dividing by steps - 1 needs at least two steps, which three points give. For X 0, 1, 2 and Y
    // 0, 3, 2 the slope is 1, the deviations are 2 and -2, and the results are average 4 / 2 = 2
    // and error sqrt(8 / 1) = 2.83.
    return {area / span, std::sqrt(squares / (steps - 1))};
}

int SmoothValues(SmoothingMethod method, const SMOOTHINGOPTIONS& r, int cycles, const SmoothedValues& v, int first,
                 int last, void* owner)
{
    switch (method) {
    case SmoothingMethod::ThreePoint:
        return SmoothThreePoint(v.x, v.y, v.xIsDouble, v.yIsDouble, v.count, first, last, r.direction,
                                r.maxInflectionInterval, r.yThreshold, cycles);
    case SmoothingMethod::Exponential:
        return SmoothExponential(v.y, v.yIsDouble, v.count, first, last, r.direction, r.alpha, r.useCurrentValue,
                                 r.autoMargin, r.margin, cycles, owner);
    case SmoothingMethod::AdaptiveExponential:
        return SmoothAdaptiveExponential(v.y, v.yIsDouble, v.count, first, last, r.direction, r.adaptiveParameter,
                                         r.adaptiveMargin, cycles, owner);
    // Leaves the switch for the call below, which makes a single application and ignores cycles.
    case SmoothingMethod::ThreePointOld: break;
    }
    return SmoothThreePointOld(v.x, v.y, v.xIsDouble, v.yIsDouble, v.count, first, last, r.direction, r.yThreshold);
}

int SmoothProfiles(SmoothingMethod method, const SMOOTHINGOPTIONS& record, int cycles, GraphModelData& data, int fx,
                   const NumberFormats& formats, void* owner)
{
    int changed = 0;
    for (int32_t t = 0; t < data.TimeCount(); ++t) {
        const formula::NodeProfileData profile = data.Profile(fx, t);
        void* y = data.ProfileValues(fx, t);
        if (!y || profile.nodeCount <= 0)
            continue;
        // The precision of the nodes also selects the number format used for every printed
        // comparison of this profile.
        const int xIsDouble = profile.nodesDouble ? 1 : 0;
        const std::string& format = formats.of(xIsDouble);
        SMOOTHINGOPTIONS range = record;
        if (record.entireCurve != 0) {
            range.firstPoint = 0;
            range.lastPoint = profile.nodeCount - 1;
        } else {
            range.firstPoint = findPoint(0, record.xMin, profile, format);
            range.lastPoint = findPoint(1, record.xMax, profile, format);
        }
        const SmoothedValues values{xIsDouble ? static_cast<const void*>(profile.nodesDouble) : profile.nodesFloat,
                                    xIsDouble, y, profile.valuesDouble ? 1 : 0, profile.nodeCount};
        const CurvePoints points{values.x, xIsDouble, y, values.yIsDouble, values.count};
        // The indexes found may still lie outside the limits, for instance when no node falls
        // between them, so the nodes themselves are compared with the limits as printed.
        const bool inRange = record.entireCurve != 0 ||
            (formula::PrintedValue(points.X(range.firstPoint), format) >= formula::PrintedValue(record.xMin, format) &&
             formula::PrintedValue(points.X(range.lastPoint), format) <= formula::PrintedValue(record.xMax, format));
        // A whole-curve record's own limits need not fit this profile; the end nodes replace them
        // so that the check does not refuse the profile on their account. A single node gives
        // equal limits and is still refused.
        if (record.entireCurve != 0) {
            range.xMin = points.X(0);
            range.xMax = points.X(values.count - 1);
        }
        if (!inRange || CheckSmoothingRange(range, points, format) != 0)
            continue;
        // The record can be passed unchanged because SmoothValues takes the range from its
        // arguments, not from the record's point fields.
        changed += SmoothValues(method, record, cycles, values, range.firstPoint, range.lastPoint, owner);
    }
    return changed;
}

} // namespace analysis
