#include "graph/StrokeBuilder.h"

#include "graph/AxisLimits.h"
#include "graph/ColumnBlocks.h"
#include "graph/DevicePoint.h"
#include "graph/LiveRanges.h"
#include "graph/SymbolWindow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <mutex>
#include <type_traits>

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// A finite stand-in for an infinite ordinate when a segment is cut: far
// beyond every pixel limit, so the cut lies where the infinite line would
// cross, yet small enough that the cut's parameter keeps its precision.
constexpr double kFarAway = 1e9;

size_t at(int32_t i)
{
    return static_cast<size_t>(i);
}

// An axis-parallel box in client pixels.
struct Box {
    double left, top, right, bottom;

    bool Contains(DoublePoint p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
    // The nearest point of the box; an undefined coordinate goes to the
    // box's first edge.
    DoublePoint Clamp(DoublePoint p) const
    {
        const double x = std::isnan(p.x) ? left : std::clamp(p.x, left, right);
        const double y = std::isnan(p.y) ? top : std::clamp(p.y, top, bottom);
        return {x, y};
    }
};

// The segment a-b as far as it lies in `box`: parameters t0 <= t1 of the
// points where it enters and leaves; false when it misses the box. An end
// without a finite coordinate makes the segment vertical at the other end's
// x, going the way of the infinite value (up for an undefined one).
bool clipSegment(DoublePoint a, DoublePoint b, const Box& box, double& t0, double& t1)
{
    const auto finite = [](DoublePoint p) { return std::isfinite(p.x) && std::isfinite(p.y); };
    const auto stretched = [](DoublePoint from, DoublePoint to) {
        const double y = std::isnan(from.y) ? -kFarAway : std::clamp(from.y, -kFarAway, kFarAway);
        return DoublePoint{to.x, y};
    };
    if (!finite(a) && !finite(b))
        return false;
    if (!finite(a))
        a = stretched(a, b);
    if (!finite(b))
        b = stretched(b, a);
    t0 = 0;
    t1 = 1;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0)
                return false;
            continue;
        }
        const double r = q[k] / p[k];
        if (p[k] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    return true;
}

DoublePoint along(DoublePoint a, DoublePoint b, double t)
{
    const auto finite = [](DoublePoint p) { return std::isfinite(p.x) && std::isfinite(p.y); };
    if (!finite(a) || !finite(b)) {
        // The vertical segment of clipSegment.
        const DoublePoint from = finite(a) ? a : b;
        const DoublePoint to = finite(a) ? b : a;
        const double y = std::isnan(to.y) ? -kFarAway : std::clamp(to.y, -kFarAway, kFarAway);
        return finite(a) ? DoublePoint{from.x, from.y + t * (y - from.y)} : DoublePoint{from.x, y + t * (from.y - y)};
    }
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

// What stays the same for every curve of one build.
struct Mapping {
    double xMin = 0, sx = 0, left = 0;
    double yMin = 0, sy = 0, bottom = 0;
    bool log = false;
    double bandLow = 0, bandHigh = 0;
    double insideLow = 0, insideHigh = 0; // the values inside the band and the magnitude
    bool bandDrawn = false;               // their device y lie within the pixel limits
    double magnitude = 0;                 // 1e150 / the Y multiplier
    bool keepAll = false;
    Box pixels{};                   // the pixel limits
    PixelClamp clamp{};             // the same in whole pixels
    DeviceMap device{};             // rounds into device points at the built size
    Box firstCut{};                 // where a first point is moved to: the client area right of xmin
    Box lastCut{};                  // and a last one: the client area left of xmax
    double belowDevice = kInfinity; // device y of a value below everything
    bool reduceColumns = true;      // strokes drawn by columns keep a few points per pixel column
    // Four points a column and some to spare: the room a reduced stroke starts
    // with; a curve of no more points is not worth reducing.
    int32_t reducedCapacity = 0;
    column_blocks::Plot columns{}; // where the columns of a reduced stroke lie
};

// The extents of the points a stroke keeps: the smallest and largest value,
// and the smallest and largest magnitude but zero, of the finite values
// within the magnitude. Each pair is empty while its smallest lies above its
// largest.
struct Extents {
    double yMin = kInfinity, yMax = -kInfinity;
    double absMin = kInfinity, absMax = -kInfinity;

    bool seen() const { return yMin <= yMax; }
    bool absSeen() const { return absMin <= absMax; }
    void Add(double y, double magnitude)
    {
        if (!std::isfinite(y) || std::fabs(y) > magnitude)
            return;
        yMin = std::min(yMin, y);
        yMax = std::max(yMax, y);
        if (y == 0)
            return;
        const double a = std::fabs(y);
        absMin = std::min(absMin, a);
        absMax = std::max(absMax, a);
    }
    void MergeInto(Extents& total) const
    {
        total.yMin = std::min(total.yMin, yMin);
        total.yMax = std::max(total.yMax, yMax);
        total.absMin = std::min(total.absMin, absMin);
        total.absMax = std::max(total.absMax, absMax);
    }
};

// Which points of a curve are visited.
struct Walk {
    int32_t first = 0;
    int32_t last = -1; // inclusive
    int32_t step = 1;
    bool common = false; // every curve of the abscissa set steps from `first`
};

// Where a point lies against the Y band.
enum class Side { Inside, Below, Above };

// Walks one curve into `stroke`. X and Y are double or float.
//
// A stroke drawn by columns (CStroke::DrawnByColumns) keeps, of each run of
// consecutive drawn points on one pixel column, only the run's first,
// lowest, highest and last point in their order: its line covers the same
// pixels, and painting handles a few points per column of the plot however
// many the curve has. The points that the finishing steps move or read as
// neighbours never join the column before them: the first point, the points
// beyond the pixel limits and the point where a run outside the Y band
// begins (the run may be cut there); the last column keeps the point before
// its last one, which the cut at the window reads.
template <typename X, typename Y> class CurveWalker {
public:
    // `timeColumns`, where the curve is drawn over the stored times, holds
    // their pixel columns, or gets them here for the curves after it.
    CurveWalker(const Mapping& m, CStroke& stroke, Extents& extents, column_blocks::AxisColumns* timeColumns)
        : m(m)
        , m_stroke(stroke)
        , m_extents(extents)
        , m_timeColumns(timeColumns)
    {
    }

    void Run(const X* xs, const Y* ys, const Walk& walk)
    {
        m_xs = xs;
        m_ys = ys;
        m_step = std::max(walk.step, 1);
        const int32_t points = (walk.last - walk.first) / std::max(walk.step, 1) + 3;
        // A curve of a few points per column has little to drop.
        const bool reduce = m.reduceColumns && m_stroke.DrawnByColumns() && points > m.reducedCapacity;
        // A reduced stroke grows as it needs; its arrays keep the size of its
        // last build, which is likely enough.
        if (!reduce) {
            m_stroke.Resize(points);
            return WalkPoints<false>(walk);
        }
        if (m_stroke.PointCount() < 16)
            m_stroke.Resize(m.reducedCapacity);
        FindTimeColumns(walk);
        WalkPoints<true>(walk);
    }

private:
    // Only the block sweep reads the columns: every point visited, on a
    // linear axis.
    void FindTimeColumns(const Walk& walk)
    {
        if constexpr (std::is_same_v<X, double>) {
            if (m_timeColumns && walk.step == 1 && !m.log && m.columns.bandDrawn) {
                if (!m_timeColumns->Covers(m_xs, walk.first, walk.last))
                    m_timeColumns->Find(m_xs, walk.first, walk.last, m.columns);
                return;
            }
        }
        m_timeColumns = nullptr;
    }

    // The walk itself; without Reduce it keeps every point and leaves out
    // all that columns need.
    template <bool Reduce> void WalkPoints(const Walk& walk)
    {
        const X* const xs = m_xs;
        const Y* const ys = m_ys;
        bool taken = false;
        bool firstVisited = true;
        bool startBelow = false;
        int32_t run = 0; // points in a row outside the band: < 0 below, > 0 above
        int32_t previous = -1;
        for (int32_t i = walk.first;;) {
            const double x = static_cast<double>(xs[i]);
            const double y = static_cast<double>(ys[i]);
            const double v = ValueOf(y);
            const Side side = sideOf(v);
            run = side == Side::Inside ? 0 : side == Side::Below ? std::min(run, 0) - 1 : std::max(run, 0) + 1;
            if (run == 1 || run == -1)
                m_runStart = i;
            if (taken) {
                Append<Reduce>(i, x, y, v);
            } else {
                const bool enters =
                    startBelow ? side != Side::Below : std::isfinite(v) && v <= m.bandHigh && v <= m.magnitude;
                if (m.keepAll || side == Side::Inside || (!firstVisited && enters)) {
                    taken = true;
                    // The line comes in from the point before.
                    if (previous >= 0)
                        AppendAt<Reduce>(previous);
                    Append<Reduce>(i, x, y, v);
                } else if (firstVisited) {
                    startBelow = side == Side::Below;
                }
                firstVisited = false;
            }
            previous = i;
            if (i >= walk.last)
                break;
            const int32_t step = walk.common || taken ? walk.step : 1;
            i = walk.last - i > step ? i + step : walk.last;
            if (Reduce && m_columnOpen) {
                const int32_t swept = m.log ? Sweep<true>(i, step, walk.last) : Sweep<false>(i, step, walk.last);
                if (swept != i) {
                    run = 0;
                    i = std::min(swept, walk.last);
                }
            }
        }
        if (Reduce && m_columnOpen)
            CloseColumn(true);
        if (!m.keepAll && std::abs(run) > 1 && m_count > 1) {
            // A run outside the band at the end is shortened to its first
            // point, or to the first point when the run began before it.
            const bool runKept = m_runStart >= m_firstIndex;
            m_count = runKept ? m_runStartPosition + 1 : 1;
            m_extents = runKept ? m_extentsAtRunStart : m_extentsAtFirst;
        }
        Finish();
    }

    Side sideOf(double v) const
    {
        if (std::isnan(v))
            return Side::Above;
        if (v < m.bandLow || v < -m.magnitude)
            return Side::Below;
        if (v > m.bandHigh || v > m.magnitude)
            return Side::Above;
        return Side::Inside;
    }

    // The value measured against the band: y, or log10 |y| on a log axis.
    double ValueOf(double y) const { return m.log ? (y == 0 ? -kLargest : std::log10(std::fabs(y))) : y; }

    DoublePoint DeviceOf(double x, double y, double v) const
    {
        double dy;
        if (std::isnan(y))
            dy = -m.belowDevice;
        else if (m.log)
            dy = y == 0 ? m.belowDevice : m.bottom - (v - m.yMin) * m.sy;
        else
            dy = m.bottom - (y - m.yMin) * m.sy;
        return {m.left + (x - m.xMin) * m.sx, dy};
    }

    template <bool Reduce> void AppendAt(int32_t index)
    {
        const double y = static_cast<double>(m_ys[index]);
        Append<Reduce>(index, static_cast<double>(m_xs[index]), y, ValueOf(y));
    }

    template <bool Reduce> void Append(int32_t index, double x, double y, double v)
    {
        const DoublePoint device = DeviceOf(x, y, v);
        const bool visible = m.pixels.Contains(device);
        const bool runStart = index == m_runStart;
        m_extents.Add(y, m.magnitude);
        if (Reduce && m_columnOpen) {
            if (visible && !runStart && RoundClampedPixel(device.x) == m_column.x)
                return m_column.Join(index, v);
            CloseColumn(false);
        }
        if (m_count < 2 || runStart) [[unlikely]]
            return AppendMarked<Reduce>(index, x, y, device, visible, runStart);
        Emit<Reduce>(index, x, y, device, visible);
        if (Reduce && visible)
            OpenColumn(index, device, v);
    }

    // The first two points, and the start of a run outside the band: where
    // the end of the curve may be cut back to.
    template <bool Reduce>
    void AppendMarked(int32_t index, double x, double y, DoublePoint device, bool visible, bool runStart)
    {
        if (m_count == 0)
            m_firstIndex = index;
        if (runStart)
            m_runStartPosition = m_count;
        Emit<Reduce>(index, x, y, device, visible);
        if (m_count == 1)
            m_extentsAtFirst = m_extents;
        if (runStart)
            m_extentsAtRunStart = m_extents;
        if (Reduce && visible && m_count > 1)
            OpenColumn(index, device, ValueOf(y));
    }

    // Takes the points from `i` on, `step` apart and before `end`, as Append
    // would, for as long as they are ordinary drawn points: inside the band
    // (which lies within the pixel limits) and measured, on the open column
    // or opening the next one within the pixel limits. Returns the first
    // point not taken. This loop sees nearly every point of a long curve, so
    // it keeps to values: the device y of a point is needed only when it
    // opens a column, and on a linear axis the column's smallest and largest
    // value give the extents when it is closed.
    template <bool Log> int32_t Sweep(int32_t i, int32_t step, int32_t end)
    {
        Extents swept; // on a log axis
        while (i < end && m_column.left < m_column.right) {
            bool stopped = false; // point i does not join the open column
            if (!Log && step == 1) {
                // On a linear axis whole blocks of points and whole columns go first.
                const column_blocks::Swept blocks = SweepColumns(i, end);
                i = blocks.next;
                stopped = blocks.stopped;
                if (!(i < end && m_column.left < m_column.right))
                    break;
            }
            if (!stopped)
                i = SweepColumn<Log>(i, step, end, swept);
            if (i >= end)
                break;
            // Does the point open the next column?
            const double x = static_cast<double>(m_xs[i]);
            const double y = static_cast<double>(m_ys[i]);
            const double v = ValueOf(y);
            if (!(v >= m.insideLow && v <= m.insideHigh) || (Log && !(std::fabs(y) <= m.magnitude)))
                break;
            const DoublePoint device = DeviceOf(x, y, v);
            if (!(device.x >= m.pixels.left && device.x <= m.pixels.right))
                break;
            CloseColumn(false);
            Emit<true>(i, x, y, device, true);
            OpenColumn(i, device, v);
            if (Log)
                swept.Add(y, m.magnitude);
            i += step;
        }
        if (Log)
            swept.MergeInto(m_extents);
        return i;
    }

    // The points that join the open column and the columns after it, a block
    // at a time, from `i` on (column_blocks::SweepColumns), on a linear axis
    // and with every point visited; the columns closed are drawn as the walk
    // draws them.
    column_blocks::Swept SweepColumns(int32_t i, int32_t end)
    {
        column_blocks::ClosedColumns& closed = m_closedColumns;
        closed.count = 0;
        column_blocks::Column column = m_column;
        const column_blocks::Swept swept = SweepColumns(i, end, column, closed);
        for (int k = 0; k < closed.count; ++k) {
            // As the walk would close each, then open the next.
            DrawColumn(closed.columns[k], false);
            EmitDrawn(closed.columns[k].last + 1);
        }
        m_column = column;
        m_columnOpen = true;
        return swept;
    }

    column_blocks::Swept SweepColumns(int32_t i, int32_t end, column_blocks::Column& column,
                                      column_blocks::ClosedColumns& closed) const
    {
        if constexpr (std::is_same_v<X, double>) {
            if (m_timeColumns)
                return column_blocks::SweepColumns(*m_timeColumns, m_xs, m_ys, i, end, m.columns, column, closed);
        }
        return column_blocks::SweepColumns(m_xs, m_ys, i, end, m.columns, column, closed);
    }

    // The points that join the open column, from `i` on: inside the band and
    // on the column's pixel. Returns the first other point. Nothing here
    // calls out, so every value stays in a register; on a log axis the
    // extents of the values are gathered into `swept`.
    template <bool Log> [[gnu::noinline]] int32_t SweepColumn(int32_t i, int32_t step, int32_t end, Extents& swept)
    {
        const double insideLow = m.insideLow, insideHigh = m.insideHigh, magnitude = m.magnitude;
        const double left = m.left, xMin = m.xMin, sx = m.sx;
        const double columnLeft = m_column.left, columnRight = m_column.right;
        const X* const xs = m_xs;
        const Y* const ys = m_ys;
        int32_t smallest = m_column.smallest, largest = m_column.largest;
        double smallestValue = m_column.smallestValue, largestValue = m_column.largestValue;
        Extents extents = swept;
        const int32_t start = i;
        for (; i < end; i += step) {
            const double x = static_cast<double>(xs[i]);
            const double y = static_cast<double>(ys[i]);
            const double v = Log ? std::log10(std::fabs(y)) : y;
            const double dx = left + (x - xMin) * sx;
            if (!(v >= insideLow && v <= insideHigh && dx >= columnLeft && dx < columnRight) ||
                (Log && !(std::fabs(y) <= magnitude)))
                break;
            column_blocks::Extend(i, v, smallest, smallestValue, largest, largestValue);
            if (Log)
                extents.Add(y, magnitude);
        }
        if (i != start)
            m_column.last = i - step;
        m_column.smallest = smallest;
        m_column.largest = largest;
        m_column.smallestValue = smallestValue;
        m_column.largestValue = largestValue;
        swept = extents;
        return i;
    }

    // On a linear axis: the extents of a column's points, from its smallest
    // and largest value unless the column holds zero or values beyond the
    // magnitude, where its points are measured one by one.
    void MeasureColumn(const column_blocks::Column& c)
    {
        const double smallest = c.smallestValue, largest = c.largestValue;
        const bool inRange = std::fabs(smallest) <= m.magnitude && std::fabs(largest) <= m.magnitude;
        if (inRange && (smallest > 0 || largest < 0)) {
            m_extents.Add(smallest, m.magnitude);
            m_extents.Add(largest, m.magnitude);
            return;
        }
        for (int32_t k = c.first; k < c.last; k += m_step)
            m_extents.Add(static_cast<double>(m_ys[k]), m.magnitude);
        m_extents.Add(static_cast<double>(m_ys[c.last]), m.magnitude);
    }

    void OpenColumn(int32_t index, DoublePoint device, double v)
    {
        m_columnOpen = true;
        m_column = column_blocks::OpenedColumn(index, device.x, v, m.columns);
    }

    void CloseColumn(bool lastColumn)
    {
        m_columnOpen = false;
        DrawColumn(m_column, lastColumn);
    }

    // Measures a column and appends its lowest, highest and last point after
    // its first one, in their order; the point before the last too in the
    // curve's last column.
    void DrawColumn(const column_blocks::Column& c, bool lastColumn)
    {
        if (!m.log)
            MeasureColumn(c);
        int32_t emitted = c.first;
        // Inlined, as the compiler leaves it out once the stroke's arrays are StrokeArrays.
        const auto keep = [&](int32_t index) __attribute__((always_inline))
        {
            if (index > emitted) {
                EmitDrawn(index);
                emitted = index;
            }
        };
        // The lowest and highest point lie between the first and the last.
        const int32_t low = std::min(c.smallest, c.largest), high = std::max(c.smallest, c.largest);
        if (!lastColumn) {
            keep(low);
            keep(high);
            keep(c.last);
            return;
        }
        // The point before the last: the points after the first are a step apart, but for the walk's last.
        std::array<int32_t, 4> kept = {low, high, c.last, c.first + (c.last - 1 - c.first) / m_step * m_step};
        std::sort(kept.begin(), kept.end());
        for (const int32_t index : kept)
            keep(index);
    }

    // A point that is drawn where it lies, inside the pixel limits.
    [[gnu::always_inline]] void EmitDrawn(int32_t index)
    {
        const double y = static_cast<double>(m_ys[index]);
        const double x = static_cast<double>(m_xs[index]);
        Emit<true>(index, x, y, DeviceOf(x, y, ValueOf(y)), true);
    }

    template <bool Reduce>
    [[gnu::always_inline]] void Emit(int32_t index, double x, double y, DoublePoint device, bool visible)
    {
        // Only a reduced stroke can outgrow the room it was given.
        if (Reduce && at(m_count) == m_stroke.m_exactPoints.size())
            m_stroke.Resize(2 * m_count + 16);
        const size_t k = at(m_count++);
        m_stroke.m_exactPoints[k] = device;
        m_stroke.m_dataPoints[k] = {x, y};
        m_stroke.m_dataIndices[k] = index;
        m_stroke.m_visible[k] = visible ? 1 : 0;
        // Rounded while the point is at hand, so that the first paint after
        // the build reads the device points as they are; a point inside the
        // pixel limits needs no clamping, the others are rounded in Finish().
        if (visible)
            m_stroke.m_points[k] = {RoundClampedPixel(device.x), RoundClampedPixel(device.y)};
        m_anyHidden |= !visible;
    }

    void Finish()
    {
        m_stroke.Resize(m_count);
        if (m_count >= 2) {
            CutEnd(0, 1, m.firstCut, true);
            CutEnd(m_count - 1, m_count - 2, m.lastCut, false);
        }
        if (m_anyHidden)
            BreakAtPixelLimits();
        RoundMovedPoints();
        m_stroke.MarkConverted(m.clamp);
    }

    // The device points of what the cuts and breaks above moved: the two
    // ends and the points beyond the pixel limits with their exits and
    // re-entries.
    void RoundMovedPoints()
    {
        if (m_count == 0)
            return;
        for (const int32_t end : {0, m_count - 1})
            m_stroke.m_points[at(end)] = m.device(m_stroke.m_exactPoints[at(end)]);
        if (!m_anyHidden)
            return;
        for (int32_t k = 0; k < m_count; ++k) {
            const size_t i = at(k);
            if (m_stroke.m_visible[i] != 0)
                continue;
            m_stroke.m_points[i] = m.device(m_stroke.m_exactPoints[i]);
            m_stroke.m_exits[i] = m.device(m_stroke.m_exactExits[i]);
            m_stroke.m_reentries[i] = m.device(m_stroke.m_exactReentries[i]);
        }
    }

    // Moves end point `end` to where its segment to `inner` crosses `box`.
    void CutEnd(int32_t end, int32_t inner, const Box& box, bool first)
    {
        DoublePoint& point = m_stroke.m_exactPoints[at(end)];
        if (box.Contains(point))
            return;
        const DoublePoint other = m_stroke.m_exactPoints[at(inner)];
        double t0 = 0, t1 = 1;
        const bool hit = first ? clipSegment(point, other, box, t0, t1) : clipSegment(other, point, box, t0, t1);
        if (!hit)
            return;
        point = first ? along(point, other, t0) : along(other, point, t1);
        m_stroke.m_visible[at(end)] = m.pixels.Contains(point) ? 1 : 0;
    }

    // Points beyond the pixel limits: the line leaves where the segment to
    // them crosses the limits and comes back where the next one does.
    void BreakAtPixelLimits()
    {
        StrokeArray<DoublePoint>& points = m_stroke.m_exactPoints;
        for (int32_t k = 0; k < m_count; ++k) {
            const size_t i = at(k);
            if (m_stroke.m_visible[i] != 0 && m.pixels.Contains(points[i]))
                continue;
            m_stroke.m_visible[i] = 0;
            const DoublePoint point = points[i];
            double t0 = 0, t1 = 1;
            m_stroke.m_exactExits[i] = k > 0 && clipSegment(points[i - 1], point, m.pixels, t0, t1)
                ? along(points[i - 1], point, t1)
                : m.pixels.Clamp(point);
            m_stroke.m_exactReentries[i] = k + 1 < m_count && clipSegment(point, points[i + 1], m.pixels, t0, t1)
                ? along(point, points[i + 1], t0)
                : m.pixels.Clamp(point);
        }
        // Only now, since the cuts above read the true neighbours.
        for (int32_t k = 0; k < m_count; ++k) {
            if (m_stroke.m_visible[at(k)] == 0)
                points[at(k)] = m.pixels.Clamp(points[at(k)]);
        }
    }

    const Mapping& m;
    CStroke& m_stroke;
    Extents& m_extents;
    column_blocks::AxisColumns* m_timeColumns; // where the block sweep reads the columns
    const X* m_xs = nullptr;
    const Y* m_ys = nullptr;
    int32_t m_step = 1; // between the points after the first
    int32_t m_count = 0;
    bool m_anyHidden = false;

    // The first point appended, and where the last run outside the band
    // began: its stroke position and the extents up to it.
    int32_t m_firstIndex = 0;
    int32_t m_runStart = -1;
    int32_t m_runStartPosition = 0;
    Extents m_extentsAtFirst;
    Extents m_extentsAtRunStart;

    bool m_columnOpen = false;
    column_blocks::Column m_column;
    column_blocks::ClosedColumns m_closedColumns; // by the last block sweep
};

// The values a curve is drawn from: X and Y, each double or float.
struct CurveData {
    const double* xDouble = nullptr;
    const float* xFloat = nullptr;
    const double* yDouble = nullptr;
    const float* yFloat = nullptr;
    int32_t count = 0; // values available in both
};

// Walks the curve into the stroke; false when its range holds no point.
// `timeColumns`: see CurveWalker.
bool walkCurve(const CurveData& data, const Walk& walk, const Mapping& m, CStroke& stroke, Extents& extents,
               column_blocks::AxisColumns* timeColumns)
{
    if (walk.last < walk.first || walk.first < 0 || walk.last >= data.count)
        return false;
    if (data.xDouble && data.yDouble)
        CurveWalker<double, double>(m, stroke, extents, timeColumns).Run(data.xDouble, data.yDouble, walk);
    else if (data.xDouble && data.yFloat)
        CurveWalker<double, float>(m, stroke, extents, timeColumns).Run(data.xDouble, data.yFloat, walk);
    else if (data.xFloat && data.yDouble)
        CurveWalker<float, double>(m, stroke, extents, nullptr).Run(data.xFloat, data.yDouble, walk);
    else if (data.xFloat && data.yFloat)
        CurveWalker<float, float>(m, stroke, extents, nullptr).Run(data.xFloat, data.yFloat, walk);
    else
        return false;
    return true;
}

class Builder {
public:
    Builder(CurvePipeline& pipeline, const frame::FormatTables& tables, const StrokeBuildOptions& options,
            StrokeList& strokes)
        : m_pipeline(pipeline)
        , s(pipeline.state())
        , m_data(pipeline.data())
        , m_tables(tables)
        , m_options(options)
        , m_strokes(strokes)
    {
    }

    void Build()
    {
        m_strokes.DeleteContents();
        std::lock_guard<platform::RecursiveLock> guard(m_data.dataLock());
        s.m_pointWindow = 0;
        CheckLiveTimeWindow(s, m_data);
        CheckLiveFormulas(s, m_data);
        s.m_dataExtents = {0.0, 0.0, -kLargest, kLargest};
        CreateStrokes();
        if (s.m_pointWindow != 0) {
            UpdateVisibleTimeRange(s, m_data, m_options.logTimeScale);
            if (s.m_isTimeGraph == 0)
                UpdateVisibleXRange(s, m_data);
        }
        if (s.m_pointWindow == 0 && s.m_liveFormulaWords[0] == 0 && s.m_liveFormulaWords[1] == 0) {
            for (size_t k = 0; k < m_strokes.size(); ++k)
                m_strokes[k].Resize(0);
            return;
        }
        UpdateXDatasetVisibleRanges(s);
        PrepareMapping();
        Extents total;
        for (size_t k = 0; k < m_strokes.size(); ++k) {
            Extents extents;
            // A stroke keeps the arrays of its last build until it is walked,
            // so that growing them again costs nothing.
            m_walked = false;
            FillStroke(static_cast<int>(k), extents);
            if (!m_walked)
                m_strokes[k].Resize(0);
            extents.MergeInto(total);
        }
        if (total.seen()) {
            s.m_dataExtents[0] = total.yMin;
            s.m_dataExtents[1] = total.yMax;
        }
        if (total.absSeen()) {
            s.m_dataExtents[2] = total.absMin;
            s.m_dataExtents[3] = total.absMax;
        }
    }

private:
    // One stroke per shown model function, f(x=const,t) curve and shown
    // formula or free curve, with its look.
    void CreateStrokes()
    {
        const PixelRect client{0, 0, m_options.clientWidth, m_options.clientHeight};
        int32_t number = 0;
        for (int32_t k = 0; k < s.m_curves.modelFunctionCount(); ++k) {
            const int32_t f = s.m_curves.shownModelFunction(k);
            s.m_curves.modelFunction(f).stroke = number++;
            AddStroke(s.m_curves.modelFunction(f).format, client);
        }
        for (int32_t k = 0; k < s.m_curves.modelCurveCount(); ++k) {
            s.m_curves.modelCurve(k).stroke = number++;
            AddStroke(s.m_curves.modelCurve(k).format, client);
        }
        s.m_strokeMap.assign(at(s.m_curves.formulaCount() + s.m_curves.freeCurveCount()), -1);
        const int32_t firstShown = number;
        for (int32_t v : s.m_curves.shownCurves()) {
            if (v < 0 || v >= s.m_curves.formulaCount() + s.m_curves.freeCurveCount())
                continue;
            s.m_strokeMap[at(v)] = number - firstShown;
            if (v < s.m_curves.formulaCount())
                s.m_curves.formula(v).stroke = number;
            else
                s.m_curves.freeCurve(v - s.m_curves.formulaCount()).stroke = number;
            ++number;
            AddStroke(FormatOf(v), client);
        }
    }

    void AddStroke(const CURVEFORMAT& format, const PixelRect& client)
    {
        CStroke& stroke = m_strokes.NewStroke();
        ApplyCurveFormat(stroke, format, m_tables);
        stroke.m_clientRect = client;
    }

    CURVEFORMAT& FormatOf(int32_t v)
    {
        return v < s.m_curves.formulaCount() ? s.m_curves.formula(v).format
                                             : s.m_curves.freeCurve(v - s.m_curves.formulaCount()).format;
    }

    void PrepareMapping()
    {
        const PlotFrame& frame = s.m_plotFrame;
        const double width = m_options.clientWidth;
        const double height = m_options.clientHeight;
        m.log = s.m_logAbsY != 0;
        m.xMin = s.m_xMin;
        m.sx = s.m_pixelsPerUnit[0];
        m.left = frame.left;
        m.yMin = m.log ? s.m_logYLimits[0] : s.m_yMin;
        const double yMax = m.log ? s.m_logYLimits[1] : s.m_yMax;
        m.sy = s.m_pixelsPerUnit[1];
        m.bottom = frame.bottom;
        const SymbolValueWindow band = WidenedSymbolWindow(m.xMin, s.m_xMax, m.yMin, yMax, s.m_isTimeGraph != 0);
        m.bandLow = band.yMin;
        m.bandHigh = band.yMax;
        const double multiplier = s.m_yAxis.multiplier > 0 ? s.m_yAxis.multiplier : 1.0;
        m.magnitude = kLargestShownValue / multiplier;
        m.insideLow = std::max(m.bandLow, -m.magnitude);
        m.insideHigh = std::min(m.bandHigh, m.magnitude);
        m.keepAll = s.m_keepAllPoints != 0 || m_options.measuring;
        const PixelClamp& clamp = s.m_pixelClamp;
        m.clamp = clamp;
        m.device = DeviceMap(1.0, 1.0, clamp);
        m.pixels = {static_cast<double>(clamp.xMin), static_cast<double>(clamp.yMin), static_cast<double>(clamp.xMax),
                    static_cast<double>(clamp.yMax)};
        m.firstCut = {frame.left, 0, width, height};
        m.lastCut = {0, 0, frame.right, height};
        m.belowDevice = m.sy >= 0 ? kInfinity : -kInfinity;
        // The device y follows the value: the ends of the band bound it.
        const double bandTop = m.bottom - (m.insideHigh - m.yMin) * m.sy;
        const double bandBottom = m.bottom - (m.insideLow - m.yMin) * m.sy;
        m.bandDrawn = std::min(bandTop, bandBottom) >= m.pixels.top && std::max(bandTop, bandBottom) <= m.pixels.bottom;
        m.columns = {m.left, m.xMin, m.sx, m.insideLow, m.insideHigh, m.pixels.left, m.pixels.right, m.bandDrawn};
        m.reduceColumns = m_options.reduceColumns;
        m.reducedCapacity = 4 * std::max(m_options.clientWidth, 0) + 16;
    }

    // Where the abscissa set of a curve steps in common.
    bool CommonOnTime() const { return s.m_modelMaxPoints > 0; }
    bool CommonOnLayer(int record) const
    {
        return record >= 0 && record < GraphViewState::kLayerCount && s.m_layerMaxPoints[at(record)] > 0;
    }
    bool CommonOnDataset(int dataset) const
    {
        return dataset >= 0 && dataset < s.m_curves.xDatasetCount() && s.m_curves.xDataset(dataset).maxPoints > 0;
    }

    Walk TimeWalk() const { return {s.m_firstVisibleTime, s.m_lastVisibleTime, 1, CommonOnTime()}; }
    Walk LayerWalk(int record) const
    {
        if (record < 0 || record >= GraphViewState::kLayerCount)
            return {0, -1, 1, false};
        const auto& window = s.m_layerXWindow[at(record)];
        return {window[0], window[1], 1, CommonOnLayer(record)};
    }
    Walk DatasetWalk(int dataset) const
    {
        if (dataset < 0 || dataset >= s.m_curves.xDatasetCount())
            return {0, -1, 1, false};
        return {s.m_curves.xDataset(dataset).firstVisible, s.m_curves.xDataset(dataset).lastVisible, 1,
                CommonOnDataset(dataset)};
    }

    // The walk's step from the curve's largest number of points.
    static void SetStep(Walk& walk, CURVEFORMAT& format, bool ownGrid)
    {
        format.pointStep = ownGrid ? 1 : PointStep(walk.last - walk.first, format.maxPoints);
        walk.step = format.pointStep;
    }

    void FillStroke(int number, Extents& extents)
    {
        CStroke& stroke = *m_strokes.m_strokes[at(number)];
        int32_t index = number;
        if (index < s.m_curves.modelFunctionCount())
            return FillModelCurve(stroke, s.m_curves.shownModelFunction(index), extents);
        index -= s.m_curves.modelFunctionCount();
        if (index < s.m_curves.modelCurveCount())
            return FillFixedXCurve(stroke, index, extents);
        index -= s.m_curves.modelCurveCount();
        const int32_t v = s.m_curves.shownCurves()[at(index)];
        if (v < s.m_curves.formulaCount())
            return FillFormula(stroke, v, extents);
        FillFreeCurve(stroke, v - s.m_curves.formulaCount(), extents);
    }

    void FillModelCurve(CStroke& stroke, int32_t function, Extents& extents)
    {
        CURVEFORMAT& format = s.m_curves.modelFunction(function).format;
        if (!format.IsPlotted() || s.m_pointWindow == 0)
            return;
        CurveData data;
        Walk walk;
        if (s.m_isTimeGraph != 0) {
            const formula::TimeFunctionData values = m_data.TimeFunction(function);
            data = {values.times, nullptr, values.values, nullptr, std::min(values.timeCount, values.valueCount)};
            walk = TimeWalk();
        } else {
            if (s.m_liveTimeInView == 0)
                return;
            const formula::NodeProfileData profile = m_data.Profile(function, s.m_currentTimeIndex);
            data = {profile.nodesDouble, profile.nodesFloat, profile.valuesDouble, profile.valuesFloat,
                    profile.nodeCount};
            walk = LayerWalk(m_data.FxRecord(function));
        }
        SetStep(walk, format, false);
        m_walked = WalkCurve(data, walk, stroke, extents);
    }

    void FillFixedXCurve(CStroke& stroke, int32_t curve, Extents& extents)
    {
        CURVEFORMAT& format = s.m_curves.modelCurve(curve).format;
        if (!format.IsPlotted() || s.m_pointWindow == 0 || s.m_isTimeGraph == 0)
            return;
        Walk walk = TimeWalk();
        // Points a running simulation stored since the curve was computed.
        for (auto n = static_cast<int32_t>(s.m_curves.modelCurve(curve).values.size()); n <= walk.last; ++n)
            m_pipeline.AppendModelCurvePoint(curve, n);
        const std::vector<double>& values = s.m_curves.modelCurve(curve).values;
        const CurveData data{m_data.Times(), nullptr, values.data(), nullptr,
                             std::min(m_data.TimeCount(), static_cast<int32_t>(values.size()))};
        SetStep(walk, format, false);
        m_walked = WalkCurve(data, walk, stroke, extents);
    }

    void FillFreeCurve(CStroke& stroke, int32_t curve, Extents& extents)
    {
        if (curve < 0 || curve >= s.m_curves.freeCurveCount() || s.m_curves.freeCurve(curve).flags == 0)
            return;
        const int32_t dataset = s.m_curves.freeCurve(curve).xLink;
        if (dataset < 0 || dataset >= s.m_curves.xDatasetCount())
            return;
        const std::vector<double>& x = s.m_curves.xDataset(dataset).values;
        const std::vector<double>& y = s.m_curves.freeCurve(curve).values;
        const CurveData data{x.data(), nullptr, y.data(), nullptr, static_cast<int32_t>(std::min(x.size(), y.size()))};
        Walk walk = DatasetWalk(dataset);
        SetStep(walk, s.m_curves.freeCurve(curve).format, false);
        m_walked = WalkCurve(data, walk, stroke, extents);
    }

    // Brings a formula's points up to the state the graph shows before they
    // are read. What is computed here follows a new state of the graph (its
    // time), which the formulas reading it follow in turn.
    void RefreshFormula(int32_t j, const Walk& walk)
    {
        const formula::EQDATA& eq = s.m_curves.formula(j).eqData;
        if (s.m_isTimeGraph == 0) {
            if (m_pipeline.DueAtCurrentTime(j))
                m_pipeline.EvaluateFormula(j, true);
            return;
        }
        if (!m_pipeline.OnModelGrid(j))
            return;
        if (eq.updateWord != 0) {
            if (s.m_curves.formula(j).y.size() != at(m_data.TimeCount()))
                m_pipeline.RecompileAndEvaluate(j, true);
            return;
        }
        for (auto n = static_cast<int32_t>(s.m_curves.formula(j).y.size()); n <= walk.last; ++n)
            m_pipeline.AppendFormulaPoint(j, n);
    }

    void FillFormula(CStroke& stroke, int32_t j, Extents& extents)
    {
        if (s.m_curves.formula(j).hasData == 0)
            return;
        const int32_t link = s.m_curves.formula(j).xLink;
        const bool ownGrid = s.m_curves.formula(j).eqData.ownPointCount > 0;
        Walk walk;
        if (ownGrid)
            walk = {0, static_cast<int32_t>(s.m_curves.formula(j).x.size()) - 1, 1, false};
        else if (link < 0)
            walk = DatasetWalk(~link);
        else if (s.m_isTimeGraph != 0)
            walk = TimeWalk();
        else
            walk = LayerWalk(link);
        RefreshFormula(j, walk);
        if (ownGrid) // a re-evaluation may have built the grid anew
            walk.last = static_cast<int32_t>(s.m_curves.formula(j).x.size()) - 1;
        const AbscissaView x = m_pipeline.FormulaAbscissas(j);
        const std::vector<double>& y = s.m_curves.formula(j).y;
        const CurveData data{x.xDouble, x.xFloat, y.data(), nullptr, std::min(x.count, static_cast<int32_t>(y.size()))};
        SetStep(walk, s.m_curves.formula(j).format, ownGrid);
        m_walked = WalkCurve(data, walk, stroke, extents);
    }

    // Curves drawn over the stored times share where their pixel columns lie.
    bool WalkCurve(const CurveData& data, const Walk& walk, CStroke& stroke, Extents& extents)
    {
        const bool overTimes = m_options.shareTimeColumns && data.xDouble && data.xDouble == m_data.Times();
        return walkCurve(data, walk, m, stroke, extents, overTimes ? &m_timeColumns : nullptr);
    }

    CurvePipeline& m_pipeline;
    GraphViewState& s;
    GraphModelData& m_data;
    const frame::FormatTables& m_tables;
    const StrokeBuildOptions& m_options;
    StrokeList& m_strokes;
    Mapping m;
    bool m_walked = false; // the stroke being filled got its points
    column_blocks::AxisColumns m_timeColumns;
};

int32_t tableValue(const frame::FormatTable& table, int32_t index, int32_t fallback)
{
    if (index < 0 || index >= table.count)
        return fallback;
    return table.values[at(index)];
}

} // namespace

int32_t PointStep(int32_t count, int32_t maxPoints)
{
    if (maxPoints <= 0 || count <= 1)
        return 1;
    return (count - 1) / maxPoints + 1;
}

void ApplyCurveFormat(CStroke& stroke, const CURVEFORMAT& format, const frame::FormatTables& tables)
{
    stroke.m_lineShown = format.line > 0 ? 1 : 0;
    stroke.m_symbolsShown = format.symbols > 0 ? 1 : 0;
    stroke.m_color = tableValue(tables.palette, format.color, 0);
    stroke.m_penWidth = tableValue(tables.lineWidths, format.width, 1);
    stroke.m_penStyle = tableValue(tables.lineStyles, format.style, 0);
    stroke.m_symbolShape = tableValue(tables.markerShapes, format.shape, 0);
    stroke.m_symbolInterior = tableValue(tables.markerFills, format.interior, 0);
    stroke.m_symbolSize = tableValue(tables.markerSizes, format.size, 1);
    stroke.m_symbolEdge = tableValue(tables.outlineWidths, format.edge, 1);
}

void BuildStrokes(CurvePipeline& pipeline, const frame::FormatTables& tables, const StrokeBuildOptions& options,
                  StrokeList& strokes)
{
    Builder(pipeline, tables, options, strokes).Build();
}
