// The slider limits dialog and the animation options dialog without widgets.
#include "frame/SliderDialogs.h"
#include "frame/testing/FakeNumberEdit.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

using namespace frame;

namespace {

// Both dialogs address their edits by index, so one array of five serves either of them. The edits
// are public for the tests to type into and read.
class FakeView : public SliderDialogView {
public:
    FakeNumberEdit edits[5];
    NumberEditField& field(int edit) override { return edits[edit]; }
    void* owner() override { return nullptr; }
};

// Plays a user who types and then leaves the edit. The change has to be reported before the
// leaving, as the widgets would do it. The result is false when the entry was refused.
template <typename Model> bool Enter(Model& model, FakeView& view, typename Model::Edit edit, const char* text)
{
    view.edits[edit].text = text;
    model.OnEditChanged(edit);
    return model.OnEditLeft(edit);
}

// The window runs from 0 to 10 and the slider from 0 to 20, with the current time 3 inside both.
GraphTimeState TimeGraph()
{
    GraphTimeState s;
    s.currentTime = 3;
    s.window = {0, 10, 0, 20};
    return s;
}

} // namespace

TEST(SliderRangeDialogLogic, LimitsAreShownAndKeptThroughTheMultiplier)
{
    FakeView view;
    SliderRangeDialogLogic model(TimeGraph(), false, "%g", view);
    model.OnInitDialog();
    EXPECT_EQ(view.edits[SliderRangeDialogLogic::MaximumEdit].text, "20");
    ASSERT_TRUE(Enter(model, view, SliderRangeDialogLogic::MultiplierEdit, "1000"));
    // Edits show the stored limit times the multiplier: 20 * 1000 = 20000. The way back divides,
    // so the 5000 typed below is kept as 5.
    EXPECT_EQ(view.edits[SliderRangeDialogLogic::MaximumEdit].text, "20000");
    ASSERT_TRUE(Enter(model, view, SliderRangeDialogLogic::MinimumEdit, "5000"));
    EXPECT_TRUE(model.OnOK());
    EXPECT_EQ(model.values().sliderMin, 5);
    EXPECT_EQ(model.values().timeMultiplier, 1000);

    GraphTimeState coordinate = TimeGraph();
    coordinate.timeGraph = false;
    SliderRangeDialogLogic forCoordinates(coordinate, false, "%g", view);
    // A coordinate graph has its time edit shown, and the disabled box leaves the user no way to
    // switch it off.
    EXPECT_TRUE(forCoordinates.values().showTimeEdit);
    EXPECT_FALSE(forCoordinates.timeEditBoxEnabled());
}

TEST(SliderRangeDialogLogic, OkRefusesMultipliersBeyondTheRangeAndALowerLimitAboveTheUpper)
{
    // Each state holds 1e149 in one place: the current time, the window or the slider limits.
    // Times 100 that becomes 1e151, which is out of range. The multiplier itself is a valid entry,
    // so leaving the edit succeeds and the refusal comes with OK.
    const struct {
        GraphTimeState state;
        const char* multiplier;
        const char* message;
    } cases[] = {
        {{1e149, {0, 1, 0, 1}, 1, true}, "100", "the current time must be between"},
        {{0, {0, 1e149, 0, 1}, 1, true}, "100", "The values of those limits corresponding"},
        {{0, {0, 1, 0, 1e149}, 1, true}, "100", "time slider limits must be between"},
    };
    for (const auto& c : cases) {
        // A new recorder for each case, so that exactly one box is expected every time.
        ScriptedMessageBoxes boxes;
        FakeView view;
        SliderRangeDialogLogic model(c.state, false, "%g", view);
        model.OnInitDialog();
        ASSERT_TRUE(Enter(model, view, SliderRangeDialogLogic::MultiplierEdit, c.multiplier));
        EXPECT_FALSE(model.OnOK()) << c.message;
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_NE(boxes.shown[0].text.find(c.message), std::string::npos) << boxes.shown[0].text;
        // The focus goes to the multiplier, the entry that has to change, whichever limit it
        // pushed out of range.
        EXPECT_EQ(view.edits[SliderRangeDialogLogic::MultiplierEdit].focused, 1);
    }
    ScriptedMessageBoxes boxes;
    FakeView view;
    SliderRangeDialogLogic model(TimeGraph(), false, "%g", view);
    model.OnInitDialog();
    // 30 is above the upper limit of 20. The edit accepts it, because the two limits are compared
    // at OK; this lets a user move both, one after the other.
    ASSERT_TRUE(Enter(model, view, SliderRangeDialogLogic::MinimumEdit, "30"));
    EXPECT_FALSE(model.OnOK());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("slider upper limit"), std::string::npos) << boxes.shown[0].text;
}

TEST(AnimationDialogLogic, TheOptionsChooseTheDependentValue)
{
    FakeView view;
    AnimationSettings settings;
    settings.interval = 25;
    settings.timeIncrement = 0.1;
    settings.constantInterval = true;
    settings.constantIncrement = true;
    AnimationDialogLogic model(settings, 10, view);
    model.OnInitDialog();
    // Ten time units in steps of 0.1 every 25 ms.
    EXPECT_EQ(view.edits[AnimationDialogLogic::TimeEdit].text, "2.5");
    EXPECT_FALSE(model.editable(AnimationDialogLogic::TimeEdit));

    // One option always stays on.
    model.SetConstantIncrement(false);
    // The increment option is already off, so switching off the interval option as well turns the
    // increment option on again.
    model.SetConstantInterval(false);
    EXPECT_TRUE(model.constantIncrement());
    EXPECT_FALSE(model.constantInterval());
    ASSERT_TRUE(Enter(model, view, AnimationDialogLogic::TimeEdit, "5"));
    // The increment is fixed, so there are still 100 steps; 5 s divided among them gives 50 ms.
    EXPECT_EQ(view.edits[AnimationDialogLogic::IntervalEdit].text, "50");

    model.SetConstantInterval(true);
    model.SetConstantIncrement(false);
    ASSERT_TRUE(Enter(model, view, AnimationDialogLogic::IntervalEdit, "100"));
    // Now the increment depends on the other two: 5 s at 100 ms are 50 steps, and 10 / 50 = 0.2.
    EXPECT_EQ(view.edits[AnimationDialogLogic::IncrementEdit].text, "0.2");
    ASSERT_TRUE(model.OnOK());
    // The edit shows seconds, while the settings keep milliseconds.
    EXPECT_EQ(model.settings().animationTime, 5000);
    EXPECT_EQ(model.settings().interval, 100);
    EXPECT_DOUBLE_EQ(model.settings().timeIncrement, 0.2);
    EXPECT_FALSE(model.settings().constantIncrement);
}

TEST(AnimationDialogLogic, EntriesOutsideTheirBoundsAreRefused)
{
    ScriptedMessageBoxes boxes;
    FakeView view;
    AnimationDialogLogic model(AnimationSettings{}, 10, view);
    model.OnInitDialog();
    // Each refused entry shows one box on leaving its edit, without waiting for OK.
    EXPECT_FALSE(Enter(model, view, AnimationDialogLogic::IntervalEdit, "0"));
    EXPECT_FALSE(Enter(model, view, AnimationDialogLogic::IncrementEdit, "-1"));
    EXPECT_EQ(boxes.shown.size(), 2u);
    // The animation time must lie between its bounds (1 s .. 30 s).
    ASSERT_TRUE(Enter(model, view, AnimationDialogLogic::LongestEdit, "60"));
    ASSERT_TRUE(Enter(model, view, AnimationDialogLogic::TimeEdit, "45"));
    // Raising the bound to 60 first keeps 45 within bounds when it is entered. Lowering it to 40
    // afterwards is a valid entry by itself; that 45 now lies above it is found at OK.
    ASSERT_TRUE(Enter(model, view, AnimationDialogLogic::LongestEdit, "40"));
    EXPECT_FALSE(model.OnOK());
    EXPECT_NE(boxes.shown.back().text.find("maximum slider animation time"), std::string::npos)
        << boxes.shown.back().text;
}

TEST(AnimationDialogLogic, ANewSliderRangeSetsTheAnimationTimeWhenBothOptionsAreOn)
{
    AnimationSettings settings;
    settings.interval = 25;
    settings.timeIncrement = 0.1;
    FollowNewSliderRange(settings, 10);
    // With the interval option alone the time keeps its default, although the range is new.
    EXPECT_EQ(settings.animationTime, 10000) << "only with both options";
    settings.constantIncrement = true;
    FollowNewSliderRange(settings, 10);
    // 10 / 0.1 = 100 steps of 25 ms.
    EXPECT_EQ(settings.animationTime, 2500);
}
