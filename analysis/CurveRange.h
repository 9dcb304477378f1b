#pragma once
// The range of a curve that an analysis or a smoothing works on, as the
// dialogs keep it in a curve's record: the whole curve, the graph's X axis
// range, or X limits with the points they select. X values are compared as
// printed with the curve's X number format, so values that print alike count
// as one X.
#include "analysis/GraphCurves.h"
#include "core/CurveOptions.h"

#include <cstdint>
#include <string_view>

namespace analysis {

// The range fields of an ANALYSISOPTIONS or SMOOTHINGOPTIONS record.
struct RangeFields {
    int32_t& entireCurve;
    int32_t& axisRange;
    double& xMin; // stored X units
    double& xMax;
    int32_t& firstPoint; // 0-based
    int32_t& lastPoint;
};
RangeFields RangeOf(ANALYSISOPTIONS& record);
RangeFields RangeOf(SMOOTHINGOPTIONS& record);

// A new range start (stored units): the first point at or after it, point 0
// when the curve starts after it, the last point when the curve ends at or
// before it.
void SetRangeStart(RangeFields range, double xMin, const CurvePoints& curve, std::string_view xFormat);
// A new range end: the last point at or before it, point 0 when the curve
// starts at or after it, the last point when the curve ends before it.
void SetRangeEnd(RangeFields range, double xMax, const CurvePoints& curve, std::string_view xFormat);
// A typed point number (counted from 1): the point, kept within the curve,
// and its X as the range's start or end.
void SetFirstPointNumber(RangeFields range, double number, const CurvePoints& curve);
void SetLastPointNumber(RangeFields range, double number, const CurvePoints& curve);
// The whole curve, or the graph's X axis range: the limits and the points
// within them. Either choice clears the other.
void TakeWholeCurve(RangeFields range, const CurvePoints& curve);
void TakeAxisRange(RangeFields range, double axisMin, double axisMax, const CurvePoints& curve,
                   std::string_view xFormat);
// The range of one curve given to another: the same choice, or the same X
// limits with the points they select on the other curve.
void CopyRange(const RangeFields& from, RangeFields to, const CurvePoints& toCurve, std::string_view xFormat);

} // namespace analysis
