// The amount of data that "Time limits and amount of data..." shows counts
// what the graph windows keep besides the model's stored data.
#include "app/testing/StartedProgram.h"

#include "app/testing/TestModelFormulas.h"
#include "frame/CommandIds.h"
#include "frame/ui/TimingDialog.h"
#include "graph/ui/GraphView.h"
#include "platform/TextFormat.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/TestLibraries.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

constexpr int kAmountField = 1136;

class DataAmountTest : public StartedProgramTest { };

} // namespace

TEST_F(DataAmountTest, TheAmountCountsTheFormulaValuesAndModelCurvesOfTheGraphs)
{
    ScriptedMessageBoxes boxes{platform::answer::Yes};
    ModelHost& host = app->host();
    ASSERT_EQ(host.LoadModelLibrary(testLibraryFile("TestModel")), 1);
    host.setEditorCalled(true);
    *static_cast<int32_t*>(host.model().records[0].params[0].value) = 5;
    host.StartStopSimulation(false, true);
    host.WaitForSimulation();
    host.FinishEndedSimulation();
    frame->TakeOverModelData(true);
    auto* view = dynamic_cast<CGraphView*>(frame->graphs().views().front());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isTimeGraph());

    CurvePipeline pipeline = view->Pipeline();
    pipeline.AddFixedXCurve(0, 0.0, 0, "");
    pipeline.LoadModelCurve(0);
    view->AppendFormula(TestModelFormula(*view, "per time", "y = 2*t", 0), true);
    view->AppendFormula(TestModelFormula(*view, "own", "y = 3", 1000), true);
    view->RecompileFormulas();
    ASSERT_EQ(view->curves().formula(0).y.size(), 5u);
    ASSERT_EQ(view->curves().formula(1).x.size(), 1000u);

    // Values of both formulas, X values of the one with its own points, a
    // value and a node interval per stored time of the model curve.
    const uint64_t graphBytes = 8 * 5 + 8 * 1000 * 2 + 12 * 5;
    host.store().UpdateStoredDataSize(false);
    const uint64_t amount = host.store().storedBytes() + graphBytes;
    std::string shown;
    RunModalCommand<frame::CTimingDialog>(*frame, cmd::TimeLimits, [&shown](frame::CTimingDialog& dialog) {
        dialog.model().UpdateMemoryDisplay();
        shown = dialog.figure(kAmountField).text().toStdString();
    });
    EXPECT_EQ(shown, platform::formatText("%20u ", {(amount + 512) / 1024}));
}
