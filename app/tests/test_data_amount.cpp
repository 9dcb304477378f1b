// The amount of data that "Time limits and amount of data..." shows counts
// what the graph windows keep besides the model's stored data.
#include "app/testing/TestModelGraph.h"

#include "frame/CommandIds.h"
#include "frame/ui/TimingDialog.h"
#include "graph/FreeCurveCreation.h"
#include "graph/testing/GraphViewTesting.h"
#include "platform/TextFormat.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

constexpr int kAmountField = 1136;

class DataAmountTest : public TestModelGraphTest { };

} // namespace

TEST_F(DataAmountTest, TheAmountCountsTheFreeCurvesFormulaValuesAndModelCurvesOfTheGraphs)
{
    ScriptedMessageBoxes boxes{platform::answer::Yes};
    ASSERT_NO_FATAL_FAILURE(LoadAndRun(5));
    CGraphView* view = TimeGraphWithCurves(1000);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->curves().formula(0).y.size(), 5u);
    ASSERT_EQ(view->curves().formula(1).x.size(), 1000u);
    FreeCurveRequest freeCurve;
    freeCurve.columns.x.assign(300, 0.0);
    freeCurve.columns.curves = {std::vector<double>(300, 1.0)};
    freeCurve.columns.points = 300;
    freeCurve.format = GraphState(*view).m_defaultFormulaFormat;
    view->curveSet().AddFreeCurves(std::move(freeCurve));
    ASSERT_EQ(view->curves().freeCurveCount(), 1);

    // Values of both formulas, X values of the one with its own points, a
    // value and a node interval per stored time of the model curve, an X and
    // a Y value per point of the free curve.
    const uint64_t graphBytes = 8 * 5 + 8 * 1000 * 2 + 12 * 5 + 16 * 300;
    ModelHost& host = app->host();
    host.store().UpdateStoredDataSize(false);
    const uint64_t amount = host.store().storedBytes() + graphBytes;
    std::string shown;
    RunModalCommand<frame::CTimingDialog>(*frame, cmd::TimeLimits, [&shown](frame::CTimingDialog& dialog) {
        dialog.model().UpdateMemoryDisplay();
        shown = dialog.figure(kAmountField).text().toStdString();
    });
    EXPECT_EQ(shown, platform::formatText("%20u ", {(amount + 512) / 1024}));
}
