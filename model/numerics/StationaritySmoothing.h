#pragma once
// Adaptive exponential smoothing of the quantities a run monitors. The
// smoothing factor alpha of a quantity is 0.995 |D / A|, the ratio of its
// smoothed increment to its smoothed absolute increment: near 0.995 while the
// quantity drifts one way, near 0 when it only fluctuates. A run counts as
// stationary once the factors fall below the stationarity criterion.

namespace drift {

// Smoothing state of one quantity. y is on the compressed scale (see
// CompressSmoothingValue); alpha starts at 1 for a new run.
struct AdaptiveSmoothingState {
    double y = 0.0;
    double alpha = 1.0;
    double D = 0.0; // smoothed increment
    double A = 0.0; // smoothed absolute increment
};

// Extra state of a scalar quantity whose increments are measured between
// its turning points (extremes).
struct TurningPointState {
    double xPrev = 0.0;          // value at the last turning point
    double xCur = 0.0;           // last value
    unsigned char direction = 0; // 1 rising, 0 falling
};

// Statistics shared by the quantities of one kind. Threads that smooth at
// the same time each keep their own.
struct SmoothingStatistics {
    double evaluations = 0.0;
    double alphaSum = 0.0;
    int skipped = 0;
    double skippedAlphaSum = 0.0;
    double alphaMax = 0.0;
    int flag = 0; // cleared by every evaluation
};

// Logarithmic compression of values beyond +-1, so that quantities spanning
// many decades are smoothed on a comparable scale.
double CompressSmoothingValue(double v);

// One step of the adaptive smoothing of a node quantity with the given
// scale (10^20 for node quantities); F is the factor with which D and A
// follow the increments (the run's increment smoothing factor, 0.1).
void AdaptiveSmoothingStep(double scale, double value, AdaptiveSmoothingState& state, SmoothingStatistics& statistics,
                           double F);

// One step of the adaptive smoothing of a scalar quantity, evaluated at its
// turning points. Values below `limit` (limit >= 0), or of magnitude below
// |limit| (limit < 0), count as 0. A value that changed by no more than
// tolerance times its magnitude counts as a skipped step. alphaMin is the
// factor taken when a turn shows no smoothed increment at all.
void TurningPointSmoothingStep(double scale, double limit, double value, TurningPointState& turning,
                               AdaptiveSmoothingState& state, double tolerance, SmoothingStatistics& statistics,
                               double F, double alphaMin);

} // namespace drift
