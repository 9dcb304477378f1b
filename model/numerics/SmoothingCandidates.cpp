/*
 * Stores the point changes proposed by a smoothing pass and later combines the sets of both
 * directions into y. A set is indexed both ways, slot to point and point to slot, so finding or
 * replacing a point's proposal takes no search. Each set is reset and then filled during its pass;
 * y is written only after both passes, because proposals are compared or averaged with the values
 * still in it.
 */
#include "model/numerics/SmoothingCandidates.h"

#include "model/numerics/CurveValues.h"

#include <algorithm>
#include <cmath>

namespace drift {
namespace {

// Number of slots that may be read: a count beyond the window cannot come
// from a pass and is cut to the window.
int usableCount(const SmoothingCandidates& set, int c)
{
    return std::clamp<int>(set.count, 0, std::max(c, 0));
}

bool insideWindow(int k, int c)
{
    return k >= 0 && k < c;
}

int writeAll(int yIsDouble, int c, void* y, const SmoothingCandidates& set)
{
    int written = 0;
    for (int slot = 0; slot < usableCount(set, c); ++slot) {
        const int k = set.points[slot];
        if (!insideWindow(k, c))
            continue;
        WriteCurveValue(y, yIsDouble, k, set.values[slot]);
        ++written;
    }
    return written;
}

double proposalOrCurrent(const SmoothingCandidates& set, int yIsDouble, const void* y, int k)
{
    const int slot = set.slotOfPoint[k];
    return slot >= 0 ? set.values[slot] : ReadCurveValue(y, yIsDouble, k);
}

// Change of the absolute slope between each proposed point and its
// predecessor in the pass direction (k-1 increasing, k+1 decreasing).
double slopeChange(int yIsDouble, int c, const void* y, const double* dx, const SmoothingCandidates& set, int direction)
{
    double score = 0.0;
    const int count = usableCount(set, c);
    for (int slot = 0; slot < count; ++slot) {
        const int k = set.points[slot];
        const int neighbour = direction == 0 ? k - 1 : k + 1;
        if (!insideWindow(k, c) || !insideWindow(neighbour, c))
            continue;
        // dx[k] spans k-1 to k, so the step towards k+1 is dx[k + 1].
        const double h = direction == 0 ? dx[k] : dx[k + 1];
        const double proposed = set.values[slot];
        const double proposedNeighbour = proposalOrCurrent(set, yIsDouble, y, neighbour);
        const double current = ReadCurveValue(y, yIsDouble, k);
        const double currentNeighbour = ReadCurveValue(y, yIsDouble, neighbour);
        // With values 0, 4, 0, unit steps and a proposal of 1 at the middle, the increasing
        // direction adds |1 - 0| - |4 - 0| = -3.
        score += std::fabs((proposed - proposedNeighbour) / h) - std::fabs((current - currentNeighbour) / h);
    }
    return score;
}

} // namespace

void ResetSmoothingCandidates(SmoothingCandidates* candidates, int c)
{
    std::fill(candidates->slotOfPoint, candidates->slotOfPoint + std::max(c, 0), -1);
    candidates->count = 0;
}

void StoreSmoothingCandidate(SmoothingCandidates* candidates, double value, double* w, int k)
{
    // A repeated proposal reuses its slot, so count cannot exceed the number of distinct points
    // and c entries suffice.
    if (candidates->slotOfPoint[k] < 0) {
        const int slot = candidates->count;
        candidates->points[slot] = k;
        candidates->slotOfPoint[k] = slot;
        candidates->count = slot + 1;
    }
    candidates->values[candidates->slotOfPoint[k]] = value;
    // Later slopes and fits of the same pass build on this value, while y stays as it was.
    w[k] = value;
}

int MergeThreePointPasses(int yIsDouble, int c, void* y, const SmoothingCandidates candidates[2])
{
    const SmoothingCandidates& increasing = candidates[0];
    const SmoothingCandidates& decreasing = candidates[1];
    if (usableCount(increasing, c) == 0)
        return writeAll(yIsDouble, c, y, decreasing);
    if (usableCount(decreasing, c) == 0)
        return writeAll(yIsDouble, c, y, increasing);

    int written = 0;
    for (int slot = 0; slot < usableCount(increasing, c); ++slot) {
        const int k = increasing.points[slot];
        if (!insideWindow(k, c))
            continue;
        // A current value 4 with proposals 2 and 3 becomes 2.5; with the 2 alone it becomes 3.
        const double other = proposalOrCurrent(decreasing, yIsDouble, y, k);
        WriteCurveValue(y, yIsDouble, k, (increasing.values[slot] + other) * 0.5);
        ++written;
    }
    for (int slot = 0; slot < usableCount(decreasing, c); ++slot) {
        const int k = decreasing.points[slot];
        // Points of the increasing set are already written; taking them again would average with
        // the new y instead of the current one.
        if (!insideWindow(k, c) || increasing.slotOfPoint[k] >= 0)
            continue;
        WriteCurveValue(y, yIsDouble, k, (decreasing.values[slot] + ReadCurveValue(y, yIsDouble, k)) * 0.5);
        ++written;
    }
    return written;
}

int ChooseThreePointOldPass(int yIsDouble, int c, double scores[2], void* y, const double* dx,
                            const SmoothingCandidates candidates[2])
{
    const SmoothingCandidates& increasing = candidates[0];
    const SmoothingCandidates& decreasing = candidates[1];
    if (usableCount(increasing, c) == 0)
        return writeAll(yIsDouble, c, y, decreasing);
    if (usableCount(decreasing, c) == 0)
        return writeAll(yIsDouble, c, y, increasing);

    // Both changes are measured before anything is written, since slopeChange reads the current
    // curve from y.
    scores[0] += slopeChange(yIsDouble, c, y, dx, increasing, 0);
    scores[1] += slopeChange(yIsDouble, c, y, dx, decreasing, 1);
    // Written as a negation for NaN: scores[1] <= scores[0] would be false there and select the
    // increasing set.
    const bool keepDecreasing = !(scores[1] > scores[0]);
    return writeAll(yIsDouble, c, y, keepDecreasing ? decreasing : increasing);
}

} // namespace drift
