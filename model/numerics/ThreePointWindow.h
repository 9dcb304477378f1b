#pragma once
// Shared machinery of the directional three-point smoothing passes: the
// window seen in pass order, the slope and curvature rules, the weighted
// triplet fit and the rule for proposing a value. Internal to the kernels.

#include "model/numerics/SmoothingCandidates.h"

namespace drift {

// The most negative finite double: "no lower bound" and "no jump yet".
inline constexpr double kLowestDouble = -1.7976931348623157e308;

struct TripletFit {
    double f0 = 0.0;
    double f1 = 0.0;
    double f2 = 0.0;
};

// +2 when the slope turns from falling to rising, +1 for any other rise,
// -2 and -1 mirrored; `tie` for equal slopes or a comparison with NaN.
int CurvatureState(double slopePrev, double slope, int tie);

// The window of a pass seen in pass order: position p is window index p in
// the increasing direction (0) and c-1-p in the decreasing one. Positions
// start() .. lastInRange() are the range points; the neighbours beside them
// are read but never proposed for.
class ThreePointWindow {
public:
    ThreePointWindow(int yIsDouble, int c, int hasLeft, int hasRight, int direction, double yMin, const void* y,
                     double* w, const double* dx, const double* ratio, SmoothingCandidates* candidates);

    int size() const { return m_c; }
    int start() const { return m_start; }
    // One past the range, the far neighbour or the window end.
    int end() const { return m_end; }
    int lastInRange() const { return m_end - 1; }

    int index(int p) const { return m_direction == 0 ? p : m_c - 1 - p; }
    double value(int p) const { return m_w[index(p)]; }
    // Copies the curve's value at position p into the work array.
    void load(int p);
    // Loads what a pass reads before its first visit, at start() + 2: the near
    // neighbour and the first two range points; firstSlope receives the slope
    // between those two. False, with nothing loaded, when the window is too
    // short for a pass.
    bool beginPass(double& firstSlope);
    // x(p) - x(p-1), negative in the decreasing direction.
    double step(int p) const { return m_direction == 0 ? m_dx[p] : -m_dx[m_c - p]; }
    // Slope rule between positions p-1 and p of the work array.
    double slopeTo(int p) const;
    // Weighted straight-line fit of positions q..q+2 (exponential where the
    // line would turn positive values negative).
    TripletFit fitTriplet(int q) const;
    // Proposes f for position p when it is a range point, f is a number and
    // it differs from the current value by more than the relative 1e-13.
    void propose(int p, double f);

private:
    int m_yIsDouble;
    int m_c;
    int m_direction;
    int m_start;
    int m_end;
    double m_yMin;
    const void* m_y;
    double* m_w;
    const double* m_dx;
    const double* m_ratio;
    SmoothingCandidates* m_candidates;
};

// Weighted mean of a shared point's two fits: base from the outer side and
// f from the inner one, each weighted by the X step on its own side.
inline double BlendSharedPoint(double base, double f, double outerStep, double innerStep)
{
    return base + (f - base) / (outerStep / innerStep + 1);
}

// The fit of triplet q when its first point is shared with the triplet
// before it, whose fit ended there with `previousEnd`.
inline TripletFit FitChainedTriplet(const ThreePointWindow& window, int q, double previousEnd)
{
    TripletFit f = window.fitTriplet(q);
    if (q > 0)
        f.f0 = BlendSharedPoint(previousEnd, f.f0, window.step(q), window.step(q + 1));
    return f;
}

// The walk both passes make over their window: positions start() + 2 ..
// end(), each range point loaded with the slope of the step to it and that
// step's curvature state. The slope and state of the previous step are kept
// here, where a pass may change them when it restarts after smoothing.
class ThreePointWalk {
protected:
    explicit ThreePointWalk(ThreePointWindow& window)
        : m_window(window)
    {
    }

    // Loads what the walk reads first; false when the window is too short.
    bool beginWalk() { return m_window.beginPass(m_slopePrev); }

    // pass.curvatureTo(slope) gives the state of the step to a range point;
    // pass.visit(p, slope, state) handles position p and may change both,
    // which then become the previous step's when p is a window point.
    template <typename Pass> void walk(Pass& pass)
    {
        for (int p = m_window.start() + 2; p <= m_window.end(); ++p) {
            double slope = m_slopePrev;
            int state = m_statePrev;
            const bool inWindow = p < m_window.size();
            if (inWindow) {
                m_window.load(p);
                slope = m_window.slopeTo(p);
                state = pass.curvatureTo(slope);
            }
            pass.visit(p, slope, state);
            if (inWindow) {
                m_statePrev = state;
                m_slopePrev = slope;
            }
        }
    }

    ThreePointWindow& m_window;
    double m_slopePrev = 0.0;
    int m_statePrev = 0;
};

} // namespace drift
