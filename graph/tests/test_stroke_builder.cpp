#include "graph/StrokeBuilder.h"
#include "graph/testing/FakeModelData.h"
#include "graph/testing/TestCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

frame::FormatTables tables()
{
    frame::FormatTables t;
    t.Load();
    return t;
}

// A graph of time functions in a 1000 x 1000 client whose plot lies from
// pixel 100 to 900 both ways, with X and Y limits 0 .. 800: a value v is
// drawn at x = 100 + v and y = 900 - v. It shows model function 0 with
// every point.
class StrokeBuilderTest : public testing::Test {
protected:
    StrokeBuilderTest()
    {
        s.m_isTimeGraph = 1;
        s.m_xAxis.margin1 = s.m_xAxis.margin2 = 0.1;
        s.m_yAxis.margin1 = s.m_yAxis.margin2 = 0.1;
        s.m_yAxis.multiplier = 1;
        s.m_xMin = s.m_yMin = 0;
        s.m_xMax = s.m_yMax = 800;
        s.m_pixelClamp = PixelClampForScreen(1000, 1000);
        s.UpdatePlotLayout(1000, 1000, true);
        testcurves::ShowModelFunctions(s.m_curves, {0});
        s.m_curves.modelFunction(0).format.maxPoints = 1000000;
    }

    // Model function 0 with the values `y` at times x0, x0 + dx, ...
    void SetCurve(const std::vector<double>& y, double x0 = 100, double dx = 100)
    {
        data.times.clear();
        for (size_t i = 0; i < y.size(); ++i)
            data.times.push_back(x0 + dx * static_cast<double>(i));
        data.timeFunctions = {y};
    }

    const CStroke& Build()
    {
        CurvePipeline pipeline(s, data, nullptr, nullptr);
        BuildStrokes(pipeline, m_tables, {1000, 1000, false}, strokes);
        return *strokes.m_strokes.at(0);
    }

    std::vector<int32_t> KeptIndices()
    {
        const CStroke& stroke = Build();
        return {stroke.m_dataIndices.begin(), stroke.m_dataIndices.end()};
    }

    FakeModelData data;
    GraphViewState s;
    StrokeList strokes;
    frame::FormatTables m_tables = tables();
};

TEST_F(StrokeBuilderTest, DevicePointsDataPointsAndTheLook)
{
    SetCurve({100, 200, 300});
    s.m_curves.modelFunction(0).format.color = 2;
    const CStroke& stroke = Build();
    ASSERT_EQ(stroke.PointCount(), 3);
    EXPECT_EQ(stroke.m_exactPoints[1], (DoublePoint{300, 700}));
    EXPECT_EQ(stroke.m_dataPoints[2], (DoublePoint{300, 300}));
    EXPECT_EQ(stroke.m_visible, (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ(stroke.m_color, m_tables.palette.values[2]);
    EXPECT_EQ(stroke.m_clientRect, (PixelRect{0, 0, 1000, 1000}));
    EXPECT_EQ(s.m_curves.modelFunction(0).stroke, 0);
}

TEST_F(StrokeBuilderTest, PointsAreDroppedOnlyAtTheStartUntilTheCurveEntersTheBand)
{
    struct Case {
        const char* what;
        std::vector<double> y;
        std::vector<int32_t> kept;
    } cases[] = {
        {"inside", {100, 200, 300}, {0, 1, 2}},
        {"starts below: enters from the point before", {-50, -40, 100, 200}, {1, 2, 3}},
        {"starts above", {900, 1000, 700, 900, 100}, {1, 2, 3, 4}},
        {"starts with NaN", {kNan, 900, 500}, {1, 2}},
        {"below, then above it jumps over", {-5, 2000, 2000}, {0, 1}},
        {"an outside run at the end keeps its first point", {100, 200, 900, 950, 990}, {0, 1, 2}},
        {"a NaN run at the end counts as above", {100, kNan, kNan}, {0, 1}},
        {"never inside", {-1, -2, -3}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetCurve(c.y, 100, 10);
        EXPECT_EQ(KeptIndices(), c.kept);
    }
}

TEST_F(StrokeBuilderTest, KeepAllPointsKeepsTheOutsideStartAndEnd)
{
    s.m_keepAllPoints = 1;
    SetCurve({-50, -40, 100, 900, 950}, 100, 10);
    EXPECT_EQ(KeptIndices(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

TEST_F(StrokeBuilderTest, SkippingStepsByTheLargestNumberOfPointsAndStillDrawsTheLast)
{
    std::vector<double> y(10000, 400);
    SetCurve(y, 0, 0.08); // 10000 times within 0 .. 800
    s.m_curves.modelFunction(0).format.maxPoints = 501;
    const CStroke& stroke = Build();
    EXPECT_EQ(s.m_curves.modelFunction(0).format.pointStep, 20); // (9999 - 1) / 501 + 1
    ASSERT_GT(stroke.PointCount(), 2);
    EXPECT_EQ(stroke.m_dataIndices[1] - stroke.m_dataIndices[0], 20);
    EXPECT_EQ(stroke.m_dataIndices.back(), 9999);
    EXPECT_EQ(stroke.PointCount(), 501);

    // A largest number of points read from a file as 0 shows every point.
    s.m_curves.modelFunction(0).format.maxPoints = 0;
    CurvePipeline pipeline(s, data, nullptr, nullptr);
    StrokeBuildOptions everyPoint{1000, 1000, false};
    everyPoint.reduceColumns = false;
    BuildStrokes(pipeline, m_tables, everyPoint, strokes);
    EXPECT_EQ(strokes[0].PointCount(), 10000);
}

TEST_F(StrokeBuilderTest, TheFirstAndLastSegmentsAreCutAtTheXLimits)
{
    SetCurve({100, 300, 500, 700}, -100, 300); // times -100, 200, 500, 800 ... then 1100
    data.times.push_back(1100);
    data.timeFunctions[0].push_back(700);
    const CStroke& stroke = Build();
    ASSERT_EQ(stroke.PointCount(), 5);
    // From (-100, 100) to (200, 300): at x = 0, y = 100 + 200 / 3.
    EXPECT_DOUBLE_EQ(stroke.m_exactPoints[0].x, 100);
    EXPECT_NEAR(stroke.m_exactPoints[0].y, 900 - (100 + 200.0 / 3), 1e-9);
    EXPECT_EQ(stroke.m_dataPoints[0], (DoublePoint{-100, 100})); // the data stay
    EXPECT_DOUBLE_EQ(stroke.m_exactPoints[4].x, 900);
    EXPECT_DOUBLE_EQ(stroke.m_exactPoints[4].y, 200);
}

TEST_F(StrokeBuilderTest, APointBeyondThePixelLimitsBreaksTheLineWhereItCrossesThem)
{
    // 1e7 lies far above the top pixel limit -30000; NaN goes there too, and
    // an infinite value straight up from its neighbours.
    for (double spike : {1e7, kNan, kInf}) {
        SCOPED_TRACE(spike);
        SetCurve({100, spike, 300});
        const CStroke& stroke = Build();
        ASSERT_EQ(stroke.PointCount(), 3);
        EXPECT_EQ(stroke.m_visible, (std::vector<int32_t>{1, 0, 1}));
        EXPECT_DOUBLE_EQ(stroke.m_exactExits[1].y, -30000);
        EXPECT_DOUBLE_EQ(stroke.m_exactReentries[1].y, -30000);
        if (std::isfinite(spike)) {
            EXPECT_GT(stroke.m_exactExits[1].x, 200);
            EXPECT_LT(stroke.m_exactReentries[1].x, 400);
        } else {
            EXPECT_DOUBLE_EQ(stroke.m_exactExits[1].x, 200); // vertical at the finite ends
            EXPECT_DOUBLE_EQ(stroke.m_exactReentries[1].x, 400);
        }
        for (const DoublePoint& p : stroke.m_exactPoints)
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

TEST_F(StrokeBuilderTest, TheBuildRoundsTheDevicePointsAConversionWouldGive)
{
    // Plain points, ends cut at the X limits, and points beyond the pixel
    // limits with their exits and re-entries.
    const struct {
        std::vector<double> y;
        double x0, dx;
    } cases[] = {{{100.4, 200.5, 300.6}, 100.25, 100.5},
                 {{100, 300, 500, 700, 700}, -100, 300},
                 {{100, 1e7, kNan, 300}, 100, 100}};
    for (const auto& c : cases) {
        SetCurve(c.y, c.x0, c.dx);
        CStroke built = Build();
        CStroke converted = built;
        // Another size first, so that the conversion back does the work.
        converted.ConvertToDevice(500, 500, s.m_pixelClamp);
        converted.ConvertToDevice(1000, 1000, s.m_pixelClamp);
        EXPECT_EQ(built.m_points, converted.m_points) << c.x0;
        for (size_t i = 0; i < built.m_visible.size(); ++i) {
            if (built.m_visible[i] != 0)
                continue;
            EXPECT_EQ(built.m_exits[i], converted.m_exits[i]) << i;
            EXPECT_EQ(built.m_reentries[i], converted.m_reentries[i]) << i;
        }
    }
}

TEST_F(StrokeBuilderTest, TheLogAxisDrawsMagnitudesAndZeroBelowThePlot)
{
    s.m_logAbsY = 1;
    s.m_logYLimits = {0, 4}; // decades 1 .. 10000 over 800 pixels
    s.UpdatePlotLayout(1000, 1000, true);
    SetCurve({10, -100, 0, 1000});
    const CStroke& stroke = Build();
    ASSERT_EQ(stroke.PointCount(), 4);
    EXPECT_DOUBLE_EQ(stroke.m_exactPoints[0].y, 700);
    EXPECT_DOUBLE_EQ(stroke.m_exactPoints[1].y, 500); // |-100|
    EXPECT_EQ(stroke.m_visible[2], 0);                // 0: below everything
    EXPECT_DOUBLE_EQ(stroke.m_exactExits[2].y, 31000);
    EXPECT_DOUBLE_EQ(stroke.m_exactExits[2].x, 300); // straight down from its neighbour
    EXPECT_EQ(s.m_dataExtents, (std::array<double, 4>{-100, 1000, 10, 1000}));
}

TEST_F(StrokeBuilderTest, ACurveOnNarrowLimitsIsDrawnThroughTheWidenedBand)
{
    const double v = 1e10;
    s.m_yMin = v;
    s.m_yMax = v + 1e-5; // 0.0005 of the range is lost against 1e10
    s.UpdatePlotLayout(1000, 1000, true);
    SetCurve({v, v, v});
    EXPECT_EQ(KeptIndices(), (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(StrokeBuilderTest, ExtentsOfTheDrawnPoints)
{
    SetCurve({-2, 0, 5, 300});
    Build();
    EXPECT_EQ(s.m_dataExtents, (std::array<double, 4>{-2, 300, 2, 300}));

    SetCurve({-2, 2000, 3000}); // the outside run at the end is not measured
    Build();
    EXPECT_EQ(s.m_dataExtents, (std::array<double, 4>{-2, 2000, 2, 2000}));

    // A rescale measures every point in the X window, the ends outside the
    // band too.
    SetCurve({3000, 2, 2000, -500, -900});
    CurvePipeline pipeline(s, data, nullptr, nullptr);
    BuildStrokes(pipeline, m_tables, {1000, 1000, false, true}, strokes);
    EXPECT_EQ(s.m_dataExtents, (std::array<double, 4>{-900, 3000, 2, 3000}));

    data.times = {2000}; // nothing in the window: nothing measured
    data.timeFunctions = {{1}};
    Build();
    EXPECT_EQ(s.m_dataExtents[0], 0);
    EXPECT_EQ(s.m_dataExtents[2], -std::numeric_limits<double>::max());
}

TEST_F(StrokeBuilderTest, FreeCurvesAndFormulasFollowTheDrawingOrder)
{
    SetCurve({100, 200});
    // The free curve drawn first, then the formula.
    CurveSet& curves = s.m_curves;
    curves.AddXDataset({{-100, 50, 900}, {}, -1, -1, "", -1}); // reaches into the window from both sides
    curves.AppendFreeCurve({"", {1, 2, 3}, 0, s.m_defaultFreeCurveFormat, {}, {}, -1, 0}, true);
    FormulaCurve formula;
    formula.eqData.ownPointCount = 3;
    formula.x = {0, 400, 800};
    formula.y = {10, 20, 30};
    formula.format = s.m_defaultFormulaFormat;
    curves.AppendFormula(std::move(formula), true);
    ASSERT_EQ(curves.shownCurves(), (std::vector<int32_t>{1, 0}));
    Build();
    ASSERT_EQ(strokes.m_strokes.size(), 3u);
    EXPECT_EQ(s.m_curves.freeCurve(0).stroke, 1);
    EXPECT_EQ(s.m_curves.formula(0).stroke, 2);
    EXPECT_EQ(s.m_strokeMap, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(strokes.m_strokes[1]->m_dataIndices, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(strokes.m_strokes[2]->m_dataPoints[1], (DoublePoint{400, 20}));
}

TEST(StrokeList, RebuiltStrokesReuseTheirArrays)
{
    StrokeList list;
    CStroke& first = list.NewStroke();
    first.Resize(1000);
    first.m_color = 5;
    const DoublePoint* memory = first.m_exactPoints.data();
    list.DeleteContents();
    EXPECT_TRUE(list.m_strokes.empty());
    CStroke& again = list.NewStroke();
    EXPECT_EQ(again.m_color, 0);
    again.Resize(1000);
    EXPECT_EQ(again.m_exactPoints.data(), memory);
}

// A rebuild that shrinks a stroke and grows it back within the room of its
// arrays writes nothing behind the builder: no element is cleared again.
TEST(StrokeList, AStrokeGrownBackWithinItsRoomIsNotCleared)
{
    CStroke stroke;
    stroke.Resize(3);
    for (size_t i = 0; i < 3; ++i) {
        stroke.m_dataIndices[i] = static_cast<int32_t>(10 + i);
        stroke.m_exactPoints[i] = {1.5, static_cast<double>(i)};
    }
    const int32_t* memory = stroke.m_dataIndices.data();
    stroke.Resize(1);
    EXPECT_EQ(stroke.PointCount(), 1);
    EXPECT_EQ(stroke.m_dataIndices.size(), 1u);
    stroke.Resize(3);
    EXPECT_EQ(stroke.m_dataIndices.data(), memory);
    EXPECT_EQ(stroke.m_dataIndices, (std::vector<int32_t>{10, 11, 12}));
    EXPECT_EQ(stroke.m_exactPoints[2], (DoublePoint{1.5, 2}));
    stroke.Resize(5); // beyond the room: the new elements start cleared
    EXPECT_EQ(stroke.m_dataIndices[4], 0);
    EXPECT_EQ(stroke.m_exactPoints[3], (DoublePoint{}));
}

} // namespace
