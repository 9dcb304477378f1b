// Model curves at fixed coordinates in the running program: the command's
// refusal in a coordinate graph.
#include "app/testing/StartedProgram.h"
#include "frame/CommandIds.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/ui/GraphView.h"
#include "platform/testing/ScriptedMessageBoxes.h"

namespace {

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

    CGraphView* graph = nullptr;
};

TEST_F(FixedXCurvesTest, TheSelectionIsRefusedInACoordinateGraph)
{
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewCoordinateGraph));
    auto* coordinates = dynamic_cast<CGraphView*>(frame->graphs().views().back());
    ASSERT_NE(coordinates, nullptr);
    ScriptedMessageBoxes boxes;
    coordinates->OnSelectFixedXFunctions();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "The f(x=const,t) functions can only be shown in time graphs.");
    EXPECT_EQ(boxes.shown[0].caption, coordinates->title());
    EXPECT_EQ(coordinates->curves().modelCurveCount(), 0);
}

} // namespace
