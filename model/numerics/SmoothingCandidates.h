#pragma once
// The changes a directional three-point smoothing pass proposes, kept per
// pass and direction until the two directions are combined. All arrays are
// supplied by the caller with one entry per window point (c entries); the
// kernels never allocate.

#include <cstdint>

namespace drift {

struct SmoothingCandidates {
    double* values = nullptr;            // slot -> proposed value
    std::int32_t* points = nullptr;      // slot -> window index
    std::int32_t* slotOfPoint = nullptr; // window index -> slot, -1 = no candidate
    std::int32_t count = 0;              // slots in use
};

// Empties the set: every slotOfPoint entry -1, count 0. Call before a pass.
void ResetSmoothingCandidates(SmoothingCandidates* candidates, int c);

// Proposes value for window point k (one slot per point; a later proposal
// overwrites the value) and writes it into the work array w at k.
void StoreSmoothingCandidate(SmoothingCandidates* candidates, double value, double* w, int k);

// Writes the proposals of the increasing pass (candidates[0]) and the
// decreasing pass (candidates[1]) into the window's values y. With both sets
// non-empty every proposed point moves to the mean of both pass results (a
// pass without a proposal there contributes the current value); otherwise
// the one non-empty set is written as it is. Returns the number of points
// written.
int MergeThreePointPasses(int yIsDouble, int c, void* y, const SmoothingCandidates candidates[2]);

// Keeps the proposals of one direction of the older three-point variant and
// writes them into y; returns their number. With both sets non-empty, each
// direction's score (scores[d], its total absolute slope from the pass)
// grows by the change of the absolute slope towards each proposed point's
// predecessor in that direction; the decreasing set is kept when its score
// is not larger (or a score is not a number). dx[k] = x[k] - x[k-1].
int ChooseThreePointOldPass(int yIsDouble, int c, double scores[2], void* y, const double* dx,
                            const SmoothingCandidates candidates[2]);

} // namespace drift
