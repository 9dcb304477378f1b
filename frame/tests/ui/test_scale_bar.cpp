#include "frame/ui/ScaleBar.h"
#include "frame/ui/SliderDialogs.h"

#include "frame/testing/TestApplication.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <utility>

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
        if (applied)
            applied();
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
    bool showsTimeEdit() const override { return timeEdit; }
    std::string numberFormat() const override { return "%g"; }
    void OptimalSliderRange(double& low, double& high) override
    {
        low = 0;
        high = 40;
    }
    void SetSliderRange(double minimum, double maximum, double multiplier, bool show) override
    {
        state.window.sliderMinimum = minimum;
        state.window.sliderMaximum = maximum;
        state.timeMultiplier = multiplier;
        timeEdit = show;
    }
    void EndEditing() override { ++endings; }

    GraphTimeState state;
    bool timeEdit = true;
    bool follow = true;
    int moves = 0;
    int endings = 0;
    // The work of the graphs that follow the time.
    std::function<void()> applied;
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
                   .groupTimeWindow = {},
                   .setGroupTimeWindow = {},
                   .setTimeSync = [this](bool on) { graph.state.timeSynced = on; },
                   .setXSync = [this](bool on) { graph.state.xSynced = on; },
                   .setTimeSyncAll =
                       [this](bool on) {
                           timeSyncAll.push_back(on);
                           states.tSyncAll = on ? 1 : 0;
                       },
                   .setXSyncAll = {},
                   .setAutoFollow = {},
                   .setShiftWindow = {},
                   .syncDefaults = [this] { return states; },
                   .language = [this] { ++languageDialogs; },
                   .calculationRunning = {}}};
    int languageDialogs = 0;
};

TEST_F(ScaleBarTest, ShowsTheActiveGraphAndIsDisabledWithoutOne)
{
    EXPECT_EQ(bar.firstEdit().text(), QStringLiteral("0.0000e+000"));
    EXPECT_EQ(bar.maximumEdit().text(), QStringLiteral("10000.0000")) << "shown times the multiplier";
    EXPECT_EQ(bar.currentEdit().text(), QStringLiteral("5000.0000"));
    EXPECT_EQ(bar.timeSlider().value(), 3276) << "5 of 0 .. 100, truncated";
    for (QLineEdit* edit : {&bar.firstEdit(), &bar.maximumEdit(), &bar.currentEdit()})
        EXPECT_EQ(edit->cursorPosition(), 0) << "a narrow field shows the start of its number";
    EXPECT_TRUE(bar.autoBox().isChecked());

    active = nullptr;
    bar.SyncTimeSlider();
    EXPECT_FALSE(bar.timeSlider().isEnabled());
    EXPECT_TRUE(bar.firstEdit().text().isEmpty());
}

TEST_F(ScaleBarTest, TheBoxesFollowTheKindOfTheActiveGraphAndShowTheDefaultsWithoutOne)
{
    QCheckBox* const boxes[] = {&bar.autoBox(),  &bar.shiftBox(),       &bar.timeSyncBox(),
                                &bar.xSyncBox(), &bar.timeSyncAllBox(), &bar.xSyncAllBox()};
    const struct {
        const char* graph;
        bool timeGraph;
        bool present;
        bool enabled[6]; // Auto, shift, t-sync, x-sync, t-sync all, x-sync all
    } cases[] = {
        {"time graph", true, true, {true, true, true, false, true, false}},
        {"coordinate graph", false, true, {true, true, true, true, true, true}},
        {"no graph", true, false, {false, false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        graph.state.timeGraph = c.timeGraph;
        active = c.present ? &graph : nullptr;
        bar.SyncTimeSlider();
        for (size_t i = 0; i < std::size(boxes); ++i)
            EXPECT_EQ(boxes[i]->isEnabled(), c.enabled[i]) << c.graph << " box " << i;
    }
    // Without a graph the boxes show the states new graphs start with.
    bar.shiftBox().setChecked(true);
    bar.autoBox().setChecked(false);
    states = SyncDefaults{};
    bar.SyncTimeSlider();
    EXPECT_TRUE(bar.autoBox().isChecked());
    EXPECT_FALSE(bar.shiftBox().isChecked());
    EXPECT_EQ(bar.timeSyncAllBox().checkState(), Qt::Checked);
    EXPECT_EQ(bar.xSyncAllBox().checkState(), Qt::Checked);

    // The "Language" button stays usable and opens the language dialog.
    ASSERT_TRUE(bar.languageButton().isEnabled());
    EXPECT_EQ(bar.languageButton().text(), QStringLiteral("Language"));
    bar.languageButton().click();
    EXPECT_EQ(languageDialogs, 1);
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

TEST_F(ScaleBarTest, TheSliderKeepsItsPlaceWhenACoordinateGraphHasNoStoredTimeToShow)
{
    graph.state.timeGraph = false;
    graph.state.storedTime = 4.0;
    bar.SyncTimeSlider();
    bar.resize(1400, bar.sizeHint().height());
    bar.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(bar.storedTimeText().text(), QStringLiteral("[4000]")) << "times the multiplier";
    const QRect shown = bar.timeSlider().geometry();

    // A current time past the last stored one: nothing to name, but the
    // slider under the user's mouse or animation must not stretch.
    graph.state.storedTime.reset();
    bar.SyncTimeSlider();
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar.storedTimeText().text().isEmpty());
    EXPECT_EQ(bar.timeSlider().geometry(), shown);
}

// The time slider starts at the bar's left edge and the other controls
// follow it in their order; it widens with the bar until its end (with the
// current-time edit, the edit's end) reaches its limit, never narrower than
// its design width, and "Language" keeps to the bar's right edge.
TEST_F(ScaleBarTest, TheSliderLeadsTheBarAndWidensUpToItsEnd)
{
    bar.show();
    for (bool timeEdit : {true, false}) {
        graph.timeEdit = timeEdit;
        bar.SyncTimeSlider();
        QCoreApplication::processEvents();
        const int least = bar.minimumSizeHint().width();
        for (int width : {least, least + 50, least + 2000}) {
            SCOPED_TRACE(testing::Message() << "width " << width << (timeEdit ? ", time edit" : ""));
            bar.resize(width, bar.sizeHint().height());
            QCoreApplication::processEvents();
            const QRect slider = bar.timeSlider().geometry();
            EXPECT_EQ(slider.left(), 0);
            const QWidget* end = timeEdit ? static_cast<QWidget*>(&bar.currentEdit()) : &bar.timeSlider();
            const int sliderEnd = end->geometry().right() + 1;
            if (width == least)
                EXPECT_EQ(slider.width(), CScaleBar::kSliderDesignWidth);
            else if (width == least + 50)
                EXPECT_EQ(slider.width(), std::min(CScaleBar::kSliderDesignWidth + 50, sliderEnd - slider.left()));
            else
                EXPECT_EQ(sliderEnd, CScaleBar::kSliderRightEnd);
            QWidget* const order[] = {&bar.timeSlider(),
                                      &bar.currentEdit(),
                                      &bar.sliderLimitsButton(),
                                      &bar.autoBox(),
                                      &bar.shiftBox(),
                                      &bar.firstEdit(),
                                      &bar.maximumEdit(),
                                      &bar.timeSyncBox(),
                                      &bar.timeSyncAllBox(),
                                      &bar.xSyncBox(),
                                      &bar.xSyncAllBox(),
                                      &bar.runButton(),
                                      &bar.animationOptionsButton(),
                                      &bar.speedSlider(),
                                      &bar.languageButton()};
            int right = -1;
            for (QWidget* control : order) {
                if (!control->isVisible())
                    continue;
                EXPECT_GT(control->x(), right) << control->toolTip().toStdString();
                right = control->geometry().right();
            }
            EXPECT_EQ(bar.languageButton().geometry().right() + 1, width - bar.layout()->contentsMargins().right());
        }
    }
}

TEST_F(ScaleBarTest, TypedTimesAreCheckedAndApplied)
{
    ScriptedMessageBoxes boxes(platform::answer::Ok);
    Type(bar.maximumEdit(), "-1");
    ASSERT_EQ(boxes.shown.size(), 1u) << "tMax must lie above tMin";
    EXPECT_EQ(graph.state.window.maximum, 10);
    EXPECT_EQ(bar.maximumEdit().text(), QStringLiteral("10000.0000")) << "the graph's value comes back";

    Type(bar.maximumEdit(), "20000");
    EXPECT_EQ(graph.state.window.maximum, 20);
    Type(bar.currentEdit(), "7510");
    EXPECT_EQ(graph.state.currentTime, 7.51);
    EXPECT_EQ(boxes.shown.size(), 1u);
    // 7.51 lies at 4921.68 of the slider: shown truncated at 4921, while
    // the next step counts from the position rounded, 4922.
    EXPECT_EQ(bar.timeSlider().value(), 4921);
    bar.timeSlider().setValue(4923);
    EXPECT_DOUBLE_EQ(graph.state.currentTime, 7.51 + 100.0 / 65535);
}

// However the focus leaves a time edit (another window taking the
// activation, Tab, a click, a menu opened by its key), a refusal's message box
// must not run its loop inside that delivery, which goes on using the widgets
// and windows it came from: the entry is taken afterwards, and told once.
TEST_F(ScaleBarTest, ATimeLeftIsTakenAfterTheFocusChange)
{
    bar.show();
    for (Qt::FocusReason reason :
         {Qt::ActiveWindowFocusReason, Qt::TabFocusReason, Qt::MouseFocusReason, Qt::PopupFocusReason}) {
        SCOPED_TRACE(reason);
        ScriptedMessageBoxes boxes(platform::answer::Ok);
        QLineEdit& first = bar.firstEdit();
        first.setText(QStringLiteral("garbage"));
        first.setModified(true);
        QFocusEvent leaving(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(&first, &leaving);
        EXPECT_TRUE(boxes.shown.empty());
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "tMin: Incorrect number format.");
        EXPECT_EQ(first.text(), QStringLiteral("0.0000e+000")) << "the graph's value comes back";
    }
}

// A click into another graph's window leaves the edit and makes that graph the
// active one before the entry is taken: the entry was typed over the times of
// the graph shown before, and neither graph takes it.
TEST_F(ScaleBarTest, AnEntryLeftForAnotherGraphIsDropped)
{
    bar.show();
    ScriptedMessageBoxes boxes(platform::answer::Ok);
    FakeGraph other;
    other.state.window = {0, 20, 0, 100};
    QLineEdit& maximum = bar.maximumEdit();
    maximum.setText(QStringLiteral("30000"));
    maximum.setModified(true);
    QFocusEvent leaving(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(&maximum, &leaving);
    active = &other;
    bar.SyncTimeSlider();
    QCoreApplication::processEvents();
    EXPECT_EQ(graph.state.window.maximum, 10);
    EXPECT_EQ(other.state.window.maximum, 20);
    EXPECT_EQ(maximum.text(), QStringLiteral("20000.0000"));
    EXPECT_TRUE(boxes.shown.empty());
}

// A run moves the graph's window at every tick while a limit is being
// typed: the typed text stays and is taken when the typing ends.
TEST_F(ScaleBarTest, ANumberBeingTypedOutlivesTheRunsTicks)
{
    QLineEdit& maximum = bar.maximumEdit();
    maximum.setText(QStringLiteral("30000"));
    maximum.setModified(true);
    graph.state.window = {1, 11, 0, 100};
    bar.SyncTimeSlider();
    EXPECT_EQ(maximum.text(), QStringLiteral("30000"));

    emit maximum.editingFinished();
    EXPECT_EQ(graph.state.window.maximum, 30);
    EXPECT_EQ(maximum.text(), QStringLiteral("30000.0000"));
}

// Ctrl+A in a time edit while the animation or a run moves the time: the
// next times shown stay selected whole, so that what is typed next replaces
// them instead of going in front of them.
TEST_F(ScaleBarTest, AWholeTimeSelectedStaysSelectedAsTheTimeMoves)
{
    QLineEdit& current = bar.currentEdit();
    current.selectAll();
    graph.state.currentTime = 6;
    bar.SyncTimeSlider();
    EXPECT_EQ(current.text(), QStringLiteral("6000.0000"));
    EXPECT_EQ(current.selectedText(), current.text());

    QTest::keyClicks(&current, QStringLiteral("7"));
    graph.state.currentTime = 8;
    bar.SyncTimeSlider();
    EXPECT_EQ(current.text(), QStringLiteral("7")) << "the typing stays";
}

TEST_F(ScaleBarTest, TheAnimationReplaysToTheEndOfTheSlider)
{
    AnimationSettings quick;
    quick.animationTime = 1000; // 40 ticks of 25 ms
    bar.SetAnimation(quick);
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

// A message waiting for its answer holds the animation: the time stands
// still behind it, and goes on once the message was answered.
TEST_F(ScaleBarTest, TheAnimationHoldsStillBehindAMessage)
{
    bar.m_animation.animationTime = 1000; // 40 ticks of 25 ms
    bar.StartStopAnimation();
    QMessageBox message(QMessageBox::Warning, QStringLiteral("Curvidor"),
                        QStringLiteral("tMin: Incorrect number format."));
    double shown = -1, answered = -1;
    QTimer::singleShot(0, &message, [&] { shown = graph.state.currentTime; });
    QTimer::singleShot(300, &message, [&] {
        answered = graph.state.currentTime;
        message.accept();
    });
    message.exec();
    EXPECT_EQ(answered, shown) << "twelve ticks were due while the message waited";
    ASSERT_TRUE(bar.animating()) << "held, not stopped";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (graph.state.currentTime == answered && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(graph.state.currentTime, answered);
}

// Steps whose work outlasts the animation's interval: each next step comes an
// interval after the last one's work has ended, so that the input waiting
// meanwhile is taken in first and a heavy project plays slower.
TEST_F(ScaleBarTest, TheNextStepComesAnIntervalAfterTheLastStepsWork)
{
    using Clock = std::chrono::steady_clock;
    std::vector<std::pair<Clock::time_point, Clock::time_point>> steps;
    graph.applied = [&steps] {
        const Clock::time_point begun = Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        steps.emplace_back(begun, Clock::now());
    };
    bar.StartStopAnimation();
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (steps.size() < 4 && Clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    bar.StopAnimation();
    ASSERT_EQ(steps.size(), 4u);
    // Qt's coarse timers may come up to 5 % early.
    const auto interval = std::chrono::milliseconds(bar.m_animation.interval) * 95 / 100;
    for (size_t i = 1; i < steps.size(); ++i)
        EXPECT_GE(steps[i].first - steps[i - 1].second, interval) << "step " << i;
}

// The speed slider sets the animation time and what the animation options
// make depend on it, over the slider range 0 .. 100.
TEST_F(ScaleBarTest, TheSpeedSliderPacesTheAnimationByItsOptions)
{
    const struct {
        const char* options;
        bool constantInterval, constantIncrement;
        int32_t time, interval;
        double increment;
    } cases[] = {
        {"constant interval", true, false, 30000, 25, 100.0 / (30000 / 25)},
        {"constant increment", false, true, 30000, 300, 1},
        {"both: the slider only shows the time", true, true, 10000, 25, 1},
    };
    for (const auto& c : cases) {
        bar.SetAnimation({});
        bar.m_animation.constantInterval = c.constantInterval;
        bar.m_animation.constantIncrement = c.constantIncrement;
        bar.speedSlider().setValue(0); // the slowest
        EXPECT_EQ(bar.m_animation.animationTime, c.time) << c.options;
        EXPECT_EQ(bar.m_animation.interval, c.interval) << c.options;
        EXPECT_DOUBLE_EQ(bar.m_animation.timeIncrement, c.increment) << c.options;
        EXPECT_EQ(bar.speedSlider().value(), SpeedPosition(bar.m_animation)) << c.options;
    }
}

// The speed was set over another graph's range: a start paces the animation
// by the range of the graph it plays.
TEST_F(ScaleBarTest, TheAnimationStartsPacedForTheActiveGraphsRange)
{
    bar.SetAnimation({});
    bar.m_animation.constantInterval = false;
    bar.m_animation.constantIncrement = true;
    bar.speedSlider().setValue(0); // 30 s over the range 0 .. 100: a tick of 1 every 300 ms
    ASSERT_EQ(bar.m_animation.interval, 300);

    graph.state.window.sliderMaximum = 1000;
    bar.StartStopAnimation();
    EXPECT_TRUE(bar.animating());
    EXPECT_EQ(bar.m_animation.interval, 30) << "30 s over the range 0 .. 1000";
    EXPECT_EQ(bar.m_animation.animationTime, 30000);
    bar.StopAnimation();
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

namespace {

// Runs `answer` on the modal dialog of type Dialog that `open` shows.
template <typename Dialog>
bool AnswerDialog(const std::function<void()>& open, const std::function<void(Dialog&)>& answer)
{
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        answer(*dialog);
    });
    open();
    return shown;
}

void Enter(QLineEdit& edit, const char* text)
{
    edit.setText(QString::fromLatin1(text));
    emit edit.textEdited(edit.text());
    emit edit.editingFinished();
}

} // namespace

TEST_F(ScaleBarTest, TheSliderLimitsButtonSetsTheRangeAndTheTimeEdit)
{
    bar.m_animation.constantInterval = true;
    bar.m_animation.constantIncrement = true;
    bar.m_animation.interval = 25;
    bar.m_animation.timeIncrement = 0.1;
    ASSERT_TRUE(AnswerDialog<CSliderRangeDialog>([this] { bar.sliderLimitsButton().click(); },
                                                 [](CSliderRangeDialog& dialog) {
                                                     dialog.optimalButton().click();
                                                     Enter(dialog.edit(SliderRangeDialogLogic::MultiplierEdit), "1");
                                                     dialog.timeEditBox().setChecked(false);
                                                     dialog.okButton().click();
                                                 }));
    EXPECT_EQ(graph.state.window.sliderMaximum, 40);
    EXPECT_EQ(graph.state.timeMultiplier, 1);
    EXPECT_FALSE(bar.currentEdit().isVisibleTo(&bar));
    EXPECT_EQ(bar.maximumEdit().text(), QStringLiteral("10.0000"));
    // Both animation options on: the replay of 40 units takes 40 / 0.1 ticks of 25 ms.
    EXPECT_EQ(bar.m_animation.animationTime, 10000);
}

TEST_F(ScaleBarTest, TheAnimationButtonSetsTheAnimation)
{
    ASSERT_TRUE(AnswerDialog<CSliderSpeedDialog>([this] { bar.animationOptionsButton().click(); },
                                                 [](CSliderSpeedDialog& dialog) {
                                                     Enter(dialog.edit(AnimationDialogLogic::TimeEdit), "2");
                                                     Enter(dialog.edit(AnimationDialogLogic::IntervalEdit), "50");
                                                     dialog.okButton().click();
                                                 }));
    EXPECT_EQ(bar.m_animation.animationTime, 2000);
    EXPECT_EQ(bar.m_animation.interval, 50);
    EXPECT_EQ(bar.speedSlider().value(), SpeedPosition(bar.m_animation));
}

// Going into a time edit, pressing on the time slider, a sync box, the run
// button and the slider dialogs first end the graph's point display and
// shape editing; the speed slider leaves them.
TEST_F(ScaleBarTest, TheBarEndsTheGraphsEditingBeforeItActs)
{
    const auto focus = [](QLineEdit& edit) {
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(&edit, &in);
    };
    const std::pair<const char*, std::function<void()>> actions[] = {
        {"tMin", [&] { focus(bar.firstEdit()); }},
        {"tMax", [&] { focus(bar.maximumEdit()); }},
        {"tCur", [&] { focus(bar.currentEdit()); }},
        {"time slider", [this] { QTest::mousePress(&bar.timeSlider(), Qt::LeftButton); }},
        {"t-sync", [this] { bar.timeSyncBox().click(); }},
        {"t-sync all", [this] { bar.timeSyncAllBox().click(); }},
        {"run button",
         [this] {
             bar.runButton().click();
             bar.StopAnimation();
         }},
        {"slider limits",
         [this] {
             AnswerDialog<CSliderRangeDialog>([this] { bar.sliderLimitsButton().click(); },
                                              [](CSliderRangeDialog& dialog) { dialog.reject(); });
         }},
        {"animation options",
         [this] {
             AnswerDialog<CSliderSpeedDialog>([this] { bar.animationOptionsButton().click(); },
                                              [](CSliderSpeedDialog& dialog) { dialog.reject(); });
         }},
    };
    for (const auto& [name, act] : actions) {
        const int before = graph.endings;
        act();
        EXPECT_EQ(graph.endings, before + 1) << name;
    }
    const int before = graph.endings;
    QTest::mousePress(&bar.speedSlider(), Qt::LeftButton);
    EXPECT_EQ(graph.endings, before);
}

TEST(ScaleBarFields, TheWidestTimeTextFitsInAnyFontSize)
{
    testApplication();
    for (int points : {9, 16, 28}) {
        QWidget parent;
        QFont font = parent.font();
        font.setPointSize(points);
        parent.setFont(font);
        CScaleBar bar({}, &parent);
        for (QLineEdit* edit : {&bar.firstEdit(), &bar.maximumEdit(), &bar.currentEdit()}) {
            const int text = edit->fontMetrics().horizontalAdvance(QStringLiteral("-0.000000000"));
            EXPECT_LT(text, edit->width() - 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth)) << points;
        }
    }
}
