#pragma once
// Directional passes of three-point smoothing over a window of a curve or
// profile: the range to smooth plus one neighbour on each side where one
// exists (hasLeft, hasRight). Window index k runs 0..c-1; y points at the
// window's first value (double or float by yIsDouble), w is the double work
// array of the pass, dx[k] = x[k] - x[k-1] (k >= 1) and ratio[k] =
// dx[k+1] / dx[k] (1 <= k <= c-2). direction 0 walks increasing x, 1
// decreasing x. Values not above yMin on both sides of a step give it slope
// 0 (kLowestDouble: no bound). Proposals go to `candidates` through
// StoreSmoothingCandidate; neighbours are read (a pass copies the one it
// starts beside into w itself) but never proposed for, and y is not
// changed: MergeThreePointPasses or ChooseThreePointOldPass write the
// result. Windows too short for a triplet propose nothing.

#include "model/numerics/SmoothingCandidates.h"

#include <cstdint>

namespace drift {

// One pass of three-point smoothing: runs of curvature reversals (at most
// maxGap - 1 points without a reversal inside one run) are refitted by
// weighted triplets whose shared end points take the step-weighted mean of
// both fits. variant 0 places the largest slope jump of a segment at a
// triplet's end, variant 1 at its middle. segStart, segEnd, gap and pivot
// are scratch arrays of c entries.
void SmoothThreePointPass(int yIsDouble, int c, int hasLeft, int hasRight, int direction, double yMin, int variant,
                          int maxGap, const void* y, double* w, const double* dx, const double* ratio,
                          SmoothingCandidates* candidates, std::int32_t* segStart, std::int32_t* segEnd,
                          std::int32_t* gap, std::int32_t* pivot);

// One pass of the older three-point variant: a run of reversals is refitted
// triplet by triplet, and a triplet whose end values would move further
// from the outer neighbour than `factor` times the current step to it is
// rejected. *score receives the range's total absolute slope.
void SmoothThreePointOldPass(int yIsDouble, int c, int hasLeft, int hasRight, int direction, double yMin, double factor,
                             double* score, const void* y, double* w, const double* dx, const double* ratio,
                             SmoothingCandidates* candidates);

} // namespace drift
