#pragma once
// The stroke builder's columns: a stroke drawn by columns keeps, of each run
// of consecutive drawn points on one pixel column, only the run's first,
// lowest, highest and last point (CurveWalker in StrokeBuilder.cpp). Along a
// long curve on a linear axis, column after column, the points that fall on
// the open column and inside the Y band only move its lowest and highest
// point, and the point after them opens the next column; SweepColumns takes
// them a block at a time in vectors, each point by the same comparisons as
// the walk makes one by one, and hands the columns it closed to the walk,
// which draws them.
//
// Curves drawn over one array of abscissas (the stored times of a time
// graph) share where their columns lie: AxisColumns finds that once from the
// abscissas, and the sweep over it reads only each curve's values.
//
// The vectors are AVX2's where the processor has them, else the x86-64
// baseline's: both take the same points.
#include "graph/DevicePoint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace column_blocks {

// Takes point `index` of value `v` into the smallest and largest: each
// keeps the first point of its value.
[[gnu::always_inline]] inline void Extend(int32_t index, double v, int32_t& smallest, double& smallestValue,
                                          int32_t& largest, double& largestValue)
{
    if (v < smallestValue) {
        smallestValue = v;
        smallest = index;
    }
    if (v > largestValue) {
        largestValue = v;
        largest = index;
    }
}

// A run of consecutive drawn points on one pixel column: the data indices
// of its first, lowest, highest and last point.
struct Column {
    int x = 0;
    // The device x that rounds to the column, left <= x < right, within the
    // pixel limits; empty unless the column lies right of 0, where the
    // halves round up.
    double left = 0, right = 0;
    int32_t first = 0, last = 0;
    // The points of the smallest and largest value (the value measured
    // against the band): the device y follows the value, so they are the
    // lowest and highest. (Each index beside its value keeps the compiler
    // from packing the two values into one register, which costs the sweep a
    // shuffle a point.)
    int32_t smallest = 0;
    double smallestValue = 0;
    int32_t largest = 0;
    double largestValue = 0;

    void Join(int32_t index, double v)
    {
        last = index;
        Extend(index, v, smallest, smallestValue, largest, largestValue);
    }
};

// Where the columns of one build lie.
struct Plot {
    double left = 0, xMin = 0, sx = 0;    // device x = left + (x - xMin) * sx
    double low = 0, high = 0;             // the values inside the band and the magnitude
    double pixelLeft = 0, pixelRight = 0; // the pixel limits of device x
    bool bandDrawn = false;               // the device y of those values lie within the pixel limits
};

// The device x that round to column `x` > 0 within the pixel limits:
// left <= device x < right.
inline void ColumnRange(int x, const Plot& plot, double& left, double& right)
{
    left = std::max(x - 0.5, plot.pixelLeft);
    right =
        x + 0.5 <= plot.pixelRight ? x + 0.5 : std::nextafter(plot.pixelRight, std::numeric_limits<double>::infinity());
}

// The column opened at point `index` of value `v`, whose device x `dx` lies
// within the pixel limits.
inline Column OpenedColumn(int32_t index, double dx, double v, const Plot& plot)
{
    Column c;
    c.x = RoundClampedPixel(dx);
    if (c.x > 0 && plot.bandDrawn)
        ColumnRange(c.x, plot, c.left, c.right);
    c.first = c.smallest = c.largest = c.last = index;
    c.smallestValue = c.largestValue = v;
    return c;
}

// The columns a sweep closed, in their order.
struct ClosedColumns {
    static constexpr int kCapacity = 64;
    Column columns[kCapacity];
    int count = 0;

    bool full() const { return count == kCapacity; }
};

// Where a sweep stopped: at point `next`, which does not join the open
// column when `stopped` is set; else the points from `next` on are too few
// for a block, or the open column has no room.
struct Swept {
    int32_t next = 0;
    bool stopped = false;
};

// Takes the points from `i` on, a block at a time while blocks fit before
// `end`, into the open `column` as long as they join it: device x within
// the column's range and value within [plot.low, plot.high]. The first point
// that does not join opens the next column when its value lies in that band
// and its device x within the pixel limits (OpenedColumn), and the column
// before goes into `closed`. Stops at a point that opens no column, when
// `closed` is full, at a column without room and where too few points are
// left for a block. X and Y are double or float; the value is Y.
template <typename X, typename Y>
Swept SweepColumns(const X* xs, const Y* ys, int32_t i, int32_t end, const Plot& plot, Column& column,
                   ClosedColumns& closed);

// The pixel columns of an array of abscissas that several curves share: its
// points in runs of consecutive points whose device x lie on one column with
// room. A point joins an open column by its X exactly when it lies in a run
// of that column: within the pixel limits, the column's range holds the
// device x that round to it (OpenedColumn).
class AxisColumns {
public:
    struct Run {
        int32_t first = 0; // its first point
        // The column of its points; 0 or less where they lie on none with
        // room: outside the pixel limits, undefined, or left of column 1.
        int x = 0;
    };

    // Finds the runs of points first .. last of `xs`.
    void Find(const double* xs, int32_t first, int32_t last, const Plot& plot);
    // Whether the runs found are those of points first .. last of `xs`, or
    // of more around them.
    bool Covers(const double* xs, int32_t first, int32_t last) const
    {
        return xs == m_xs && first >= m_first && last <= m_last;
    }
    // The run that holds point `i` of those covered; the run after the last
    // begins after the last point.
    const Run* RunOf(int32_t i) const;

private:
    const double* m_xs = nullptr;
    int32_t m_first = 0, m_last = -1;
    std::vector<Run> m_runs; // and one beyond the last point
};

// SweepColumns over curve values whose abscissas `xs` are those of `axis`,
// which covers the points i .. end: takes the same points and columns, and
// goes on up to `end` where the points are few. The device x is computed
// only of a point that does not join the open column.
template <typename Y>
Swept SweepColumns(const AxisColumns& axis, const double* xs, const Y* ys, int32_t i, int32_t end, const Plot& plot,
                   Column& column, ClosedColumns& closed);

// For tests: false holds the sweep to the baseline's vectors also where the
// processor has AVX2; true goes back to the widest it has.
void UseWideVectors(bool use);

} // namespace column_blocks
