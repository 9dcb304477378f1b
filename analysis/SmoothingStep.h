#pragma once
// One smoothing of a curve in place with the method and settings of its
// record: the range check before it, the average and RMS error of the range
// before and after, and the method applied to a curve's values, or to an
// f(x,t) function's profile at every stored time.
#include "analysis/GraphCurves.h"
#include "core/CurveOptions.h"

#include <cstdint>
#include <string_view>

namespace analysis {

enum class SmoothingMethod { ThreePoint = 0, Exponential = 1, AdaptiveExponential = 2, ThreePointOld = 3 };

// The text identifier of what refuses the record's range on this curve, 0
// when it may be smoothed: the limits not ordered (as printed), fewer than
// three points, or X values that do not increase from point to point (the
// three-point kernels divide by the X steps).
uint32_t CheckSmoothingRange(const SMOOTHINGOPTIONS& record, const CurvePoints& curve, std::string_view xFormat);

// Over the range widened by one point on each side where there is one: the
// trapezoidal integral divided by the X span, and the root mean square of
// the steps about the straight line through both ends.
struct SmoothingStatistics {
    double average = 0.0;
    double rmsError = 0.0;
};
SmoothingStatistics RangeStatistics(const CurvePoints& curve, int first, int last);

// A curve whose Y values the smoothing writes.
struct SmoothedValues {
    const void* x = nullptr;
    int xIsDouble = 1;
    void* y = nullptr;
    int yIsDouble = 1;
    int count = 0;
};

// The method on points first..last; returns the number of changed points.
// `owner` owns the exponential methods' message.
int SmoothValues(SmoothingMethod method, const SMOOTHINGOPTIONS& record, int cycles, const SmoothedValues& values,
                 int first, int last, void* owner);

// The method on f(x,t) function `fx` at every stored time: on all nodes
// for a whole-curve record, else from the first node at or after xMin to
// the last at or before xMax; a time whose range is empty or refused is left
// out. Returns the changed points of all times. The caller holds the data
// lock.
int SmoothProfiles(SmoothingMethod method, const SMOOTHINGOPTIONS& record, int cycles, GraphModelData& data, int fx,
                   const NumberFormats& formats, void* owner);

} // namespace analysis
