/*
 * Reads stored points as functions by finding the interval around the argument and interpolating
 * on it. The public functions first deal with missing data and single points, because the interval
 * search needs at least two. Profiles then pass through two template layers that settle the
 * precision of nodes and values, while free curves go straight to the table interpolation.
 */
#include "formula/DatasetInterpolation.h"

#include "formula/IntervalSearch.h"
#include "formula/TableInterpolation.h"

#include <algorithm>
#include <limits>

namespace formula {

namespace {

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

template <typename X, typename Y>
double InterpolateProfile(const X* nodes, const Y* values, int32_t n, double x, int32_t* intervalOut)
{
    const int32_t e = detail::FindInterval(nodes, n, x, -1);
    if (intervalOut)
        *intervalOut = e;
    return detail::InterpolateOn(nodes, values, e, x);
}

template <typename X>
double InterpolateProfile(const X* nodes, const NodeProfileData& profile, double x, int32_t* intervalOut)
{
    // Double values win if both pointers are set; the node type was already fixed by the caller.
    if (profile.valuesDouble)
        return InterpolateProfile(nodes, profile.valuesDouble, profile.nodeCount, x, intervalOut);
    return InterpolateProfile(nodes, profile.valuesFloat, profile.nodeCount, x, intervalOut);
}

} // namespace

int32_t FindDatasetInterval(const double* a, int32_t n, double u)
{
    return detail::FindInterval(a, n, u, -1);
}
int32_t FindDatasetInterval(const float* a, int32_t n, double u)
{
    return detail::FindInterval(a, n, u, -1);
}

double InterpolateFtFunction(const TimeFunctionData& function, double t)
{
    // With 5 times and 4 values, only the first 4 pairs are used.
    const int32_t n = std::min(function.timeCount, function.valueCount);
    if (n < 1 || !function.times || !function.values)
        return kNoValue;
    if (n == 1)
        return function.values[0];
    return detail::InterpolateOn(function.times, function.values, detail::FindInterval(function.times, n, t, -1), t);
}

double InterpolateFxFunction(const NodeProfileData& profile, double x, int32_t* intervalOut)
{
    const bool hasNodes = profile.nodesDouble || profile.nodesFloat;
    const bool hasValues = profile.valuesDouble || profile.valuesFloat;
    if (profile.nodeCount <= 0 || !hasNodes || !hasValues)
        return kNoValue;
    // Returns before any search, so `intervalOut` keeps whatever the caller had in it, as it does
    // for an empty profile.
    if (profile.nodeCount == 1)
        return profile.valuesDouble ? profile.valuesDouble[0] : profile.valuesFloat[0];
    if (profile.nodesDouble)
        return InterpolateProfile(profile.nodesDouble, profile, x, intervalOut);
    return InterpolateProfile(profile.nodesFloat, profile, x, intervalOut);
}

double InterpolateFreeCurve(const FreeCurveData& curve, double x)
{
    return InterpolateTable(curve.xs, curve.ys, curve.count, x);
}

} // namespace formula
