/*
 * Finds runs of curvature reversals and refits them with chained triplets. visit sorts the walked
 * positions into segments separated by short gaps, and nothing is smoothed until the gap grows to
 * m_maxGap or the end is reached. Then the collected segments are refitted in order, unless they
 * amount to a lone reversal, slope and state are recomputed from the working values, and the
 * bookkeeping starts again at segment 0.
 */
#include "model/numerics/ThreePointPasses.h"

#include "model/numerics/ThreePointWindow.h"

#include <algorithm>
#include <cmath>

namespace drift {
namespace {

// The segment bookkeeping of one pass. Segment j spans positions
// segStart[j] .. segEnd[j] (+2 for its last triplet); gap[j] counts points
// without a reversal before segment j (gap[m_segmentCount] after the last one).
class ThreePointPass : private ThreePointWalk {
public:
    // maxGap is raised to at least 1, since 0 would close a segment at the reversal that opened
    // it.
    ThreePointPass(ThreePointWindow& window, int variant, int maxGap, std::int32_t* segStart, std::int32_t* segEnd,
                   std::int32_t* gap, std::int32_t* pivot)
        : ThreePointWalk(window)
        , m_variant(variant)
        , m_maxGap(std::max(maxGap, 1))
        , m_segStart(segStart)
        , m_segEnd(segEnd)
        , m_gap(gap)
        , m_pivot(pivot)
    {
    }

    void run();

private:
    friend class ThreePointWalk;
    int curvatureTo(double slope);
    void visit(int p, double& slope, int& state);
    void openOrExtendSegment(int p, double slope);
    void closeSegmentsIfDue(int p, double& slope, int& state);
    void smoothSegment(int j);

    int m_variant;
    int m_maxGap;
    std::int32_t* m_segStart;
    std::int32_t* m_segEnd;
    std::int32_t* m_gap;
    std::int32_t* m_pivot;
    int m_segmentCount = 0;
    double m_jump = kLowestDouble;
};

void ThreePointPass::run()
{
    if (!beginWalk())
        return;
    // curvatureTo reads gap[0] before any segment exists; the other scratch entries are written
    // when a segment opens, so their content on entry does not matter.
    m_gap[0] = 0;
    walk(*this);
}

// Inside a short gap an unchanged slope keeps the previous state; after a
// long one the run of reversals is broken.
int ThreePointPass::curvatureTo(double slope)
{
    const bool shortGap = m_gap[m_segmentCount] < m_maxGap - 1;
    const int state = CurvatureState(m_slopePrev, slope, shortGap ? m_statePrev : 0);
    if (state * m_statePrev >= 0 && !shortGap)
        m_statePrev = 0;
    return state;
}

void ThreePointPass::visit(int p, double& slope, int& state)
{
    const int end = m_window.end();
    bool mayClose = true;
    if (p < end) {
        if (state * m_statePrev < 0) {
            openOrExtendSegment(p, slope);
        } else if (m_segmentCount > 0) {
            // -1 marks a segment still open. With no gap before them, reversals at 6, 7 and 8 give
            // start 3, and position 9 sets the end to 6, the start of the triplet 6..8.
            if (m_segEnd[m_segmentCount - 1] == -1)
                m_segEnd[m_segmentCount - 1] = p - 3;
            ++m_gap[m_segmentCount];
        } else {
            m_gap[0] = m_statePrev == 0 ? 0 : m_gap[0] + 1;
            mayClose = false;
        }
    }
    if (mayClose)
        closeSegmentsIfDue(p, slope, state);
}

void ThreePointPass::openOrExtendSegment(int p, double slope)
{
    if (m_segmentCount == 0 || m_gap[m_segmentCount] != 0) {
        m_segStart[m_segmentCount] = p - m_gap[m_segmentCount] - 3;
        m_segEnd[m_segmentCount] = -1;
        // The pivot is set here too, so a segment whose slope jumps are not
        // numbers still has one.
        m_pivot[m_segmentCount] = p - 1;
        ++m_segmentCount;
        m_gap[m_segmentCount] = 0;
        m_jump = kLowestDouble;
    }
    const double jump = std::fabs(slope - m_slopePrev);
    if (jump > m_jump) {
        m_pivot[m_segmentCount - 1] = p - 1;
        m_jump = jump;
    }
}

void ThreePointPass::closeSegmentsIfDue(int p, double& slope, int& state)
{
    const int end = m_window.end();
    if (m_segmentCount == 0 || (p != end && m_gap[m_segmentCount] < m_maxGap))
        return;
    std::int32_t& lastEnd = m_segEnd[m_segmentCount - 1];
    // The run lasted to the end of the range, so its last triplet may reach end - 1.
    if (m_gap[m_segmentCount] < m_maxGap && lastEnd == -1)
        lastEnd = p - 3;
    // A single segment needs two reversals: with start 3 and gap 0, one at 6 gives end 4 and 4 > 4
    // fails; a second at 7 gives end 5.
    if (lastEnd > m_segStart[0] + m_gap[m_segmentCount - 1] + 1) {
        for (int j = 0; j < m_segmentCount; ++j)
            smoothSegment(j);
    }
    if (p < end) {
        m_slopePrev = m_window.slopeTo(p - 1);
        slope = m_window.slopeTo(p);
        state = CurvatureState(m_slopePrev, slope, 0);
    }
    m_segmentCount = 0;
    m_gap[0] = 0;
}

void ThreePointPass::smoothSegment(int j)
{
    const int c = m_window.size();
    // With start 3 and pivot 6 the offset is odd: variant 0 starts at 4, so 6 ends the triplet
    // 4..6; variant 1 starts at 3 and has 6 in the middle of 5..7.
    const bool pivotOdd = ((m_pivot[j] - m_segStart[j]) & 1) != 0;
    const bool pivotAtTripletEnd = m_variant == 0;
    int q = m_segStart[j] + ((pivotOdd == pivotAtTripletEnd) ? 1 : 0);
    if (q < 0 || q + 2 >= c)
        return;
    double previousEnd = m_window.value(q);
    for (; q <= m_segEnd[j] && q + 2 < c; q += 2) {
        TripletFit f = FitChainedTriplet(m_window, q, previousEnd);
        m_window.propose(q, f.f0);
        m_window.propose(q + 1, f.f1);
        if (q + 2 <= m_segEnd[j]) {
            previousEnd = f.f2;
            continue;
        }
        // The last end point has no following triplet, so its fit is blended with the current
        // value, each paired with the step on its own side.
        if (q + 3 < c)
            f.f2 = BlendSharedPoint(m_window.value(q + 2), f.f2, m_window.step(q + 3), m_window.step(q + 2));
        m_window.propose(q + 2, f.f2);
    }
}

} // namespace

void SmoothThreePointPass(int yIsDouble, int c, int hasLeft, int hasRight, int direction, double yMin, int variant,
                          int maxGap, const void* y, double* w, const double* dx, const double* ratio,
                          SmoothingCandidates* candidates, std::int32_t* segStart, std::int32_t* segEnd,
                          std::int32_t* gap, std::int32_t* pivot)
{
    ThreePointWindow window(yIsDouble, c, hasLeft, hasRight, direction, yMin, y, w, dx, ratio, candidates);
    ThreePointPass pass(window, variant, maxGap, segStart, segEnd, gap, pivot);
    pass.run();
}

} // namespace drift
