#include "model/numerics/ProfileSmoothingPasses.h"

#include <algorithm>
#include <cmath>

namespace drift {
namespace {

// The indices a pass computes, in pass order: from `first` stepping by
// `step` while k != `end`; prev = k - step.
struct PassRange {
    int first = 0;
    int end = 0;
    int step = 1;
};

// Copies the fixed margins and returns the range to compute. Margins are
// clamped to the profile; the start value of the pass is always seeded from
// the source, so the recurrence never reads outside 0..n-1.
PassRange copyMarginsAndPlan(int n, int left, int right, int direction, const double* source, double* destination)
{
    const int leftEnd = std::clamp(left, -1, n - 1);         // last index copied at the left
    const int rightStart = n - 1 - std::clamp(right, -1, n); // first index copied at the right
    for (int k = 0; k <= leftEnd; ++k)
        destination[k] = source[k];
    for (int k = std::max(rightStart, 0); k < n; ++k)
        destination[k] = source[k];

    if (direction == 0) {
        const int seed = std::max(leftEnd, 0);
        destination[seed] = source[seed];
        const int last = std::min(rightStart, n - 1);
        return PassRange{seed + 1, std::max(last + 1, seed + 1), 1};
    }
    const int seed = std::min(rightStart, n - 1);
    if (seed < 0)
        return PassRange{};
    destination[seed] = source[seed];
    const int last = std::max(leftEnd, 0);
    return PassRange{seed - 1, std::min(last - 1, seed - 1), -1};
}

} // namespace

void ExponentialSmoothingPass(int n, int left, int right, double alpha, int direction, const double* source,
                              double* destination)
{
    if (n <= 0)
        return;
    const PassRange range = copyMarginsAndPlan(n, left, right, direction, source, destination);
    for (int k = range.first; k != range.end; k += range.step) {
        const int prev = k - range.step;
        destination[k] = alpha * source[prev] + (1 - alpha) * destination[prev];
    }
}

void AdaptiveExponentialSmoothingPass(int n, int left, int right, double gamma, int direction, const double* source,
                                      double* destination)
{
    if (n <= 0)
        return;
    const PassRange range = copyMarginsAndPlan(n, left, right, direction, source, destination);
    double a = 1.0;
    double E = 0.0;
    double A = 0.0;
    for (int k = range.first; k != range.end; k += range.step) {
        const int prev = k - range.step;
        destination[k] = a * source[prev] + (1 - a) * destination[prev];
        const double e = source[k] - destination[k];
        E = (1 - gamma) * E + gamma * e;
        A = (1 - gamma) * A + gamma * std::fabs(e);
        if (E != 0 && std::fabs(E) <= A)
            a = std::fabs(E) / A;
    }
}

} // namespace drift
