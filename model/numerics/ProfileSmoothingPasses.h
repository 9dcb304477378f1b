#pragma once
// One-directional exponential smoothing of a profile over the nodes of a
// layer, used to smooth current densities. Each call writes one direction's
// result; the caller combines the two directions.
//
// Common framing: destination[0..left] and destination[n-right-1..n-1] are
// copied from the source; forward (direction 0) computes k = left+1 ..
// n-right-1 from k-1, backward computes k = n-right-2 .. left from k+1. The
// value at k comes from the neighbour's smoothed and raw values, not from
// source[k]. A pass needs a seeded start value: a negative margin on the
// side a pass starts from counts as 0 there (source[0] or source[n-1] is
// copied), and no index outside 0..n-1 is ever touched.

namespace drift {

// destination[k] = alpha * source[prev] + (1 - alpha) * destination[prev].
void ExponentialSmoothingPass(int n, int left, int right, double alpha, int direction, const double* source,
                              double* destination);

// As above with a factor that adapts along the pass: it starts at 1 and
// becomes |E| / A, the ratio of the smoothed prediction error (gain gamma) to
// the smoothed absolute error, whenever E != 0 and |E| <= A. Errors of one
// sign (an edge) keep it near 1; alternating errors (noise) drive it to 0.
void AdaptiveExponentialSmoothingPass(int n, int left, int right, double gamma, int direction, const double* source,
                                      double* destination);

} // namespace drift
