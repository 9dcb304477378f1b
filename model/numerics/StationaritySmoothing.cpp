/*
 * Updates the smoothing factor of a monitored quantity from its own history. A value or increment
 * is compressed, D and A take in its distance from the old y, y then moves with the factor of the
 * previous step, and only after that is a new factor derived from D / A. Node quantities do this
 * at every step, scalar quantities only when their direction turns. The caller keeps the state
 * between calls.
 */
#include "model/numerics/StationaritySmoothing.h"

#include <algorithm>
#include <cmath>

namespace drift {
namespace {

constexpr double kFactorLimit = 0.995;

// Must run before y moves, as both terms use v - y. With F = 0.1 and a zero start, increments +1
// and -1 give D = -0.01 and A = 0.19, a ratio of about 0.05; two of +1 give a ratio of 1.
void followIncrement(AdaptiveSmoothingState& state, double v, double F)
{
    state.D = F * (v - state.y) + (1 - F) * state.D;
    state.A = F * std::fabs(v - state.y) + (1 - F) * state.A;
}

void countEvaluation(SmoothingStatistics& statistics, double alpha)
{
    statistics.evaluations += 1;
    statistics.alphaSum += alpha;
    statistics.alphaMax = std::max(statistics.alphaMax, alpha);
    statistics.flag = 0;
}

void countSkipped(SmoothingStatistics& statistics, double alpha)
{
    statistics.alphaMax = std::max(statistics.alphaMax, alpha);
    statistics.skippedAlphaSum += alpha;
    statistics.skipped += 1;
}

// A limit of 0 turns -3 into 0, while a limit of -2 keeps -3 and clears -1.
double applyThreshold(double value, double limit)
{
    if (limit >= 0)
        return value < limit ? 0.0 : value;
    return std::fabs(value) < std::fabs(limit) ? 0.0 : value;
}

// Direction rule at one new value; returns whether the quantity turned.
bool updateDirection(TurningPointState& turning, double x)
{
    if (x > turning.xCur) {
        const bool turned = turning.direction == 0;
        turning.direction = 1;
        return turned;
    }
    if (x < turning.xCur) {
        const bool turned = turning.direction == 1;
        turning.direction = 0;
        return turned;
    }
    // An equal value flips the direction, so a constant quantity reports a turn at every second
    // step.
    const bool turned = turning.direction == 1;
    turning.direction = turned ? 0 : 1;
    return turned;
}

double factorAtTurn(const AdaptiveSmoothingState& state, double alphaMin)
{
    if (state.A > 0 && std::fabs(state.D) <= state.A)
        return kFactorLimit * std::fabs(state.D / state.A);
    return state.D == 0 ? alphaMin : kFactorLimit;
}

} // namespace

double CompressSmoothingValue(double v)
{
    // The branches meet at +-1 because log(1) is 0; 1000 becomes about 7.9.
    if (v > 1)
        return 1 + std::log(v);
    if (v < -1)
        return -1 - std::log(-v);
    return v;
}

void AdaptiveSmoothingStep(double scale, double value, AdaptiveSmoothingState& state, SmoothingStatistics& statistics,
                           double F)
{
    const double v = CompressSmoothingValue(scale * value);
    followIncrement(state, v, F);
    state.y = state.alpha * v + (1 - state.alpha) * state.y;
    // A value near zero or a zero A leaves alpha as it was, which also avoids dividing by zero.
    if (std::fabs(v) > 1e-50 && state.A != 0) {
        state.alpha = kFactorLimit * std::fabs(state.D / state.A);
        countEvaluation(statistics, state.alpha);
        return;
    }
    countSkipped(statistics, state.alpha);
}

void TurningPointSmoothingStep(double scale, double limit, double value, TurningPointState& turning,
                               AdaptiveSmoothingState& state, double tolerance, SmoothingStatistics& statistics,
                               double F, double alphaMin)
{
    turning.xCur = applyThreshold(turning.xCur, limit);
    const double x = applyThreshold(value, limit);
    const bool turned = updateDirection(turning, x);

    // At a turn xCur is the extreme just passed, so change spans two successive extremes, not two
    // successive steps.
    const double change = turning.xCur - turning.xPrev;
    const double margin = tolerance * std::max(std::fabs(turning.xCur), std::fabs(turning.xPrev));
    const double v = std::fabs(change) > margin ? CompressSmoothingValue(scale * change) : 0.0;

    if (turned) {
        followIncrement(state, v, F);
        state.y = state.alpha * v + (1 - state.alpha) * state.y;
    }

    // Such a step keeps alpha even at a turn, though y, D and A have already been updated.
    const bool unchanged = std::fabs(x - turning.xCur) <= tolerance * std::max(std::fabs(turning.xCur), std::fabs(x));
    if (unchanged) {
        countSkipped(statistics, state.alpha);
    } else {
        if (turned)
            state.alpha = factorAtTurn(state, alphaMin);
        countEvaluation(statistics, state.alpha);
    }

    if (turned)
        turning.xPrev = turning.xCur;
    turning.xCur = x;
}

} // namespace drift
