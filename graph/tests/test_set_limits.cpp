// The rules of the axis and slider limits dialog: entries shown and kept
// through their multipliers, refused entries, the multiplier checks of OK,
// the initial apply boxes and handing the multipliers on.
#include "core/AppSettings.h"
#include "core/SettingsRecords.h"
#include "frame/OptionsGraphs.h"
#include "frame/testing/FakeNumberEdit.h"
#include "graph/LimitMultipliers.h"
#include "graph/SetLimitsDialogLogic.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

using namespace graph;

namespace {

using FakeEdit = frame::FakeNumberEdit;

// Holds one fake edit per LimitsEdit value. The logic reaches the edits through field() and the
// tests through operator[], and both index the same array, so a text set by a test is what the
// model reads and a text written by the model is what the test sees.
class FakeLimitsView : public SetLimitsView {
public:
    FakeEdit edits[kLimitsEditCount];
    frame::NumberEditField& field(LimitsEdit edit) override { return edits[static_cast<int>(edit)]; }
    void* owner() override { return nullptr; }
    FakeEdit& operator[](LimitsEdit edit) { return edits[static_cast<int>(edit)]; }
};

// Types `text` into `edit` and leaves it.
bool Enter(SetLimitsDialogLogic& model, FakeLimitsView& view, LimitsEdit edit, const std::string& text)
{
    view[edit].text = text;
    // The change has to be reported before the edit is left: OnEditLeft reads an edit only when a
    // change is pending, so without this call the new text would be passed over and the result
    // would still be true.
    model.OnEditChanged(edit);
    return model.OnEditLeft(edit);
}

// Leaves the three multipliers at their defaults, which the tests rely on being 1: shown texts
// then equal the stored numbers until a multiplier is entered. X maximum, slider maximum and
// current time differ, so a mixed-up field shows.
GraphLimitValues SomeLimits()
{
    GraphLimitValues v;
    v.xMin = 0;
    v.xMax = 10;
    v.yMin = -1;
    v.yMax = 3;
    v.sliderMin = 0;
    v.sliderMax = 20;
    v.currentTime = 5;
    return v;
}

} // namespace

// With the time graph flag set, the X multiplier edit also sets the time multiplier. Going from 1
// to 2 rewrites the shown texts, 10 to "20", 20 to "40" and 5 to "10", while the stored limits
// stay undivided by it.
TEST(SetLimitsDialogLogic, TimeGraphMultiplierScalesSliderAndCurrentTimeToo)
{
    FakeLimitsView view;
    SetLimitsDialogLogic model(SomeLimits(), true, "%g", view);
    model.OnInitDialog();
    EXPECT_EQ(view[LimitsEdit::SliderMax].text, "20");
    ASSERT_TRUE(Enter(model, view, LimitsEdit::XMultiplier, "2"));
    EXPECT_EQ(view[LimitsEdit::XMax].text, "20");
    EXPECT_EQ(view[LimitsEdit::SliderMax].text, "40");
    EXPECT_EQ(view[LimitsEdit::CurrentTime].text, "10");
    EXPECT_EQ(model.values().timeMultiplier, 2);
    // What is typed now is kept divided by the new multiplier.
    ASSERT_TRUE(Enter(model, view, LimitsEdit::SliderMin, "4"));
    // The typed 4 is divided by the time multiplier 2 that came in through the X multiplier edit.
    EXPECT_EQ(model.values().sliderMin, 2);
}

TEST(SetLimitsDialogLogic, EntriesAreKeptDividedByTheirMultiplier)
{
    FakeLimitsView view;
    GraphLimitValues start = SomeLimits();
    start.xMultiplier = 1e6;
    start.yMultiplier = 1e3;
    start.timeMultiplier = 1e-3;
    SetLimitsDialogLogic model(start, false, "%g", view);
    model.OnInitDialog();
    // Shown is the stored 10 times 1e6. The expected text has a three-digit exponent, so the check
    // depends on how the C runtime prints %g.
    EXPECT_EQ(view[LimitsEdit::XMax].text, "1e+007");
    EXPECT_EQ(view[LimitsEdit::TimeMultiplier].text, "0.001");
    const struct {
        LimitsEdit edit;
        const char* text;
        // A pointer to member lets each row name the field its edit must end up in. The rows give
        // 2e6 / 1e6 = 2, 500 / 1e3 = 0.5, 0.007 / 1e-3 = 7 and 0.03 / 1e-3 = 30; the third also
        // shows that a decimal comma is read. As this is no time graph, slider and current time
        // follow the time multiplier, not the X multiplier.
        double GraphLimitValues::*member;
        double expected;
    } cases[] = {
        {LimitsEdit::XMin, "2e6", &GraphLimitValues::xMin, 2},
        {LimitsEdit::YMax, "500", &GraphLimitValues::yMax, 0.5},
        {LimitsEdit::CurrentTime, "0,007", &GraphLimitValues::currentTime, 7},
        {LimitsEdit::SliderMax, "0.03", &GraphLimitValues::sliderMax, 30},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Enter(model, view, c.edit, c.text)) << c.text;
        // Dividing by 1e-3 is not exact in binary, so the comparison allows for rounding in the
        // last places.
        EXPECT_DOUBLE_EQ(model.values().*c.member, c.expected) << c.text;
    }
    // An edit left without a change is not read again.
    view[LimitsEdit::XMin].text = "garbage";
    // The earlier entry "2e6" was accepted, which settled its change. The new text was set without
    // OnEditChanged, so leaving succeeds although "garbage" is no number.
    EXPECT_TRUE(model.OnEditLeft(LimitsEdit::XMin));
}

TEST(SetLimitsDialogLogic, RefusedEntriesKeepTheValueAndTheErrorCode)
{
    ScriptedMessageBoxes boxes;
    FakeLimitsView view;
    SetLimitsDialogLogic model(SomeLimits(), false, "%g", view);
    model.OnInitDialog();
    // Entries are divided by their multiplier, so zero could not be used; it falls under the lower
    // bound of 1e-150 and is refused with a message.
    EXPECT_FALSE(Enter(model, view, LimitsEdit::XMultiplier, "0"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("X axis multiplier can not be less than 1e-150"), std::string::npos)
        << boxes.shown[0].text;
    EXPECT_NE(model.errorCode(), frame::entry::Ok);
    EXPECT_EQ(model.values().xMultiplier, 1);
    EXPECT_FALSE(Enter(model, view, LimitsEdit::YMin, "abc"));
    // This text is a well-formed number and is refused for its size alone, unlike "abc" before it.
    // The stored 5 stays as it was.
    EXPECT_FALSE(Enter(model, view, LimitsEdit::CurrentTime, "1e151"));
    EXPECT_EQ(model.values().currentTime, 5);
    EXPECT_EQ(boxes.shown.size(), 3u);
    // The refused text stays for the user to put right.
    EXPECT_FALSE(model.OnEditLeft(LimitsEdit::CurrentTime));
    ASSERT_TRUE(Enter(model, view, LimitsEdit::CurrentTime, "7"));
    // The code is Ok again although YMin still holds its refused "abc", so it tells of the entry
    // read last and not of all edits together.
    EXPECT_EQ(model.errorCode(), frame::entry::Ok);
}

// Each row stores a value of 1e149, which is in range by itself, but its multiplier of 100 would
// show it as 1e151. CheckOK must refuse, name the values concerned and focus the multiplier to be
// corrected.
TEST(SetLimitsDialogLogic, OkRefusesMultipliersThatPushShownValuesBeyondTheRange)
{
    const struct {
        bool timeGraph;
        // The rows fill the struct by position: X minimum, maximum and multiplier, the same for Y,
        // then slider minimum and maximum, current time, time multiplier and two flags. Reordering
        // the members of GraphLimitValues would change the meaning of the rows without a compile
        // error.
        GraphLimitValues values;
        const char* message;
        LimitsEdit focused;
    } cases[] = {
        // X limits 0 .. 1e149 at an X multiplier of 100.
        {false, {0, 1e149, 100, 0, 1, 1, 0, 1, 0, 1, false, false}, "Axis multiplier", LimitsEdit::XMultiplier},
        {false, {0, 1, 1, 0, 1e149, 100, 0, 1, 0, 1, false, false}, "Axis multiplier", LimitsEdit::YMultiplier},
        {false, {0, 1, 1, 0, 1, 1, 0, 1, 1e149, 100, false, false}, "current time", LimitsEdit::TimeMultiplier},
        {false, {0, 1, 1, 0, 1, 1, 0, 1e149, 0, 100, false, false}, "time slider limits", LimitsEdit::TimeMultiplier},
        // In a time graph the X multiplier edit carries the time multiplier.
        {true, {0, 1, 100, 0, 1, 1, 0, 1, 1e149, 1, false, false}, "current time", LimitsEdit::XMultiplier},
    };
    for (const auto& c : cases) {
        ScriptedMessageBoxes boxes;
        FakeLimitsView view;
        // OnInitDialog is not called, so the edits are empty and CheckOK has to judge the values
        // handed to the constructor. Fresh boxes and a fresh view per row keep the counts below at
        // exactly one.
        SetLimitsDialogLogic model(c.values, c.timeGraph, "%g", view);
        EXPECT_FALSE(model.CheckOK()) << c.message;
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_NE(boxes.shown[0].text.find(c.message), std::string::npos) << boxes.shown[0].text;
        EXPECT_EQ(view[c.focused].focused, 1) << c.message;
    }
    FakeLimitsView view;
    SetLimitsDialogLogic model(SomeLimits(), false, "%g", view);
    EXPECT_TRUE(model.CheckOK());
}

// The two numbers are the time graphs and all graphs: 1 of 1 leaves no coordinate graph, 0 of 1 no
// time graph, and 2 of 4 two of each. A box that is checked but disabled is a choice the user
// cannot take back.
TEST(SetLimitsDialogLogic, ApplyBoxesFixTheOnlyGraphOfItsKindAndDisableMissingKinds)
{
    using B = ApplyBox;
    const auto box = [](const ApplyBoxes& boxes, B b) { return boxes[static_cast<size_t>(b)]; };
    ApplyBoxes onlyTime = InitialApplyBoxes(true, 1, 1);
    EXPECT_TRUE(box(onlyTime, B::ExistingTimeGraphs).checked);
    EXPECT_FALSE(box(onlyTime, B::ExistingTimeGraphs).enabled);
    EXPECT_FALSE(box(onlyTime, B::ExistingXGraphsTime).enabled);

    ApplyBoxes onlyCoordinate = InitialApplyBoxes(false, 0, 1);
    EXPECT_TRUE(box(onlyCoordinate, B::ExistingXGraphs).checked);
    EXPECT_FALSE(box(onlyCoordinate, B::ExistingXGraphsTime).enabled);
    EXPECT_FALSE(box(onlyCoordinate, B::ExistingTimeGraphs).enabled);

    ApplyBoxes mixed = InitialApplyBoxes(true, 2, 4);
    for (const ApplyBoxState& state : mixed) {
        EXPECT_FALSE(state.checked);
        EXPECT_TRUE(state.enabled);
    }
}

namespace {

// Remembers both multipliers and counts redraws, which is what the test below looks at; the
// remaining overrides do nothing or return a neutral answer.
class FakeGraph : public frame::OptionsGraph {
public:
    explicit FakeGraph(bool timeGraph)
        : time(timeGraph)
    {
    }
    bool time;
    double tMultiplier = 1;
    double x = 1;
    int redrawn = 0;
    bool isTimeGraph() const override { return time; }
    std::string title() const override { return {}; }
    void EndEditing() override { }
    void SetFonts(const frame::GraphFontSet&) override { }
    double timeMultiplier() const override { return tMultiplier; }
    void SetTimeMultiplier(double m) override
    {
        tMultiplier = m;
        // The X axis of a time graph shows time, so its X multiplier follows the time multiplier.
        // A coordinate graph keeps the two apart.
        if (time)
            x = m;
    }
    double xMultiplier() const override { return x; }
    void SetXMultiplier(double m) override { x = m; }
    std::string MultiplierRefusal(double, double) const override { return {}; }
    void SetSavePlotPoints(int32_t) override { }
    void SetImportHiding(int32_t) override { }
    bool showsCurveIdsInLegend() const override { return false; }
    void SetCurveIdsInLegend(bool) override { }
    bool showsFormulaIdsInTitles() const override { return false; }
    void SetFormulaIdsInTitles(bool) override { }
    void Redraw() override { ++redrawn; }
    void SyncTimeBar() override { }
    void RefillTable() override { }
};

} // namespace

TEST(SetLimitsDialogLogic, MultipliersGoToTheGraphsAndDefaultsTheBoxesChoose)
{
    FakeGraph time(true), coordinate(false);
    std::vector<frame::OptionsGraph*> others{&time, &coordinate};
    AppSettings settings;
    ApplyBoxes boxes{};
    const auto tick = [&boxes](ApplyBox b) { boxes[static_cast<size_t>(b)].checked = true; };
    tick(ApplyBox::ExistingTimeGraphs);
    tick(ApplyBox::ExistingXGraphs);
    tick(ApplyBox::NewProjectsXMultiplier);
    // Called as from a coordinate graph's dialog, with time multiplier 1e-3 and X multiplier 1e6.
    // The time graph takes the first, the coordinate graph the second.
    HandOnMultipliers(boxes, false, 1e-3, 1e6, others, settings);
    EXPECT_EQ(time.tMultiplier, 1e-3);
    EXPECT_EQ(time.redrawn, 1);
    // The coordinate graph's time multiplier needs its own box.
    EXPECT_EQ(coordinate.tMultiplier, 1);
    EXPECT_EQ(coordinate.x, 1e6);
    EXPECT_EQ(coordinate.redrawn, 1);
    EXPECT_EQ(settings.Settings(SettingCopy::ProgramDefault).axis[0].multiplier, 1e6);
    // Changing the program default must also mark the defaults for writing, or the new multiplier
    // would be lost at exit.
    EXPECT_TRUE(settings.writeDefaultsOnExit());
    EXPECT_NE(settings.Settings(SettingCopy::Project).timeMultiplier, 1e-3);

    // A time graph's dialog hands on no X multiplier; an unchanged multiplier
    // redraws nothing.
    tick(ApplyBox::ExistingXGraphsTime);
    tick(ApplyBox::NewGraphs);
    // The boxes ticked earlier are still ticked. The X multiplier 7 differs from the 1e6 already
    // set, so a wrongly handed on value would show in coordinate.x; the time graph already has
    // 1e-3 and is not redrawn a second time.
    HandOnMultipliers(boxes, true, 1e-3, 7, others, settings);
    EXPECT_EQ(time.redrawn, 1);
    EXPECT_EQ(coordinate.tMultiplier, 1e-3);
    EXPECT_EQ(coordinate.x, 1e6);
    EXPECT_EQ(settings.Settings(SettingCopy::Project).timeMultiplier, 1e-3);
}
