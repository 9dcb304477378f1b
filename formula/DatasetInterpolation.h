#pragma once
// The model's results and the graph's free curves read as functions: linear
// interpolation between stored points, and outside the stored range linear
// continuation of the first or last interval of non-zero width. Missing data
// give NaN. Nothing here allocates or changes the data. The application's
// evaluation environment (EvalEnvironment::ftAt, fxAt, freeCurveAt) fills the
// views from the model data store and the graphs and calls these.

#include "formula/DatasetViews.h"

#include <cstdint>

namespace formula {

// Interval search over ascending abscissas a[0 .. n−1] (n >= 2, repeats
// allowed) for u, starting from a proportional estimate: the index e of the
// interval (a[e], a[e+1]) to interpolate on, 0 <= e <= n − 2. A NaN u gives 0.
int32_t FindDatasetInterval(const double* a, int32_t n, double u);
int32_t FindDatasetInterval(const float* a, int32_t n, double u);

// Value of a time function at t: NaN without stored times, the single value
// with one, else the interpolation over the stored times.
double InterpolateFtFunction(const TimeFunctionData& function, double t);

// Value of a coordinate function profile at x: NaN for an empty profile (a
// negative time index gives one), the single value with one node, else the
// interpolation over the nodes; the interval used goes to `intervalOut`
// (may be null).
double InterpolateFxFunction(const NodeProfileData& profile, double x, int32_t* intervalOut = nullptr);

// Value of a free curve at x (InterpolateTable without a hint); NaN for an
// empty curve.
double InterpolateFreeCurve(const FreeCurveData& curve, double x);

} // namespace formula
