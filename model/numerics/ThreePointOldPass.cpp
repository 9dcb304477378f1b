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
    for (int k = hasLeft + 1; k <= c - hasRight - 1; ++k) {
        const double step = ReadCurveValue(y, yIsDouble, k) - ReadCurveValue(y, yIsDouble, k - 1);
        score += std::fabs(step / dx[k]);
    }
    return score;
}

class ThreePointOldPass {
public:
    ThreePointOldPass(ThreePointWindow& window, double factor)
        : m_window(window)
        , m_factor(factor)
    {
    }

    void run();

private:
    void visit(int p);
    void smoothRun();
    // Whether moving an end value of a triplet to `fitted` would carry it
    // further from its outer neighbour than factor times the current step.
    bool departsFromNeighbour(int p, int outer, double fitted) const;

    ThreePointWindow& m_window;
    double m_factor;
    double m_slopePrev = 0.0;
    int m_statePrev = 0;
    int m_reversals = 0;
    int m_extremePairs = 0;
    int m_runStart = 0;
};

void ThreePointOldPass::run()
{
    if (!m_window.beginPass(m_slopePrev))
        return;
    m_runStart = m_window.start();
    for (int p = m_window.start() + 2; p <= m_window.end(); ++p)
        visit(p);
}

void ThreePointOldPass::visit(int p)
{
    const int c = m_window.size();
    const int E = m_window.end();
    double slope = m_slopePrev;
    int state = m_statePrev;
    if (p < c) {
        m_window.load(p);
        slope = m_window.slopeTo(p);
        state = CurvatureState(m_slopePrev, slope, 0);
    }

    const int product = state * m_statePrev;
    if (p < E && product < 0) {
        ++m_reversals;
        if (product == -4)
            ++m_extremePairs;
    } else {
        if (m_reversals >= 2 || m_extremePairs >= 1) {
            smoothRun();
            if (p < E) {
                m_slopePrev = m_window.slopeTo(p - 1);
                if (m_reversals % 2 == 0)
                    slope = m_window.slopeTo(p);
                state = CurvatureState(m_slopePrev, slope, 0);
                m_extremePairs = 0;
            }
        }
        m_reversals = 0;
        m_runStart = p - 2;
    }

    if (p < c) {
        m_statePrev = state;
        m_slopePrev = slope;
    }
}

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
    double prevF = m_window.value(q);
    for (int i = 0; i < triplets && q + 2 < c; ++i, q += 2) {
        TripletFit f = m_window.fitTriplet(q);
        bool rejected = false;
        if (q > 0) {
            f.f0 = BlendSharedPoint(prevF, f.f0, m_window.step(q), m_window.step(q + 1));
            rejected = departsFromNeighbour(q, q - 1, f.f0);
        }
        if (!rejected && q < c - 3)
            rejected = departsFromNeighbour(q + 2, q + 3, f.f2);

        if (!rejected) {
            m_window.propose(q, f.f0);
            m_window.propose(q + 1, f.f1);
            prevF = f.f2;
            continue;
        }
        if (q > 0 && q != m_runStart)
            m_window.propose(q, BlendSharedPoint(prevF, m_window.value(q), m_window.step(q), m_window.step(q + 1)));
        prevF = m_window.value(q + 2);
    }

    const int qE = m_runStart + 2 * triplets;
    if (qE >= c)
        return;
    if (qE < c - 1)
        m_window.propose(qE, BlendSharedPoint(prevF, m_window.value(qE), m_window.step(qE), m_window.step(qE + 1)));
    else
        m_window.propose(qE, prevF);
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
