#include "graph/CurveCopy.h"

#include "graph/CurveClipboardBlocks.h"
#include "graph/CurvePipeline.h"
#include "graph/FreeCurveCreation.h"
#include "graph/GraphViewState.h"
#include "graph/PlotDataReader.h"
#include "graph/testing/FakeModelData.h"
#include "graph/testing/TestCurves.h"

#include <gtest/gtest.h>

namespace {

const AxisTitles kTitles{"t (s)", "x (um)"};

// A time graph that shows model function 1 with a format of its own.
GraphViewState timeGraph(FakeModelData& data)
{
    data.times = {0, 1e-6, 2e-6};
    // Values of at most 15 significant digits, which "%-.14e" keeps.
    data.timeFunctions = {{0, 0, 0}, {0.1, -2.5e-17, 123456.789012345}};
    data.timeFunctionNames = {"Q", "U/V"};
    GraphViewState s;
    s.m_isTimeGraph = 1;
    testcurves::ShowModelFunctions(s.m_curves, {1});
    s.m_curves.modelFunction(1).format.maxPoints = 501;
    s.m_curves.modelFunction(1).format.color = 2;
    s.m_curves.modelFunction(1).format.style = 3;
    s.m_curves.modelFunction(1).format.line = 1;
    s.m_curves.modelFunction(1).format.pointStep = 9;
    s.m_hideNewCurvesLimit = 10;
    return s;
}

} // namespace

TEST(CurveCopy, ModelFunctionPastesBackExactlyInValuesAndFormat)
{
    FakeModelData data;
    GraphViewState source = timeGraph(data);
    CurvePipeline pipeline(source, data, nullptr, nullptr);
    CopiedCurve copied;
    ASSERT_TRUE(TakeCurve(source, data, pipeline, 0, kTitles, copied));
    EXPECT_EQ(copied.xTitle, "t (s)");
    EXPECT_EQ(copied.yTitle, "U/V");
    EXPECT_EQ(copied.format.pointStep, 0);

    // Through the clipboard's text and format record into another graph.
    const std::string text = plotdata::PlotDataText(copied.points());
    const std::vector<uint8_t> block = CurveFormatImage(copied.format);
    FreeCurveRequest request;
    ASSERT_EQ(plotdata::ReadPlotData(text, {}, request.columns).error, plotdata::ReadError::None);
    CURVEFORMAT format;
    ASSERT_TRUE(ReadCurveFormatBlock(block.data(), block.size(), format));
    request.format = format;
    GraphViewState target;
    target.m_hideNewCurvesLimit = 10;
    CreateFreeCurves(target, std::move(request));

    ASSERT_EQ(target.m_curves.freeCurveCount(), 1);
    EXPECT_EQ(target.m_curves.xDataset(0).values, data.times);
    EXPECT_EQ(target.m_curves.freeCurve(0).values, data.timeFunctions[1]); // bit for bit
    EXPECT_EQ(target.m_curves.freeCurve(0).name, "U/V");
    EXPECT_EQ(target.m_curves.xDataset(0).name, "t (s)");
    EXPECT_EQ(target.m_curves.freeCurve(0).format, copied.format);
}

TEST(CurveCopy, FreeCurvesFormulasAndCoordinateProfilesTakeTheirTitles)
{
    FakeModelData data;
    data.times = {0, 5e-7};
    data.SetGrid(1, {0, 0.5, 1});
    data.coordinateFunctions = {{1, "n", {{1, 2, 3}, {4, 5, 6}}}};
    GraphViewState s;
    s.m_isTimeGraph = 0;
    testcurves::ShowModelFunctions(s.m_curves, {0});
    s.m_currentTimeIndex = 1;
    s.m_currentTime = 5e-7;
    testcurves::AddFreeCurves(s.m_curves, {1, 2}, 1, {10, 20});
    s.m_curves.xDataset(0).name = "X1";
    s.m_curves.freeCurve(0).name = "f";
    CurvePipeline pipeline(s, data, nullptr, nullptr);

    CopiedCurve curve;
    ASSERT_TRUE(TakeCurve(s, data, pipeline, 0, kTitles, curve));
    EXPECT_EQ(curve.xTitle, "x (um)");
    EXPECT_EQ(curve.yTitle, "n (t = 5e-007)");
    EXPECT_EQ(curve.y, (std::vector<double>{4, 5, 6}));

    // No valid current time, as the graph that shows no profile: no points.
    // Past the last stored time by more than half a step the index still
    // names the last one.
    s.m_currentTime = 7.6e-7;
    ASSERT_TRUE(TakeCurve(s, data, pipeline, 0, kTitles, curve));
    EXPECT_TRUE(curve.x.empty());
    s.m_currentTime = 5e-7;
    s.m_currentTimeIndex = -1;
    ASSERT_TRUE(TakeCurve(s, data, pipeline, 0, kTitles, curve));
    EXPECT_TRUE(curve.x.empty());

    // A formula reading model data names the time it was computed for: the
    // stored one of the current time when it reads the profiles there, else
    // the graph's current time.
    s.m_currentTimeIndex = 1;
    s.m_currentTime = 5.2e-7;
    testcurves::AddFormulas(s.m_curves, 1);
    s.m_curves.formula(0).eqData.name = "F";
    struct Case {
        int32_t usesFx, usesFt, usesModelData;
        const char* title;
    };
    for (const Case c : {Case{0, 0, 0, "F"}, Case{1, 0, 0, "F (t = 5e-007)"}, Case{0, 1, 0, "F (t = 5.2e-007)"},
                         Case{0, 0, 1, "F (t = 5.2e-007)"}}) {
        formula::OPDATA& code = s.m_curves.formula(0).code;
        code.usesFx = c.usesFx;
        code.usesFt = c.usesFt;
        code.usesModelData = c.usesModelData;
        ASSERT_TRUE(TakeCurve(s, data, pipeline, 1, kTitles, curve));
        EXPECT_EQ(curve.yTitle, c.title);
    }
    s.m_currentTime = 5e-7;

    ASSERT_TRUE(TakeCurve(s, data, pipeline, 2, kTitles, curve));
    EXPECT_EQ(curve.xTitle, "X1");
    EXPECT_EQ(curve.yTitle, "f");
    EXPECT_EQ(curve.y, (std::vector<double>{10, 20}));
    EXPECT_FALSE(TakeCurve(s, data, pipeline, 3, kTitles, curve));
}
