/*
 * Applies option sheets to a started program that holds one time graph and one coordinate graph,
 * then checks which graphs, labels and stored settings take the new values. A test gives its edits
 * as a lambda that changes the loaded values and names the page or target they belong to; the
 * fixture passes both on to the apply step. Message boxes raised on the way are answered by a
 * script and kept, so a refused value is checked by its texts and by the graphs left as they were.
 */
#include "app/CommandLine.h"
#include "app/CurvidorProgram.h"
#include "app/testing/StartedProgram.h"
#include "core/GraphApp.h"
#include "frame/CommandIds.h"
#include "frame/OptionsApply.h"
#include "frame/ui/MainFrame.h"
#include "graph/FreeCurveCreation.h"
#include "graph/LegendModel.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/ui/GraphOptionsWindows.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/Legend.h"
#include "graph/ui/TextBox.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QAction>

#include <gtest/gtest.h>

#include <memory>

using frame::OptionTarget;

namespace {

// The program after start-up with a time graph and a coordinate graph.
class GraphOptionsTest : public StartedProgramTest {
protected:
    void SetUp() override
    {
        // A fatal assertion ends just the function it stands in; without this wrapper SetUp would
        // go on and use `frame` after a failed start-up.
        ASSERT_NO_FATAL_FAILURE(StartedProgramTest::SetUp());
        ASSERT_TRUE(frame->ExecuteCommand(cmd::NewCoordinateGraph));
        ASSERT_EQ(frame->graphs().graphCount(), 2);
    }

    // `number` counts from 0 and must name an open graph, because the result of the cast is
    // dereferenced unchecked. Graph 0 is the time graph, graph 1 the coordinate graph, which is
    // the active one after SetUp.
    CGraphView& graph(int number) const { return *dynamic_cast<CGraphView*>(frame->GraphView(number)); }
    // Apply of a sheet opened now, after `edit` changed its values and targets.
    template <typename Edit> void apply(Edit edit)
    {
        GraphOptionsWindows windows(*frame, app->workspace().userArrays());
        // The targets must know whether a graph is active; an active graph number of -1 means
        // there is none.
        frame::OptionTargets targets(windows.activeGraph() >= 0);
        frame::AddOptionsPages(targets, windows);
        // Starting from the project's settings leaves whatever `edit` does not touch at its stored
        // value.
        frame::OptionsValues values = frame::LoadOptionsValues(app->settings(), SettingCopy::Project);
        edit(values, targets);
        frame::ApplyOptions(nullptr, values, targets, app->settings(), windows);
    }

    // Built with the fixture, before SetUp runs, so boxes raised during start-up are answered too.
    ScriptedMessageBoxes quiet{platform::answer::Yes};
};

} // namespace

TEST_F(GraphOptionsTest, TheOptionsCommandIsOffered)
{
    QAction* options = frame->action(cmd::Options);
    frame->UpdateCommandUI({options});
    EXPECT_TRUE(options->isEnabled());
}

TEST_F(GraphOptionsTest, ATimeMultiplierReachesEveryGraph)
{
    apply([](frame::OptionsValues& values, frame::OptionTargets& targets) {
        values.timeMultiplier = 1000.0;
        // Values and targets are separate objects: writing the value does not mark its page as
        // changed, so the test names the page itself.
        targets.ValueChanged(frame::kTimeMultiplierPage);
    });
    EXPECT_EQ(GraphState(graph(0)).m_timeMultiplier, 1000.0);
    EXPECT_EQ(GraphState(graph(0)).m_xAxis.multiplier, 1000.0); // the time graph's X axis shows times
    EXPECT_EQ(GraphState(graph(1)).m_timeMultiplier, 1000.0);
    // The coordinate graph stores the time multiplier as well, but its X axis does not show times
    // and stays at 1.
    EXPECT_EQ(GraphState(graph(1)).m_xAxis.multiplier, 1.0);
    EXPECT_EQ(app->settings().Settings(SettingCopy::Project).timeMultiplier, 1000.0);
}

TEST_F(GraphOptionsTest, AMultiplierThatPushesAGraphsLimitsTooFarReachesNone)
{
    // 1e149 lies inside the limit by itself; times 100 it becomes 1e151, beyond 1e150.
    GraphState(graph(0)).m_sliderMax = 1e149;
    apply([](frame::OptionsValues& values, frame::OptionTargets& targets) {
        values.timeMultiplier = 100.0;
        targets.ValueChanged(frame::kTimeMultiplierPage);
    });
    // Two boxes: the first names the graph that fails, the second tells the outcome. Graph 1 would
    // pass, yet it keeps its multiplier too, since one refusal holds for both.
    ASSERT_EQ(quiet.shown.size(), 2u);
    EXPECT_EQ(quiet.shown[0].text,
              "Time multiplier is too large: time slider limits must be between -1e150 and 1e150.");
    EXPECT_EQ(quiet.shown[0].caption, "Graph No. 1 (\"Graph1\")");
    EXPECT_EQ(quiet.shown[1].text, "The time multiplier will not be applied to existing graphs.");
    EXPECT_EQ(GraphState(graph(0)).m_timeMultiplier, 1.0);
    EXPECT_EQ(GraphState(graph(1)).m_timeMultiplier, 1.0);

    // The time graph's X limits count too: its X axis takes the multiplier.
    GraphState(graph(0)).m_sliderMax = 1.0;
    GraphState(graph(0)).m_xMax = 1e149;
    // Drops the boxes of the first apply, so that index 0 below belongs to the second.
    quiet.shown.clear();
    apply([](frame::OptionsValues& values, frame::OptionTargets& targets) {
        values.timeMultiplier = 100.0;
        targets.ValueChanged(frame::kTimeMultiplierPage);
    });
    ASSERT_FALSE(quiet.shown.empty());
    EXPECT_EQ(quiet.shown[0].text, "Axis multiplier is too large: axis limits must be between -1e150 and 1e150.");
    EXPECT_EQ(GraphState(graph(0)).m_xAxis.multiplier, 1.0);
}

TEST_F(GraphOptionsTest, FontsCurveIdsAndTheXMultiplierReachTheGraphsTheyTarget)
{
    apply([](frame::OptionsValues& values, frame::OptionTargets& targets) {
        frame::SelectFont(values, frame::kLegendFont);
        values.fonts[frame::kLegendFont].face = "Courier";
        values.fonts[frame::kLegendFont].size = 14;
        targets.ValueChanged(frame::kFontsPage);
        values.xMultiplier = 1e6;
        targets.ValueChanged(frame::kXMultiplierPage);
        values.curveIdsInLegend = true;
        // SetTarget picks the graphs a page goes to, here the active graph 1, so graph 0 must keep
        // its setting.
        targets.SetTarget(frame::kCurveIdPage, OptionTarget::CurrentGraph, true);
    });
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(GraphState(graph(i)).m_legendFontName, "Courier") << i;
        EXPECT_EQ(GraphState(graph(i)).m_legendFontSize, 14);
        EXPECT_EQ(GraphState(graph(i)).m_legendBorder, 1);
    }
    // Only x-graphs take the X multiplier; only the active graph the curve IDs.
    EXPECT_EQ(GraphState(graph(0)).m_xAxis.multiplier, 1.0);
    EXPECT_EQ(GraphState(graph(1)).m_xAxis.multiplier, 1e6);
    EXPECT_EQ(GraphState(graph(0)).m_showCurveIdsInLegend, 0);
    EXPECT_EQ(GraphState(graph(1)).m_showCurveIdsInLegend, 1);
}

TEST_F(GraphOptionsTest, TheLegendShowsTheCurveIdentifiersAtOnceWhenTheyAreSwitched)
{
    CGraphView& view = graph(0);
    FreeCurveRequest request;
    // One X column of two values serves the single curve; `names` runs parallel to `curves`, and
    // `points` matches the length of the columns.
    request.columns.x = {0, 1};
    request.columns.curves = {{1, 2}};
    request.columns.names = {"rising"};
    request.columns.points = 2;
    view.curveSet().AddFreeCurves(std::move(request));
    view.grab();
    ASSERT_NE(view.annotations().legend().window(), nullptr);
    // Reads the rows from the legend window at each call, so a legend rebuilt in between is seen.
    const auto shown = [&view] {
        std::vector<std::string> texts;
        for (const LegendRow& row : view.annotations().legend().window()->rows())
            texts.push_back(row.text);
        return texts;
    };
    ASSERT_EQ(shown(), std::vector<std::string>{"rising"});
    // Switching on and then off covers both directions. No paint is asked for between apply and
    // the check, so applying must refresh the legend itself.
    for (const bool ids : {true, false}) {
        apply([ids](frame::OptionsValues& values, frame::OptionTargets& targets) {
            values.curveIdsInLegend = ids;
            targets.SetTarget(frame::kCurveIdPage, OptionTarget::AllGraphs, true);
        });
        EXPECT_EQ(shown(), std::vector<std::string>{ids ? "FC1:  rising" : "rising"});
    }
}

TEST_F(GraphOptionsTest, TheLegendAndTheTextLabelsShowAndSaveTheFontsTheyTake)
{
    CGraphView& view = graph(0);
    view.annotations().legend().AddTopRight();
    ASSERT_NE(view.annotations().legend().window(), nullptr);
    ASSERT_FALSE(view.annotations().labels().textBoxes().empty()); // the axis title "t"
    // A copy, not a reference: the same record is read again after the apply, and the old height
    // is needed for comparison.
    const LABELRECORD title = view.annotations().labels().labelRecord(0);
    apply([](frame::OptionsValues& values, frame::OptionTargets& targets) {
        frame::SelectFont(values, frame::kLegendFont);
        values.fonts[frame::kLegendFont].size = 24;
        // Ticking the text label box beside the selected legend font makes the labels take the
        // same size, 24, although only the legend font's entry is written.
        values.fontBoxes[frame::kTextLabelFont] = true;
        targets.ValueChanged(frame::kFontsPage);
    });

    EXPECT_EQ(view.annotations().legend().window()->font().size, 24);
    GRAPHRECORD record;
    view.SaveToGraphRecord(record);
    EXPECT_EQ(record.legend.size, 24);
    EXPECT_EQ(record.labels[0].fontSize, 24);

    // The title is measured anew for its larger font, its box too.
    const LABELRECORD& grown = view.annotations().labels().labelRecord(0);
    EXPECT_EQ(QSize(grown.width, grown.height), MeasureLabel(grown, view.annotations().labels().labelText(0)));
    EXPECT_GT(grown.height, title.height);
    EXPECT_EQ(view.annotations().labels().textBoxes()[0]->size(), QSize(grown.width, grown.height));
}
