/*
 * Checks the trapezoidal mean of node values over a layer. The step from node i-1 to node i is
 * held in h[i], so h[0] belongs to no interval, and the thickness is passed separately instead of
 * being derived from h.
 */
#include "model/numerics/LayerAverage.h"

#include <gtest/gtest.h>

#include <vector>

namespace drift {
namespace {

double sumOfIntervals(const std::vector<double>& h)
{
    double L = 0.0;
    for (std::size_t i = 1; i < h.size(); ++i)
        L += h[i];
    return L;
}

TEST(LayerAverage, AveragesKnownProfiles)
{
    struct Case {
        const char* name;
        std::vector<double> x;
        double (*f)(double);
        double expected;
    };
    const Case cases[] = {
        {"constant", {0, 1, 2, 3}, [](double) { return 4.5; }, 4.5},
        {"linear on a uniform grid", {0, 0.25, 0.5, 0.75, 1.0}, [](double x) { return 2 * x + 1; }, 2.0},
        // The trapezoidal rule is exact for a linear profile on any grid.
        {"linear on a nonuniform grid", {0, 0.1, 0.15, 0.6, 0.61, 2.0}, [](double x) { return 3 - x; }, 2.0},
        {"two nodes", {0, 2}, [](double x) { return x; }, 1.0},
    };
    // The nodes are turned into steps here; for 3 - x on 0..2 the area is 4 and the thickness 2,
    // giving 2.
    for (const Case& c : cases) {
        std::vector<double> f;
        std::vector<double> h(c.x.size(), 0.0);
        for (std::size_t i = 0; i < c.x.size(); ++i) {
            f.push_back(c.f(c.x[i]));
            if (i > 0)
                h[i] = c.x[i] - c.x[i - 1];
        }
        EXPECT_NEAR(LayerAverage(f.data(), h.data(), static_cast<int>(f.size()), sumOfIntervals(h)), c.expected, 1e-14)
            << c.name;
    }
}

TEST(LayerAverage, DividesByTheGivenThickness)
{
    const double f[] = {1, 1, 1};
    const double h[] = {0, 1, 1};
    // Two intervals of area 1 give 2, divided by the passed 4.0 and not by their own length of 2.
    EXPECT_DOUBLE_EQ(LayerAverage(f, h, 3, 4.0), 0.5);
}

TEST(LayerAverage, LayersWithoutAnIntervalAverageToZero)
{
    const double f[] = {7.0, 7.0};
    const double h[] = {0.0, 1.0};
    // One node has no interval, so the mean is 0 even with a thickness of 1.
    EXPECT_EQ(LayerAverage(f, h, 1, 1.0), 0.0);
    EXPECT_EQ(LayerAverage(f, h, 0, 0.0), 0.0); // no 0 / 0
    EXPECT_EQ(LayerAverage(f, h, 2, 0.0), 0.0); // zero thickness
}

} // namespace
} // namespace drift
