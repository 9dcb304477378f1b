#include "frame/ui/ScaleBar.h"

#include "TestApplication.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace frame;

namespace {

// A time graph on the window 0 .. 10 of the slider range 0 .. 100, time
// multiplier 1000.
class FakeGraph : public TimeBarGraph {
public:
    FakeGraph()
    {
        state.currentTime = 5;
        state.window = {0, 10, 0, 100};
        state.timeMultiplier = 1000;
    }
    GraphTimeState timeState() const override { return state; }
    void ApplyTimeState(const GraphTimeState& s, bool windowMoved) override
    {
        state = s;
        moves += windowMoved ? 1 : 0;
    }
    void SetTimeWindow(double minimum, double maximum) override
    {
        state.window.minimum = minimum;
        state.window.maximum = maximum;
    }
    bool autoFollow() const override { return follow; }
    void SetAutoFollow(bool f) override { follow = f; }
    void SetShiftWindow(bool shift) override { state.shiftWindow = shift; }
    void SetTimeSyncFlag(bool synced) override { state.timeSynced = synced; }
    void SetXSyncFlag(bool synced) override { state.xSynced = synced; }

    GraphTimeState state;
    bool follow = true;
    int moves = 0;
};

struct ScaleBarTest : testing::Test {
    ScaleBarTest() { testApplication(); }

    void Type(QLineEdit& edit, const char* text)
    {
        edit.setText(QString::fromLatin1(text));
        edit.setModified(true);
        emit edit.editingFinished();
    }

    FakeGraph graph;
    TimeBarGraph* active = &graph;
    int syncs = 0;
    SyncDefaults states;
    std::vector<bool> timeSyncAll;
    CScaleBar bar{{.activeGraph = [this] { return active; },
                   .syncGraphsTime = [this] { ++syncs; },
                   .setTimeSync = [this](bool on) { graph.state.timeSynced = on; },
                   .setXSync = [this](bool on) { graph.state.xSynced = on; },
                   .setTimeSyncAll =
                       [this](bool on) {
                           timeSyncAll.push_back(on);
                           states.tSyncAll = on ? 1 : 0;
                       },
                   .setXSyncAll = {},
                   .syncDefaults = [this] { return states; }}};
};

TEST_F(ScaleBarTest, ShowsTheActiveGraphAndIsDisabledWithoutOne)
{
    EXPECT_EQ(bar.firstEdit().text(), QStringLiteral("0"));
    EXPECT_EQ(bar.maximumEdit().text(), QStringLiteral("10000")) << "shown times the multiplier";
    EXPECT_EQ(bar.currentEdit().text(), QStringLiteral("5000"));
    EXPECT_EQ(bar.timeSlider().value(), 3277); // 5 of 0 .. 100
    EXPECT_TRUE(bar.autoBox().isChecked());

    active = nullptr;
    bar.SyncTimeSlider();
    EXPECT_FALSE(bar.timeSlider().isEnabled());
    EXPECT_TRUE(bar.firstEdit().text().isEmpty());
}

TEST_F(ScaleBarTest, TheSliderMovesTheTimeAndTheWindowGoesAlong)
{
    bar.timeSlider().setValue(65535);
    EXPECT_EQ(graph.state.currentTime, 100);
    EXPECT_EQ(graph.state.window.maximum, 100);
    EXPECT_EQ(graph.state.window.minimum, 90);
    EXPECT_EQ(graph.moves, 1);
    EXPECT_EQ(syncs, 0) << "a graph of its own";

    bar.timeSyncBox().click();
    EXPECT_TRUE(graph.state.timeSynced);
    bar.timeSlider().setValue(0);
    EXPECT_EQ(syncs, 1) << "the other members follow";
}

TEST_F(ScaleBarTest, TypedTimesAreCheckedAndApplied)
{
    ScriptedMessageBoxes boxes(platform::answer::Ok);
    Type(bar.maximumEdit(), "-1");
    ASSERT_EQ(boxes.shown.size(), 1u) << "tMax must lie above tMin";
    EXPECT_EQ(graph.state.window.maximum, 10);
    EXPECT_EQ(bar.maximumEdit().text(), QStringLiteral("10000")) << "the graph's value comes back";

    Type(bar.maximumEdit(), "20000");
    EXPECT_EQ(graph.state.window.maximum, 20);
    Type(bar.currentEdit(), "7500");
    EXPECT_EQ(graph.state.currentTime, 7.5);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(ScaleBarTest, TheAnimationReplaysToTheEndOfTheSlider)
{
    bar.m_animation.animationTime = 1000; // 40 ticks of 25 ms
    bar.StartStopAnimation();
    ASSERT_TRUE(bar.animating());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (bar.animating() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(bar.animating());
    EXPECT_EQ(graph.state.currentTime, 100);
    EXPECT_EQ(bar.timeSlider().value(), 65535);

    bar.StartStopAnimation();
    EXPECT_FALSE(bar.animating()) << "at the end it does not start again";
}

} // namespace

namespace {

TEST_F(ScaleBarTest, SyncAllBoxesShowTheFrameAndAClickOnAFullOneClearsIt)
{
    states.tSyncAll = 2;
    bar.SyncTimeSlider();
    EXPECT_EQ(bar.timeSyncAllBox().checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(bar.xSyncBox().isEnabled()) << "a graph of time functions has no x-sync";

    states.tSyncAll = 1;
    bar.SyncTimeSlider();
    bar.timeSyncAllBox().click();
    EXPECT_EQ(timeSyncAll, std::vector<bool>{false});
    EXPECT_EQ(bar.timeSyncAllBox().checkState(), Qt::Unchecked) << "never left indeterminate";
    bar.timeSyncAllBox().click();
    EXPECT_EQ(timeSyncAll, (std::vector<bool>{false, true}));

    graph.state.timeGraph = false;
    bar.SyncTimeSlider();
    bar.xSyncBox().click();
    EXPECT_TRUE(graph.state.xSynced);
}

} // namespace
