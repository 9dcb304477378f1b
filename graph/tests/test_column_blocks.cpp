#include "graph/ColumnBlocks.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using column_blocks::ClosedColumns;
using column_blocks::Column;
using column_blocks::Plot;
using column_blocks::Swept;

const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The sweep one point at a time, as the header states it, for data on which
// it stops before the last block.
template <typename X, typename Y>
Swept PointByPoint(const X* xs, const Y* ys, int32_t i, const Plot& plot, Column& column, ClosedColumns& closed)
{
    const auto deviceX = [&](int32_t k) { return plot.left + (static_cast<double>(xs[k]) - plot.xMin) * plot.sx; };
    for (;;) {
        for (;; ++i) {
            const double dx = deviceX(i);
            const double y = static_cast<double>(ys[i]);
            if (!(dx >= column.left && dx < column.right && y >= plot.low && y <= plot.high))
                break;
            column.Join(i, y);
        }
        const double y = static_cast<double>(ys[i]);
        const double dx = deviceX(i);
        if (closed.full() || !(y >= plot.low && y <= plot.high && dx >= plot.pixelLeft && dx <= plot.pixelRight))
            return {i, true};
        closed.columns[closed.count++] = column;
        column = column_blocks::OpenedColumn(i, dx, y, plot);
        ++i;
        if (!(column.left < column.right))
            return {i, false};
    }
}

// Curves of every make the sweep meets, each ending in a point outside the
// band and points enough after it for any block.
struct Curve {
    const char* what;
    std::vector<double> x, y;
};

std::vector<Curve> Curves()
{
    constexpr int kPoints = 6000;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Curve> curves;
    const auto add = [&](const char* what, auto xOf, auto yOf) {
        Curve c{what, {}, {}};
        for (int k = 0; k < kPoints; ++k) {
            c.x.push_back(xOf(k));
            c.y.push_back(yOf(k));
        }
        c.y[kPoints - 40] = 1e6; // outside the band
        curves.push_back(std::move(c));
    };
    add(
        "a wave over evenly rising times", [](int k) { return 0.37 * k; }, [](int k) { return std::sin(0.01 * k); });
    add(
        "a noisy wave over times that go back and forth", [&](int k) { return 0.37 * k + 2 * std::sin(k); },
        [&](int k) { return std::sin(0.01 * k) + 0.3 * (unit(random) - 0.5); });
    add(
        "plateaus of equal values, zeros of both signs and times on the halves between pixels",
        [](int k) { return 0.5 * (k / 7) + 0.5; },
        [](int k) { return (k / 13) % 3 == 0 ? (k % 2 ? 0.0 : -0.0) : 0.25 * ((k / 29) % 4); });
    add(
        "a short column after every few points", [](int k) { return 1.7 * k; },
        [](int k) { return std::cos(0.3 * k); });
    // Columns of 50 points, so that whole blocks meet what stops the walk.
    add(
        "an undefined value", [](int k) { return 0.02 * k; },
        [](int k) { return k == 3001 ? kNan : std::sin(0.002 * k); });
    add(
        "an infinite time", [](int k) { return k == 2500 ? kInf : 0.02 * k; },
        [](int k) { return std::sin(0.002 * k); });
    add(
        "an undefined time", [](int k) { return k == 2711 ? kNan : 0.02 * k; },
        [](int k) { return std::sin(0.002 * k); });
    add(
        "a value outside the band", [](int k) { return 0.02 * k; }, [](int k) { return k == 4321 ? 1.5 : 0.5; });
    // Hundreds of points a column, so that the extremes fall anywhere in long
    // stretches of blocks.
    add(
        "noise over many points a column", [](int k) { return 0.002 * k; },
        [&](int k) { return 0.9 * std::sin(0.001 * k) + 0.1 * (unit(random) - 0.5); });
    return curves;
}

// The plot: device x = 3 + (x - 1) * sx within pixels 2 .. 2000 (or 2000
// down to 2 on a falling axis), values within -1 .. 1.
Plot PlotFor(bool rising)
{
    Plot plot;
    plot.left = rising ? 3 : 2000;
    plot.xMin = 1;
    plot.sx = rising ? 1 : -1;
    plot.low = -1;
    plot.high = 1;
    plot.pixelLeft = 2;
    plot.pixelRight = 2000;
    plot.bandDrawn = true;
    return plot;
}

bool SameColumn(const Column& a, const Column& b)
{
    return a.x == b.x && a.left == b.left && a.right == b.right && a.first == b.first && a.last == b.last &&
        a.smallest == b.smallest && a.largest == b.largest &&
        std::bit_cast<uint64_t>(a.smallestValue) == std::bit_cast<uint64_t>(b.smallestValue) &&
        std::bit_cast<uint64_t>(a.largestValue) == std::bit_cast<uint64_t>(b.largestValue);
}

// The block sweep over the curve's own abscissas.
template <typename X, typename Y> struct OwnColumns {
    Swept operator()(const X* xs, const Y* ys, int32_t i, int32_t end, const Plot& plot, Column& column,
                     ClosedColumns& closed) const
    {
        return column_blocks::SweepColumns(xs, ys, i, end, plot, column, closed);
    }
};

// The sweep over the columns found once from the abscissas, as curves that
// share them take them.
template <typename Y> struct SharedColumns {
    column_blocks::AxisColumns axis;

    Swept operator()(const double* xs, const Y* ys, int32_t i, int32_t end, const Plot& plot, Column& column,
                     ClosedColumns& closed)
    {
        if (!axis.Covers(xs, 0, end))
            axis.Find(xs, 0, end, plot);
        return column_blocks::SweepColumns(axis, xs, ys, i, end, plot, column, closed);
    }
};

template <typename X, typename Y, typename Sweep>
void ExpectTheSamePointsAsOneByOne(const Curve& curve, const Plot& plot, Sweep sweep)
{
    const std::vector<X> xs(curve.x.begin(), curve.x.end());
    const std::vector<Y> ys(curve.y.begin(), curve.y.end());
    const int32_t end = static_cast<int32_t>(xs.size()) - 1;
    // From many points, so that the blocks begin everywhere; each sweep goes
    // on until it stops, as the walk calls it again.
    for (int32_t from = 0; from < 64; from += 3) {
        SCOPED_TRACE(from);
        const double dx = plot.left + (static_cast<double>(xs[from]) - plot.xMin) * plot.sx;
        if (!(dx >= plot.pixelLeft && dx <= plot.pixelRight))
            continue;
        Column blocks = column_blocks::OpenedColumn(from, dx, static_cast<double>(ys[from]), plot);
        Column single = blocks;
        int32_t i = from + 1, k = from + 1;
        for (int sweeps = 0; sweeps < 1000; ++sweeps) {
            ClosedColumns closedByBlocks, closedOneByOne;
            const Swept a = sweep(xs.data(), ys.data(), i, end, plot, blocks, closedByBlocks);
            const Swept b = PointByPoint(xs.data(), ys.data(), k, plot, single, closedOneByOne);
            ASSERT_EQ(a.next, b.next);
            ASSERT_EQ(a.stopped, b.stopped);
            ASSERT_TRUE(SameColumn(blocks, single)) << "open column at " << a.next;
            ASSERT_EQ(closedByBlocks.count, closedOneByOne.count);
            for (int c = 0; c < closedByBlocks.count; ++c)
                ASSERT_TRUE(SameColumn(closedByBlocks.columns[c], closedOneByOne.columns[c])) << c;
            if (!closedByBlocks.full())
                break;
            i = a.next;
            k = b.next;
        }
    }
}

// Runs `expect` on every curve above over a rising and a falling axis, in
// the baseline's vectors and in the widest the processor has.
template <typename Expect> void ForEveryCurve(Expect expect)
{
    for (const bool wide : {false, true}) {
        column_blocks::UseWideVectors(wide);
        for (const bool rising : {true, false}) {
            for (const Curve& curve : Curves()) {
                SCOPED_TRACE(std::string(curve.what) + (rising ? "" : ", falling axis") + (wide ? ", wide" : ""));
                expect(curve, PlotFor(rising));
            }
        }
    }
    column_blocks::UseWideVectors(true);
}

// The block sweep takes the points, columns and extremes that the walk
// takes one point at a time, in the baseline's vectors and in the widest
// the processor has, over double and single precision data.
TEST(ColumnBlocks, TakeWhatTheWalkTakesPointByPoint)
{
    ForEveryCurve([](const Curve& curve, const Plot& plot) {
        ExpectTheSamePointsAsOneByOne<double, double>(curve, plot, OwnColumns<double, double>());
        ExpectTheSamePointsAsOneByOne<double, float>(curve, plot, OwnColumns<double, float>());
        ExpectTheSamePointsAsOneByOne<float, double>(curve, plot, OwnColumns<float, double>());
        ExpectTheSamePointsAsOneByOne<float, float>(curve, plot, OwnColumns<float, float>());
    });
}

// Curves whose abscissas are shared (the stored times) sweep the columns
// found from them once, reading only their values: the same points and
// columns as the walk takes one at a time, on every curve above, including
// abscissas that are undefined, infinite or go back and forth.
TEST(ColumnBlocks, OverSharedAbscissasTakeWhatTheWalkTakesPointByPoint)
{
    ForEveryCurve([](const Curve& curve, const Plot& plot) {
        ExpectTheSamePointsAsOneByOne<double, double>(curve, plot, SharedColumns<double>());
        ExpectTheSamePointsAsOneByOne<double, float>(curve, plot, SharedColumns<float>());
    });
}

} // namespace
