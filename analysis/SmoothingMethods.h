#pragma once
// The four smoothing methods of the smoothing dialog, applied in place to the
// Y values of one curve over the index range first..last. X and Y are each
// double (flag 1) or float (flag 0); every computation is done in double
// precision and neighbours outside the range are read but never changed.
// The three-point methods are built from the passes that the model plug-in
// uses on its profiles (model/numerics); every work array is allocated once
// per call and released before the call returns.

namespace analysis {

// The most negative finite double: "no Y threshold".
inline constexpr double kNoThreshold = -1.7976931348623157e308;

// Three-point smoothing: `directions` 1 increasing x only, 2 decreasing x
// only, anything else both (increasing first); each direction keeps the
// better of its two triplet placements. maxGap is the largest interval
// between inflection points inside one smoothed run (at least 1); slopes
// between values not above yMin count as 0. Runs up to `cycles` cycles,
// stopping after one that changed nothing; returns the largest number of
// points changed in one cycle (0 for ranges of fewer than four points).
int SmoothThreePoint(const void* x, void* y, int xIsDouble, int yIsDouble, int n, int first, int last, int directions,
                     int maxGap, double yMin, int cycles);

// The older three-point variant, one application: of the two directions the
// one that roughens the curve less is kept. Returns the points changed (0 for
// ranges of fewer than three points).
int SmoothThreePointOld(const void* x, void* y, int xIsDouble, int yIsDouble, int n, int first, int last,
                        int directions, double yMin);

// Exponential smoothing with factor alpha (0 < alpha <= 1): each pass
// estimates every point from the estimate before it and either the point's
// own value (useCurrentValue) or the previous point's. A pass warms up on the
// `margin` points before the range (autoMargin: trunc(2 / alpha + 0.5) - 1);
// when the decreasing pass's warm-up covers the whole range the user is told
// (a message box owned by `owner`) and nothing changes. Returns the number of
// points changed in the last cycle.
int SmoothExponential(void* y, int yIsDouble, int n, int first, int last, int directions, double alpha,
                      int useCurrentValue, int autoMargin, int margin, int cycles, void* owner);

// Exponential smoothing whose factor adapts along the pass to the ratio of
// the smoothed prediction error to the smoothed absolute error (gain phi,
// 0 < phi < 1); otherwise as SmoothExponential with an entered margin.
int SmoothAdaptiveExponential(void* y, int yIsDouble, int n, int first, int last, int directions, double phi,
                              int margin, int cycles, void* owner);

} // namespace analysis
