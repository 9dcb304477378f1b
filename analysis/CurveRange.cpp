/*
 * Keeps the limits, points and choice flags of a curve's range in step with each other. RangeOf
 * binds a record's fields by reference, so each setter writes straight into the record it was
 * given. Entering a limit looks up the matching point, entering a point number takes the limit
 * from that point's X, and the whole-curve and axis choices fill in both.
 */
#include "analysis/CurveRange.h"

#include "formula/NumericRoutines.h"

#include <algorithm>
#include <cmath>

namespace analysis {
namespace {

int findPoint(int direction, double x, const CurvePoints& curve, std::string_view xFormat)
{
    // The X array is held untyped, so the flag must pick the element type before the search can
    // read it.
    if (curve.xIsDouble)
        return formula::FindPointIndexByX(direction, x, static_cast<const double*>(curve.x), xFormat, curve.count);
    return formula::FindPointIndexByX(direction, x, static_cast<const float*>(curve.x), xFormat, curve.count);
}

// A typed point number as a 0-based index within the curve.
int32_t pointOfNumber(double number, const CurvePoints& curve)
{
    const double index = std::trunc(number - 1);
    // The negated test sends NaN to point 0 too, along with zero and negative numbers.
    if (!(index > 0))
        return 0;
    // Clamping happens while the value is still a double, so a huge entry cannot overflow the
    // cast. On a curve of 5 points, 3.7 gives index 2 and 99 gives index 4.
    return static_cast<int32_t>(std::min(index, static_cast<double>(std::max(curve.count - 1, 0))));
}

} // namespace

RangeFields RangeOf(ANALYSISOPTIONS& r)
{
    return {r.entireCurve, r.rangeFromAxis, r.xMin, r.xMax, r.firstPoint, r.lastPoint};
}

RangeFields RangeOf(SMOOTHINGOPTIONS& r)
{
    return {r.entireCurve, r.axisRange, r.xMin, r.xMax, r.firstPoint, r.lastPoint};
}

void SetRangeStart(RangeFields range, double xMin, const CurvePoints& curve, std::string_view xFormat)
{
    range.xMin = xMin;
    const int n = curve.count;
    // The ends are settled before searching. For X running from 1 to 5, a start of 0 gives point 0
    // and a start of 5 or more gives the last point.
    if (n <= 0 || curve.X(0) > xMin)
        range.firstPoint = 0;
    else if (curve.X(n - 1) <= xMin)
        range.firstPoint = n - 1;
    else
        range.firstPoint = findPoint(0, xMin, curve, xFormat);
}

void SetRangeEnd(RangeFields range, double xMax, const CurvePoints& curve, std::string_view xFormat)
{
    range.xMax = xMax;
    const int n = curve.count;
    if (n <= 0 || curve.X(0) >= xMax)
        range.lastPoint = 0;
    else if (curve.X(n - 1) < xMax)
        range.lastPoint = n - 1;
    else
        range.lastPoint = findPoint(1, xMax, curve, xFormat);
}

void SetFirstPointNumber(RangeFields range, double number, const CurvePoints& curve)
{
    range.firstPoint = pointOfNumber(number, curve);
    // An empty curve has no X to take, so the old limit stays.
    if (curve.count > 0)
        range.xMin = curve.X(range.firstPoint);
}

void SetLastPointNumber(RangeFields range, double number, const CurvePoints& curve)
{
    range.lastPoint = pointOfNumber(number, curve);
    if (curve.count > 0)
        range.xMax = curve.X(range.lastPoint);
}

void TakeWholeCurve(RangeFields range, const CurvePoints& curve)
{
    range.entireCurve = 1;
    range.axisRange = 0;
    range.firstPoint = 0;
    range.lastPoint = std::max(curve.count - 1, 0);
    if (curve.count > 0) {
        range.xMin = curve.X(0);
        range.xMax = curve.X(curve.count - 1);
    }
}

void TakeAxisRange(RangeFields range, double axisMin, double axisMax, const CurvePoints& curve,
                   std::string_view xFormat)
{
    range.axisRange = 1;
    range.entireCurve = 0;
    range.xMin = axisMin;
    range.xMax = axisMax;
    // A negative search result becomes point 0, so the record never holds a negative index.
    range.firstPoint = std::max(findPoint(0, axisMin, curve, xFormat), 0);
    range.lastPoint = std::max(findPoint(1, axisMax, curve, xFormat), 0);
}

void CopyRange(const RangeFields& from, RangeFields to, const CurvePoints& toCurve, std::string_view xFormat)
{
    to.entireCurve = from.entireCurve != 0 ? 1 : 0;
    // The whole-curve flag wins if the source has both set, so the target gets at most one.
    to.axisRange = from.entireCurve == 0 && from.axisRange != 0 ? 1 : 0;
    // With either choice set, the target keeps its old limits and points; the dialog works them
    // out from that curve's own data once it is chosen.
    if (to.entireCurve != 0 || to.axisRange != 0)
        return;
    to.xMin = from.xMin;
    to.xMax = from.xMax;
    to.firstPoint = std::max(findPoint(0, from.xMin, toCurve, xFormat), 0);
    to.lastPoint = std::max(findPoint(1, from.xMax, toCurve, xFormat), 0);
}

} // namespace analysis
