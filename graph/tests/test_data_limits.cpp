/*
 * Checks how axis limits follow from the data. The X range comes from stored times, grid nodes and
 * X datasets, and falls back to the limits of the run or the device when nothing is stored. The Y
 * range and the log decades come from m_dataExtents, which these tests fill by hand. An empty
 * optional means that there is nothing to fit, so the caller can tell it from a default range.
 */
#include "graph/DataLimits.h"
#include "graph/testing/FakeModelData.h"
#include "graph/testing/TestCurves.h"

#include <gtest/gtest.h>

namespace {

// A time graph over X dataset 0 = `values` with one shown free curve on it.
void addFreeCurveOn(GraphViewState& s, std::vector<double> values)
{
    CURVEFORMAT format = s.m_defaultFreeCurveFormat;
    format.line = 1;
    // The size has to be read before `values` is moved into the call below.
    const std::vector<double> y(values.size(), 1.0);
    testcurves::AddFreeCurves(s.m_curves, std::move(values), 1, y, format);
}

std::optional<AxisLimits> xRange(GraphViewState& s, FakeModelData& data)
{
    // A new pipeline for each call, so changes that a test makes to the state or the data between
    // two calls count.
    CurvePipeline pipeline(s, data, nullptr, nullptr);
    return XRangeOfData(pipeline);
}

// A flat dataset gets twice its value as range, with 0 at one end: 2 gives 0 .. 4 and -3 gives -6
// .. 0. Several sources are joined: 1 .. 5 and -1 .. 3 give -1 .. 5.
TEST(XRangeOfData, TimeGraphs)
{
    struct Case {
        const char* what;
        std::vector<double> times;
        std::vector<double> dataset; // empty: no free curve
        bool modelShown;
        AxisLimits expected;
    } cases[] = {
        {"the stored times of a shown model function", {1, 2, 5}, {}, true, {1, 5}},
        {"a flat X dataset alone reaches 0", {1, 2, 5}, {2, 2}, false, {0, 4}},
        {"a negative flat X dataset", {}, {-3, -3}, false, {-6, 0}},
        {"the model range and an X dataset together", {1, 2, 5}, {-1, 3}, true, {-1, 5}},
        {"nothing stored: the run's limits", {}, {}, true, {0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeModelData data;
        data.times = c.times;
        data.timeFunctions = {std::vector<double>(c.times.size(), 1.0)};
        data.limits.initialTime = 0;
        data.limits.finalTime = 10;
        GraphViewState s;
        s.m_isTimeGraph = 1;
        // Even with this off, the last case gets the run's 0 .. 10, because it has neither stored
        // times nor a dataset.
        s.m_includeModelLimits = 0;
        testcurves::ShowModelFunctions(s.m_curves, c.modelShown ? std::vector<int32_t>{0} : std::vector<int32_t>{});
        s.m_curves.modelFunction(0).format.line = c.modelShown ? 1 : 0;
        if (!c.dataset.empty())
            addFreeCurveOn(s, c.dataset);
        const std::optional<AxisLimits> range = xRange(s, data);
        ASSERT_TRUE(range);
        EXPECT_EQ(*range, c.expected);
    }
}

TEST(XRangeOfData, CoordinateGraphs)
{
    FakeModelData data;
    data.times = {0, 1};
    data.SetGrid(1, {0.5, 1, 2.5});
    data.coordinateFunctions.push_back({1, "n", {{1, 1, 1}, {2, 2, 2}}});
    data.limits.gridMin = 0.5;
    data.limits.gridMax = 2.5;
    // The device reaches beyond the grid at both ends, so the result shows which of the two was
    // used.
    data.limits.deviceStart = 0;
    data.limits.deviceEnd = 3;
    GraphViewState s;
    s.m_isTimeGraph = 0;
    testcurves::ShowModelFunctions(s.m_curves, {0});
    s.m_curves.modelFunction(0).format.line = 1;
    s.m_includeModelLimits = 0;
    EXPECT_EQ(xRange(s, data), (AxisLimits{0.5, 2.5})) << "the nodes";
    s.m_includeModelLimits = 1;
    EXPECT_EQ(xRange(s, data), (AxisLimits{0, 3})) << "with the device's coordinates";

    data.grids.clear(); // no nodes stored: the device
    s.m_includeModelLimits = 0;
    EXPECT_EQ(xRange(s, data), (AxisLimits{0, 3}));

    // Nothing stored, as after new parameters: the device of a loaded model,
    // else nothing to fit.
    data.times.clear();
    // A new end, so that the expected 0 .. 2 cannot be a leftover of the 0 .. 3 above.
    data.limits.deviceEnd = 2;
    EXPECT_EQ(xRange(s, data), (AxisLimits{0, 2}));
    data.modelLoaded = false;
    EXPECT_FALSE(xRange(s, data));
}

TEST(XRangeOfData, NothingWithoutCurvesThatNeedData)
{
    FakeModelData data; // no model functions at all
    GraphViewState s;
    s.m_isTimeGraph = 1;
    EXPECT_FALSE(xRange(s, data));
}

// Equal extents open up to 0 on one side and twice the value on the other, so 5 gives 0 .. 10. For
// 0 that would still be flat, and the defaults passed as second argument are taken.
TEST(YRangeOfExtents, FlatAndEmptyExtents)
{
    struct Case {
        double low, high;
        AxisLimits expected;
    } cases[] = {
        {5, 5, {0, 10}},
        {-3, -3, {-6, 0}},
        {0, 0, {-1, 2}}, // the defaults
        {-2, 7, {-2, 7}},
    };
    for (const Case& c : cases) {
        GraphViewState s;
        // Without this the extents do not count: the last check leaves it unset and gets no range
        // although its extents read 1 .. 5.
        s.m_pointWindow = 1;
        s.m_dataExtents = {c.low, c.high, 0, 0};
        EXPECT_EQ(YRangeOfExtents(s, {-1, 2}), c.expected) << c.low << " .. " << c.high;
    }
    // No data in the X window: no range, the Y limits stay.
    GraphViewState nothingDrawn;
    nothingDrawn.m_dataExtents = {1, 5, 1, 5};
    EXPECT_EQ(YRangeOfExtents(nothingDrawn, {-1, 2}), std::nullopt);
}

TEST(SetYLimits, TheLogDecadesComeFromTheSmallestMagnitudeOfTheData)
{
    GraphViewState s;
    s.m_yAxis.multiplier = 1;
    // The third extent is the smallest magnitude, 0.01, whose decade is -2; the upper limit 100
    // gives 2. The linear lower limit -1 has no logarithm and cannot be used for this.
    s.m_dataExtents = {-1, 100, 0.01, 100};
    SetYLimits(s, {-1, 100});
    EXPECT_EQ(s.m_yMin, -1);
    EXPECT_EQ(s.m_yMax, 100);
    EXPECT_EQ(s.m_logYLimits, (std::array<double, 2>{-2, 2}));
}

TEST(SetYLimits, AForgottenLogRangeLiesTwoDecadesBelowTheUpperOneUntilMeasuredAgain)
{
    GraphViewState s;
    s.m_yAxis.multiplier = 1;
    // 1e-6 gives decade -6. Forgetting it leaves 2 - 2 = 0 as lower decade, and the later extent
    // of 0.1 gives -1.
    s.m_dataExtents = {-1, 100, 1e-6, 100}; // measured in another X window
    SetYLimits(s, {-1, 100});
    ASSERT_EQ(s.m_logYLimits, (std::array<double, 2>{-6, 2}));
    ForgetLogRange(s);
    EXPECT_EQ(s.m_logYLimits, (std::array<double, 2>{0, 2}));
    s.m_dataExtents = {-1, 100, 0.1, 100}; // what a new build measured
    UpdateLogLimits(s);
    EXPECT_EQ(s.m_logYLimits, (std::array<double, 2>{-1, 2}));
}

} // namespace
