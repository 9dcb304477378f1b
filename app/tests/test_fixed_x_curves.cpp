// Model curves at fixed coordinates in the running program: the command's
// refusal in a coordinate graph, and a name the parameter editor gives an
// f(x,t) function reaching its curves and the legend that lists them.
#include "app/testing/StartedProgram.h"
#include "blocks/ChangeBlock.h"
#include "core/FixedText.h"
#include "core/ModelHost.h"
#include "core/ParameterEditor.h"
#include "frame/CommandIds.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/ui/GraphView.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QCoreApplication>

namespace {

constexpr uint32_t kEditorApply = 4242; // any greeting but the closing one: the editor's Apply

class FixedXCurvesTest : public StartedProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartedProgramTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(RunBundledModel(app->host(), 1e-6));
        frame->TakeOverModelData(true);
        graph = dynamic_cast<CGraphView*>(frame->graphs().views().front());
        ASSERT_NE(graph, nullptr);
    }

    std::string CurveName(int32_t k)
    {
        return std::string(FixedTextView(GraphState(*graph).m_curves.modelCurve(k).curve.name));
    }

    // The editor's Apply with a new name of f(x,t) function `index` of `record`.
    void RenameCoordinateFunction(int16_t record, int index, const std::string& name)
    {
        const LAYERRECORD& r = app->host().model().records[record];
        editor::KeyedEntry entry;
        entry.kind = editor::EntryKind::CoordName;
        entry.key = static_cast<int16_t>(r.nParams + 2 + r.nFt + index);
        entry.index = index;
        entry.value.text = name;
        editor::ChangeBlock block;
        block.code = editor::change::None;
        block.keyed = {{record, {entry}}};
        app->parameterEditor().onMessage(
            {platform::FrameKind::DataCopy, kEditorApply, editor::WriteChangeBlock(block)});
        QCoreApplication::processEvents();
    }

    CGraphView* graph = nullptr;
};

TEST_F(FixedXCurvesTest, TheSelectionIsRefusedInACoordinateGraph)
{
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewCoordinateGraph));
    auto* coordinates = dynamic_cast<CGraphView*>(frame->graphs().views().back());
    ASSERT_NE(coordinates, nullptr);
    ScriptedMessageBoxes boxes;
    coordinates->curveSet().OnSelectFixedXFunctions();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "The f(x=const,t) functions can only be shown in time graphs.");
    EXPECT_EQ(boxes.shown[0].caption, coordinates->title());
    EXPECT_EQ(coordinates->curves().modelCurveCount(), 0);
}

TEST_F(FixedXCurvesTest, ARenamedCoordinateFunctionRenamesItsCurvesAndTheirLegend)
{
    CurvePipeline pipeline = graph->Pipeline();
    const double xs[] = {0.25, 0.75};
    for (int k = 0; k < 2; ++k) {
        pipeline.AddFixedXCurve(k, xs[k], 0, "");
        pipeline.LoadModelCurve(k);
    }
    pipeline.AddFixedXCurve(2, 0.5, 1, "");
    GraphState(*graph).m_legendOutdated = 1;
    graph->grab(); // the first paint adds the legend
    graph->grab();
    ASSERT_NE(graph->annotations().legend().window(), nullptr);
    ASSERT_EQ(graph->annotations().legend().window()->rows().size(), 3u);
    EXPECT_EQ(graph->annotations().legend().window()->rows()[0].text, CurveName(0));
    const XTDATA& first = GraphState(*graph).m_curves.modelCurve(0).curve;
    const std::string unchanged = CurveName(2);

    RenameCoordinateFunction(static_cast<int16_t>(first.layer), first.layerFunction, "Renamed %s");
    EXPECT_EQ(CurveName(0), "Renamed %s (x = 0.25)");
    EXPECT_EQ(CurveName(1), "Renamed %s (x = 0.75)");
    EXPECT_EQ(CurveName(2), unchanged);
    graph->grab();
    ASSERT_NE(graph->annotations().legend().window(), nullptr);
    ASSERT_EQ(graph->annotations().legend().window()->rows().size(), 3u);
    EXPECT_EQ(graph->annotations().legend().window()->rows()[0].text, "Renamed %s (x = 0.25)");
}

} // namespace

// A curve at a fixed coordinate starts with the analysis settings of every
// new curve, whatever the settings of the graph's model functions became.
TEST_F(FixedXCurvesTest, ANewCurveTakesTheAnalysisSettingsOfANewCurve)
{
    ANALYSISOPTIONS& function0 = GraphState(*graph).m_curves.modelFunction(0).analysis;
    function0.entireCurve = 0;
    function0.statisticsY = 0;
    function0.statisticsX = 1;
    graph->Pipeline().AddFixedXCurve(0, 0.5, 0, "");
    ASSERT_EQ(graph->curves().modelCurveCount(), 1);
    EXPECT_EQ(graph->curves().modelCurve(0).analysis, AnalysisOptionsTemplate());
}
