/*
 * Refits zigzag runs of a window with chained three-point fits. The walk hands each position's
 * slope and curvature state to visit, which counts successive reversals; the first position
 * without one, or the end, makes smoothRun refit the run if it is strong enough. visit changes
 * slope and state through its references, so the walk goes on from the smoothed values.
 */
#include "model/numerics/ThreePointPasses.h"

#include "model/numerics/CurveValues.h"
#include "model/numerics/ThreePointWindow.h"

#include <cmath>

namespace drift {
namespace {

constexpr double kSignificantValue = 1e-50;

double totalAbsoluteSlope(int yIsDouble, int c, int hasLeft, int hasRight, const void* y, const double* dx)
{
    double score = 0.0;
    // Covers steps inside the range only: c = 6 with both neighbours gives k = 2..4, the steps
    // between points 1 and 4.
    for (int k = hasLeft + 1; k <= c - hasRight - 1; ++k) {
        const double step = ReadCurveValue(y, yIsDouble, k) - ReadCurveValue(y, yIsDouble, k - 1);
        score += std::fabs(step / dx[k]);
    }
    return score;
}

class ThreePointOldPass : private ThreePointWalk {
public:
    ThreePointOldPass(ThreePointWindow& window, double factor)
        : ThreePointWalk(window)
        , m_factor(factor)
    {
    }

    void run();

private:
    friend class ThreePointWalk;
    int curvatureTo(double slope) const { return CurvatureState(m_slopePrev, slope, 0); }
    void visit(int p, double& slope, int& state);
    void smoothRun();
    // Whether moving an end value of a triplet to `fitted` would carry it
    // further from its outer neighbour than factor times the current step.
    bool departsFromNeighbour(int p, int outer, double fitted) const;

    double m_factor;
    int m_reversals = 0;
    int m_extremePairs = 0;
    int m_runStart = 0;
};

void ThreePointOldPass::run()
{
    if (!beginWalk())
        return;
    m_runStart = m_window.start();
    walk(*this);
}

void ThreePointOldPass::visit(int p, double& slope, int& state)
{
    const int end = m_window.end();
    // Negative when the curvature changes sign. -4 needs the slope to change sign twice in a row,
    // as in +1, -1, +1; one such pair is enough to smooth, while weaker reversals need two.
    const int product = state * m_statePrev;
    if (p < end && product < 0) {
        ++m_reversals;
        if (product == -4)
            ++m_extremePairs;
    } else {
        if (m_reversals >= 2 || m_extremePairs >= 1) {
            smoothRun();
            if (p < end) {
                m_slopePrev = m_window.slopeTo(p - 1);
                // From run start q, two reversals end the run at p = q + 5 and the last triplet
                // ends at p - 1, so the slope to p changed as well. With three, p = q + 6 and the
                // triplets end at p - 2.
                if (m_reversals % 2 == 0)
                    slope = m_window.slopeTo(p);
                state = CurvatureState(m_slopePrev, slope, 0);
                m_extremePairs = 0;
            }
        }
        m_reversals = 0;
        m_runStart = p - 2;
    }
}

// With factor 1, current 5 and neighbour 3, a fit of 6 is rejected because 3 > 2. A current value
// below 1e-50 or equal to the neighbour rejects nothing.
bool ThreePointOldPass::departsFromNeighbour(int p, int outer, double fitted) const
{
    const double current = m_window.value(p);
    const double neighbour = m_window.value(outer);
    return current >= kSignificantValue && current != neighbour &&
        std::fabs(fitted - neighbour) > m_factor * std::fabs(current - neighbour);
}

void ThreePointOldPass::smoothRun()
{
    const int c = m_window.size();
    const int triplets = m_reversals / 2 + 1;
    int q = m_runStart;
    double previousEnd = m_window.value(q);
    for (int i = 0; i < triplets && q + 2 < c; ++i, q += 2) {
        const TripletFit f = FitChainedTriplet(m_window, q, previousEnd);
        bool rejected = q > 0 && departsFromNeighbour(q, q - 1, f.f0);
        if (!rejected && q < c - 3)
            rejected = departsFromNeighbour(q + 2, q + 3, f.f2);

        if (!rejected) {
            m_window.propose(q, f.f0);
            m_window.propose(q + 1, f.f1);
            previousEnd = f.f2;
            continue;
        }
        // The previous triplet's fit for the shared point q is still pending, so it is blended
        // with the current value here instead of being lost.
        if (q > 0 && q != m_runStart)
            m_window.propose(q,
                             BlendSharedPoint(previousEnd, m_window.value(q), m_window.step(q), m_window.step(q + 1)));
        previousEnd = m_window.value(q + 2);
    }

    // The loop leaves the end point of the last triplet unwritten; at the window's last index no
    // further step exists to weigh it with.
    const int afterRun = m_runStart + 2 * triplets;
    if (afterRun >= c)
        return;
    if (afterRun < c - 1)
        m_window.propose(afterRun,
                         BlendSharedPoint(previousEnd, m_window.value(afterRun), m_window.step(afterRun),
                                          m_window.step(afterRun + 1)));
    else
        m_window.propose(afterRun, previousEnd);
}

} // namespace

void SmoothThreePointOldPass(int yIsDouble, int c, int hasLeft, int hasRight, int direction, double yMin, double factor,
                             double* score, const void* y, double* w, const double* dx, const double* ratio,
                             SmoothingCandidates* candidates)
{
    *score = totalAbsoluteSlope(yIsDouble, c, hasLeft, hasRight, y, dx);
    ThreePointWindow window(yIsDouble, c, hasLeft, hasRight, direction, yMin, y, w, dx, ratio, candidates);
    ThreePointOldPass pass(window, factor);
    pass.run();
}

} // namespace drift
