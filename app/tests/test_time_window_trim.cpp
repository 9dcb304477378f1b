// A new time window that drops the first stored times, in the running
// program: the curves a time graph keeps per stored time (model curves at a
// fixed coordinate, formulas on the stored times) move with their times.
#include "app/testing/TestModelGraph.h"

#include "frame/CommandIds.h"
#include "frame/ui/TimingDialog.h"
#include "graph/testing/GraphViewTesting.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kApplyButton = 5;

class TimeWindowTrimTest : public TestModelGraphTest {
protected:
    std::vector<double> Times()
    {
        const HOSTSERVICES& s = app->host().model().services;
        return {s.times.data, s.times.data + s.nTimes};
    }
    // "Time limits and amount of data...": a minimum visible time between
    // the second and the third stored time, applied.
    void ApplyMinimumVisibleTime()
    {
        RunModalCommand<frame::CTimingDialog>(*frame, cmd::TimeLimits, [](frame::CTimingDialog& dialog) {
            QLineEdit& minimum = dialog.edit(frame::CTimingDialog::MinimumEdit);
            minimum.selectAll();
            QTest::keyClicks(&minimum, "0.15");
            dialog.model().OnEditLeft(frame::CTimingDialog::MinimumEdit);
            dialog.button(kApplyButton).click();
        });
        QCoreApplication::processEvents();
    }
    static std::vector<double> Scaled(std::vector<double> values, double factor)
    {
        for (double& v : values)
            v *= factor;
        return values;
    }
};

} // namespace

TEST_F(TimeWindowTrimTest, DroppedFirstTimesTakeTheCurvesValuesWithThem)
{
    ScriptedMessageBoxes boxes{platform::answer::Yes};
    ASSERT_NO_FATAL_FAILURE(LoadAndRun(5));
    CGraphView* view = TimeGraphWithCurves(4); // "own" is not per stored time
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->curves().formula(0).y, Scaled(Times(), 2));
    ASSERT_EQ(view->curves().formula(1).y, std::vector<double>(4, 3.0));
    view->SelectStroke(0);

    ApplyMinimumVisibleTime();
    ASSERT_EQ(Times().size(), 3u);
    ASSERT_EQ(Times()[0], 0.2);

    const std::vector<double>& modelValues = view->curves().modelCurve(0).values;
    ASSERT_EQ(modelValues.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(modelValues[i], Times()[i], 1e-6) << i; // the profiles are floats
    EXPECT_EQ(view->curves().modelCurve(0).bracket.size(), 3u);
    EXPECT_EQ(view->curves().formula(0).y, Scaled(Times(), 2));
    EXPECT_EQ(view->curves().formula(1).y, std::vector<double>(4, 3.0));
    EXPECT_EQ(view->selectedStroke(), GraphViewState::kNothingSelected);
}

// With every graph closed, applied time limits set the window new graphs
// start from to the model's time range, whatever window was shown last.
TEST_F(TimeWindowTrimTest, WithoutAGraphNewGraphsStartFromTheModelsTimeRange)
{
    ScriptedMessageBoxes boxes{platform::answer::Yes};
    ASSERT_NO_FATAL_FAILURE(LoadAndRun(5));
    frame->graphs().views().front()->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(frame->graphs().views().empty());
    frame::SliderState shown = frame->graphs().sliderState();
    shown.timeLimits[0] = 5;
    shown.timeLimits[1] = 7;
    frame->graphs().SetSliderState(shown);

    ApplyMinimumVisibleTime();
    ASSERT_EQ(Times().size(), 3u);
    double low = 0, high = 0;
    app->host().GetModelTimeRange(low, high, true);
    EXPECT_EQ(frame->graphs().sliderState().timeLimits[0], low);
    EXPECT_EQ(frame->graphs().sliderState().timeLimits[1], high);
}
