/*
 * Lets the passes work in walking order, whichever way they go: positions p count from the side
 * the walk starts at, and index(p) turns them into window indices. load copies raw values from y
 * into w, slopes and triplet fits are computed from the working values, and propose feeds accepted
 * changes back into w. beginPass has to come first, as it loads the points that the first slope
 * needs.
 */
#include "model/numerics/ThreePointWindow.h"

#include "model/numerics/CurveValues.h"

#include <algorithm>
#include <cmath>

namespace drift {
namespace {

bool anyNegative(const TripletFit& f)
{
    return f.f0 < 0 || f.f1 < 0 || f.f2 < 0;
}

// Line fit on the logarithms with equal weights, scaled so that the
// trapezoidal area over the triplet stays that of w0, w1, w2.
TripletFit exponentialFit(double w0, double w1, double w2, double h1, double h2)
{
    const double L0 = std::log(w0);
    const double L1 = std::log(w1);
    const double L2 = std::log(w2);
    const double d = h2 - h1;
    const double S = L0 + L1 + L2;
    const double T = h2 * L2 - h1 * L0;
    const double b = (3 * T - S * d) / (3 * (h1 * h1 + h2 * h2) - d * d);
    const double a = (S - b * d) / 3;
    const double E0 = std::exp(a - b * h1);
    const double E1 = std::exp(a);
    const double E2 = std::exp(a + b * h2);
    // Twice the trapezoidal area; the factor 2 cancels in the ratio.
    const double area = (w0 + w1) * h1 + (w1 + w2) * h2;
    const double fittedArea = (E0 + E1) * h1 + (E1 + E2) * h2;
    return TripletFit{E0 * area / fittedArea, E1 * area / fittedArea, E2 * area / fittedArea};
}

} // namespace

int CurvatureState(double slopePrev, double slope, int tie)
{
    // Tested before the plain comparison, which holds here too. Slopes -1 then 3 give 2, slopes 1
    // then 3 give 1; a NaN slope ends in tie.
    if (slopePrev < 0 && 0 < slope)
        return 2;
    if (slope > slopePrev)
        return 1;
    if (slope < 0 && 0 < slopePrev)
        return -2;
    if (slope < slopePrev)
        return -1;
    return tie;
}

ThreePointWindow::ThreePointWindow(int yIsDouble, int c, int hasLeft, int hasRight, int direction, double yMin,
                                   const void* y, double* w, const double* dx, const double* ratio,
                                   SmoothingCandidates* candidates)
    : m_yIsDouble(yIsDouble)
    , m_c(c)
    , m_direction(direction)
    , m_yMin(yMin)
    , m_y(y)
    , m_w(w)
    , m_dx(dx)
    , m_ratio(ratio)
    , m_candidates(candidates)
{
    const int nearSide = direction == 0 ? hasLeft : hasRight;
    const int farSide = direction == 0 ? hasRight : hasLeft;
    m_start = nearSide != 0 ? 1 : 0;
    // One past the last position of the range. With c = 6 and a left neighbour only, direction 0
    // covers 1..5 and direction 1 covers 0..4.
    m_end = c - (farSide != 0 ? 1 : 0);
}

void ThreePointWindow::load(int p)
{
    m_w[index(p)] = ReadCurveValue(m_y, m_yIsDouble, index(p));
}

bool ThreePointWindow::beginPass(double& firstSlope)
{
    if (m_c < m_start + 2)
        return false;
    if (m_start > 0)
        load(m_start - 1);
    load(m_start);
    load(m_start + 1);
    firstSlope = slopeTo(m_start + 1);
    return true;
}

double ThreePointWindow::slopeTo(int p) const
{
    const double wa = value(p - 1);
    const double wb = value(p);
    if (!(wa > m_yMin) && !(wb > m_yMin))
        return 0.0;
    const double d = wb - wa;
    const double larger = wa < wb ? wb : wa;
    const double relative = d / larger;
    // Differences at rounding level become 0, so they cannot fake a reversal; NaN arises from 0 /
    // 0 when both values are 0.
    if (std::fabs(relative) <= 1e-15 || std::isnan(relative))
        return 0.0;
    return d / step(p);
}

TripletFit ThreePointWindow::fitTriplet(int q) const
{
    const double w0 = value(q);
    const double w1 = value(q + 1);
    const double w2 = value(q + 2);
    const double h1 = step(q + 1);
    const double h2 = step(q + 2);
    const double r = m_ratio[index(q + 1)];
    // The sum r + 1 / r is the same when the walk is reversed and r inverted. Equal steps give
    // weights 1, 2, 1, and 0, 4, 0 becomes 2, 2, 2 with its area kept.
    const double u = 1 + (r + 1 / r) / 2;
    const double d = h2 - h1;
    const double S = u * w1 + w0 + w2;
    const double K = u + 2;
    const double b = ((w2 * h2 - w0 * h1) * K - S * d) / ((h1 * h1 + h2 * h2) * K - d * d);
    const double a = (S - b * d) / K;
    const TripletFit line{a - b * h1, a, a + b * h2};
    // Values 100, 1, 1 with unit steps give a line ending at -23.75, so the exponential fit takes
    // over.
    if (w0 > 0 && w1 > 0 && w2 > 0 && anyNegative(line))
        return exponentialFit(w0, w1, w2, h1, h2);
    return line;
}

void ThreePointWindow::propose(int p, double f)
{
    if (p < m_start || p > lastInRange() || std::isnan(f))
        return;
    const double current = value(p);
    if (f == current)
        return;
    // Negated so that the NaN from an infinite f is dropped too.
    if (!(std::fabs(f - current) / std::max(std::fabs(f), std::fabs(current)) > 1e-13))
        return;
    StoreSmoothingCandidate(m_candidates, f, m_w, index(p));
}

} // namespace drift
