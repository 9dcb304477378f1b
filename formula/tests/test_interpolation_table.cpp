// Table interpolation with a search hint: the interval chosen, the value,
// and that the hint changes only the speed, never the result.
#include "formula/TableInterpolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace formula;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Table {
    std::vector<double> xs, ys;
    int32_t n() const { return static_cast<int32_t>(xs.size()); }
};

// The interval is named by the index of its left point, so a table of n points has intervals 0 to
// n - 2.
struct Case {
    const char* what;
    Table table;
    double x;
    double value;
    int32_t interval;
};

// Intervals of no width are passed over where one with width exists: for abscissae 0, 0, 0, 1 and
// x = -1, interval 2 gives 7 - 1 * 2 = 5. When all abscissae are equal there is no slope, and the
// value is the ordinate at the chosen interval's left point: 2 for interval 1, 1 for interval 0.
const Case kCases[] = {
    {"inside", {{0, 1, 2}, {0, 10, 40}}, 1.5, 25, 1},
    {"below extrapolates the first interval", {{0, 1, 2}, {0, 10, 40}}, -1, -10, 0},
    {"above extrapolates the last interval", {{0, 1, 2}, {0, 10, 40}}, 3, 70, 1},
    {"at an inner point uses the interval before it", {{0, 1, 2}, {0, 10, 40}}, 1, 10, 0},
    {"at the first point", {{0, 1, 2}, {0, 10, 40}}, 0, 0, 0},
    {"at the last point", {{0, 1, 2}, {0, 10, 40}}, 2, 40, 1},
    {"repeated first points use the first interval of width", {{0, 0, 0, 1}, {5, 6, 7, 9}}, -1, 5, 2},
    {"repeated last points use the last interval of width", {{0, 1, 1, 1}, {5, 7, 8, 9}}, 2, 9, 0},
    {"all equal, at or below", {{3, 3, 3}, {1, 2, 4}}, 3, 2, 1},
    {"all equal, above", {{3, 3, 3}, {1, 2, 4}}, 4, 1, 0},
    {"step inside: x at the repeated abscissa", {{0, 1, 1, 2}, {0, 10, 20, 30}}, 1, 10, 0},
    {"step inside: just after it", {{0, 1, 1, 2}, {0, 10, 20, 30}}, 1.5, 25, 2},
    {"two points", {{1, 3}, {2, 6}}, 2, 4, 0},
    {"uneven spacing", {{0, 0.1, 0.2, 10, 100}, {0, 1, 2, 3, 4}}, 50, 3 + 40.0 / 90.0, 3},
};

TEST(InterpolateTable, ValuesAndIntervalsWithAnyHint)
{
    for (const Case& c : kCases) {
        // -1 asks for a search without a hint. 5 and 1000 lie beyond every table above, so a hint
        // must be checked before it is used as an index.
        for (int32_t hint : {-1, 0, 1, 2, 5, 1000}) {
            SCOPED_TRACE(::testing::Message() << c.what << ", hint " << hint);
            int32_t interval = -99;
            EXPECT_DOUBLE_EQ(InterpolateTable(c.table.xs.data(), c.table.ys.data(), c.table.n(), c.x, hint, &interval),
                             c.value);
            EXPECT_EQ(interval, c.interval);
        }
    }
}

TEST(InterpolateTable, OnePointTableGivesItsValueAndLeavesTheIntervalAlone)
{
    const double xs[] = {2};
    const double ys[] = {7};
    // NaN is among the arguments on purpose: with one point the argument does not matter, so the
    // value 7 comes back even for it.
    for (double x : {-1e300, 2.0, 5.0, kNaN}) {
        int32_t interval = -99;
        EXPECT_EQ(InterpolateTable(xs, ys, 1, x, 3, &interval), 7.0);
        EXPECT_EQ(interval, -99);
    }
}

TEST(InterpolateTable, EmptyTableAndNaNGiveNaN)
{
    const double xs[] = {0, 1};
    const double ys[] = {0, 1};
    EXPECT_TRUE(std::isnan(InterpolateTable(xs, ys, 0, 0.5)));
    // Null arrays are caught even though the count claims two points.
    EXPECT_TRUE(std::isnan(InterpolateTable(nullptr, nullptr, 2, 0.5)));
    int32_t interval = -1;
    EXPECT_TRUE(std::isnan(InterpolateTable(xs, ys, 2, kNaN, 1, &interval)));
    // For a NaN argument the interval is still written, as 0, whatever the hint was.
    EXPECT_EQ(interval, 0);
}

// A walk along the table with the previous interval as hint gives what a
// fresh search gives, forward and backward.
TEST(InterpolateTable, CursorWalkMatchesFreshSearches)
{
    std::vector<double> xs, ys;
    for (int i = 0; i < 50; ++i) {
        // The abscissae run from 0 to 24.01 in growing steps, while the walk goes from -1 to 29
        // and back, so both extrapolated ends are covered.
        xs.push_back(i * i * 0.01);
        ys.push_back(std::sin(i * 0.3));
    }
    // Both abscissae become 4.41, which keeps the table in ascending order while the two ordinates
    // stay different.
    xs[20] = xs[21]; // a vertical step
    // The cursor outlives both passes, so the backward walk starts from the interval that the
    // forward one ended on.
    TableCursor cursor;
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k <= 300; ++k) {
            const double x = pass == 0 ? -1 + k * 0.1 : 29 - k * 0.1;
            int32_t fresh = -1;
            const double expected = InterpolateTable(xs.data(), ys.data(), 50, x, -1, &fresh);
            // The comparison is exact: from the same interval the same arithmetic must follow, so
            // a tolerance would only hide a different choice of interval.
            EXPECT_EQ(cursor.valueAt(xs.data(), ys.data(), 50, x), expected) << x;
            EXPECT_EQ(cursor.interval, fresh) << x;
        }
    }
}

} // namespace
