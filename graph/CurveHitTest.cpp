/*
 * Maps a mouse position to a selection number and a point index, and finds the point or stroke to
 * step to. HitTestGraph tries the layers from the top down and stops at the first hit. For a curve
 * it narrows the stroke to the points near the mouse with StrokePointsNearX, walks their segments
 * with HitTestStroke and converts the stroke number with SelectionOfStroke. Both line tests share
 * WalkSegments and differ in how they find a segment's ends. The bisections need points in
 * ascending x order.
 */
#include "graph/CurveHitTest.h"

#include <algorithm>
#include <cstdlib>

namespace {

double SquaredDistance(PixelPoint a, PixelPoint b)
{
    // Converting before subtracting avoids integer overflow. Distances stay squared throughout, so
    // tolerances are squared too.
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    return dx * dx + dy * dy;
}

bool Inside(PixelPoint p, const PixelRect& r)
{
    // Right and bottom are exclusive: with left 0 and right 10, x = 9 is inside and 10 is not. An
    // empty rectangle contains nothing.
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The test of one segment from `from` (point i) to `to` (point i + 1); a
// degenerate segment is the point `from` alone.
int HitSegment(PixelPoint at, PixelPoint from, PixelPoint to, bool degenerate, bool connect, int i, double d2,
               int tolerance)
{
    if (at.y < std::min(from.y, to.y) - tolerance || at.y > std::max(from.y, to.y) + tolerance)
        return -1;
    const double dFrom = SquaredDistance(at, from);
    if (dFrom <= d2)
        return i;
    if (degenerate)
        return -1;
    const double dTo = SquaredDistance(at, to);
    if (dTo <= d2)
        return i + 1;
    const double length = SquaredDistance(from, to);
    // The distance comparisons reject a foot of the perpendicular at or beyond either end, and the
    // length test prevents a division by zero below.
    if (!connect || length <= 0.0 || dFrom >= dTo + length || dTo >= dFrom + length)
        return -1;
    // Squared distance to the foot of the perpendicular on the segment.
    const double along = dFrom + length - dTo;
    // By the law of cosines, for (0,0) to (10,0) and the mouse at (4,2): dFrom 20, dTo 40, length
    // 100, along 80. Then 20 - 6400/400 = 4, a hit at tolerance 3, where the limit is 9.
    if (dFrom - along * along / (4.0 * length) > d2)
        return -1;
    return dTo <= dFrom ? i + 1 : i;
}

// Walks segments first..last; `start(i)` and `end(i)` give the ends of the
// segment that begins at point i and of the one that ends there.
template <typename Start, typename End>
int WalkSegments(PixelPoint at, int first, int last, int count, bool connect, int tolerance, Start start, End end)
{
    first = std::max(first, 0);
    last = std::min(last, count - 1);
    const double d2 = static_cast<double>(tolerance) * tolerance;
    // The first hit in index order wins, even if a later point is nearer. The last point is tested
    // alone, so the segment after it is not covered; an empty range returns -1.
    for (int i = first; i <= last; ++i) {
        const bool degenerate = i == last;
        const PixelPoint from = start(i);
        const PixelPoint to = degenerate ? from : end(i + 1);
        const int hit = HitSegment(at, from, to, degenerate, connect, i, d2, tolerance);
        if (hit >= 0)
            return hit;
    }
    return -1;
}

} // namespace

int HitTestPolyline(PixelPoint at, std::span<const PixelPoint> points, bool connect, int first, int last, int tolerance)
{
    const auto point = [&](int i) { return points[static_cast<size_t>(i)]; };
    return WalkSegments(at, first, last, static_cast<int>(points.size()), connect, tolerance, point, point);
}

int HitTestStroke(PixelPoint at, const CStroke& stroke, int first, int last, int tolerance)
{
    // A hit can return the index of a point that is not drawn, because its re-entry or exit point
    // stands in for it.
    const auto drawn = [&](int i) { return stroke.m_visible[static_cast<size_t>(i)] != 0; };
    const auto start = [&](int i) {
        return drawn(i) ? stroke.m_points[static_cast<size_t>(i)] : stroke.m_reentries[static_cast<size_t>(i)];
    };
    const auto end = [&](int i) {
        return drawn(i) ? stroke.m_points[static_cast<size_t>(i)] : stroke.m_exits[static_cast<size_t>(i)];
    };
    const int count = std::min(static_cast<int>(stroke.m_points.size()), stroke.PointCount());
    return WalkSegments(at, first, last, count, stroke.m_lineShown != 0, tolerance, start, end);
}

PointRange StrokePointsNearX(const CStroke& stroke, int x, int tolerance)
{
    const auto& points = stroke.m_points;
    if (points.empty())
        return {};
    const auto byX = [](const PixelPoint& p, int value) { return p.x < value; };
    // With x values 0, 10, 20, 30, x = 15 and tolerance 3, both searches stop at index 2. The
    // range becomes 1 to 2, so the segment from 10 to 20 is tested although neither end is near.
    const auto low = std::lower_bound(points.begin(), points.end(), x - tolerance, byX);
    const auto high = std::lower_bound(low, points.end(), x + tolerance + 1, byX);
    // One more point on each side, so that a segment crossing the range from
    // outside is tested as well.
    const int first = std::max(static_cast<int>(low - points.begin()) - 1, 0);
    const int last = std::min(static_cast<int>(high - points.begin()), static_cast<int>(points.size()) - 1);
    return {first, last};
}

int32_t AxisAreaAt(PixelPoint at, const std::array<PixelRect, 4>& bands)
{
    int32_t result = 0;
    // Each axis is added at most once, so two X bands cannot add up to the Y result. Both axes
    // give -1 + -2 = -3, which is kHitBothAxes.
    if (Inside(at, bands[0]) || Inside(at, bands[1]))
        result += kHitXAxis;
    if (Inside(at, bands[2]) || Inside(at, bands[3]))
        result += kHitYAxis;
    return result == 0 ? kHitNothing : result;
}

GraphHit HitTestGraph(PixelPoint at, const GraphHitAreas& areas, const GraphViewState& graph, const StrokeList& strokes)
{
    // Worked out first because it is also the answer when nothing in the plot is hit.
    const int32_t axis = AxisAreaAt(at, areas.axisBands);
    if (!Inside(at, areas.plot))
        return {axis, -1};
    const int d = areas.tolerance;
    // Lists are walked backwards since the last entry is drawn on top.
    for (auto line = areas.freeLines.rbegin(); line != areas.freeLines.rend(); ++line) {
        const int last = static_cast<int>(line->vertices.size()) - 1;
        if (HitTestPolyline(at, line->vertices, true, 0, last, d) >= 0)
            return {line->selection, -1};
    }
    for (auto line = areas.markerLines.rbegin(); line != areas.markerLines.rend(); ++line) {
        const int offset = line->vertical ? at.x - line->position : at.y - line->position;
        if (std::abs(offset) <= d)
            return {line->selection, -1};
    }
    if (areas.hasData) {
        for (int s = static_cast<int>(strokes.size()) - 1; s >= 0; --s) {
            const CStroke& stroke = strokes[static_cast<size_t>(s)];
            if (stroke.PointCount() == 0)
                continue;
            const PointRange range = StrokePointsNearX(stroke, at.x, d);
            const int point = HitTestStroke(at, stroke, range.first, range.last, d);
            const int32_t selection = point >= 0 ? SelectionOfStroke(graph, s) : kHitNothing;
            // A stroke without a selection number does not end the search; the strokes beneath it
            // still get their turn.
            if (selection != kHitNothing)
                return {selection, point};
        }
    }
    return {axis, -1};
}

int32_t SelectionOfStroke(const GraphViewState& graph, int stroke)
{
    const int fixedCurves = graph.m_curves.modelFunctionCount() + graph.m_curves.modelCurveCount();
    if (stroke < 0)
        return kHitNothing;
    if (stroke < fixedCurves)
        return stroke;
    // m_strokeMap gives each further curve its stroke, counted after the fixed ones. With 3 fixed
    // curves and the map {0, -1, 1}, stroke 4 looks for 1, finds it at place 2 and returns
    // selection 5.
    const auto found = std::find(graph.m_strokeMap.begin(), graph.m_strokeMap.end(), stroke - fixedCurves);
    if (found == graph.m_strokeMap.end())
        return kHitNothing;
    return fixedCurves + static_cast<int32_t>(found - graph.m_strokeMap.begin());
}

int StrokeOfSelection(const GraphViewState& graph, int32_t selection)
{
    const int fixedCurves = graph.m_curves.modelFunctionCount() + graph.m_curves.modelCurveCount();
    if (selection < 0)
        return -1;
    if (selection < fixedCurves)
        return selection;
    const size_t v = static_cast<size_t>(selection - fixedCurves);
    // A negative entry marks a curve without a stroke: in the same example selection 4 gives -1,
    // while selection 5 gives stroke 4.
    if (v >= graph.m_strokeMap.size() || graph.m_strokeMap[v] < 0)
        return -1;
    return fixedCurves + graph.m_strokeMap[v];
}

int StartingPoint(const CStroke& stroke, const PixelRect& plot)
{
    // Guards the reading of the second point below.
    if (stroke.m_points.size() < 2)
        return 0;
    return !Inside(stroke.m_points[0], plot) && Inside(stroke.m_points[1], plot) ? 1 : 0;
}

int NearestPointIndex(const CStroke& stroke, double x)
{
    const auto& points = stroke.m_dataPoints;
    if (points.empty())
        return -1;
    const auto upper = std::lower_bound(points.begin(), points.end(), x,
                                        [](const DoublePoint& p, double value) { return p.x < value; });
    if (upper == points.begin())
        return 0;
    if (upper == points.end())
        return static_cast<int>(points.size()) - 1;
    const auto lower = upper - 1;
    // The strict comparison sends a tie upwards: between 1 and 3, x = 2 picks 3.
    const auto nearer = x - lower->x < upper->x - x ? lower : upper;
    return static_cast<int>(nearer - points.begin());
}

int AdjacentStrokeWithPoints(const StrokeList& strokes, int from, bool backwards)
{
    const int count = static_cast<int>(strokes.size());
    const int step = backwards ? -1 : 1;
    // The search leaves out `from` itself. After clamping, -1 going forwards starts at stroke 0,
    // and a number past the end going backwards starts at the last stroke.
    for (int s = std::clamp(from, -1, count) + step; s >= 0 && s < count; s += step) {
        if (strokes[static_cast<size_t>(s)].PointCount() > 0)
            return s;
    }
    return -1;
}
