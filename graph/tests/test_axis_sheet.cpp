// The rules of "Margins and axis options": the field and page checks of the
// margins and axis pages, the formats the format edit stands for, the
// refusal of a page change, and Apply with what it hands on.
#include "core/AppSettings.h"
#include "core/SettingsRecords.h"
#include "frame/testing/FakeNumberEdit.h"
#include "graph/AxisSheetLogic.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

using namespace graph;

namespace {

using FakeEdit = frame::FakeNumberEdit;

// Stands in for the margins page. The logic reaches an edit through field() and the tests reach
// the same object through operator[], so text set by a test is what the logic reads, and text
// written by the logic is what a test sees. The enum's value is the array index, so it must stay
// between 0 and kMarginEditCount - 1.
class FakeMargins : public MarginsPageView {
public:
    FakeEdit edits[kMarginEditCount];
    frame::NumberEditField& field(MarginEdit edit) override { return edits[static_cast<int>(edit)]; }
    void* owner() override { return nullptr; }
    FakeEdit& operator[](MarginEdit edit) { return edits[static_cast<int>(edit)]; }
};

// Shares its edits between logic and test as FakeMargins does, and keeps the last set of log10
// controls it was told to show, so a test can compare them without a window.
class FakeAxisPage : public AxisPageView {
public:
    FakeEdit edits[kAxisEditCount];
    frame::NumberEditField& field(AxisEdit edit) override { return edits[static_cast<int>(edit)]; }
    void* owner() override { return nullptr; }
    void ShowLogRule(const LogRuleControls& controls) override { logRule = controls; }
    FakeEdit& operator[](AxisEdit edit) { return edits[static_cast<int>(edit)]; }
    LogRuleControls logRule;
};

const AXISOPTIONS kBuiltInX = BuiltInAxisSettings(AxisGraphKind::TimeFunctions);
const AXISOPTIONS kBuiltInY = BuiltInAxisSettings(AxisGraphKind::CoordinateFunctions);

// X runs from 0 to 10 and Y from -1 to 1. Both multipliers are set to 1 so that a typed number
// equals the stored one; expected values in several tests follow from these numbers.
AxisSheetGraph SomeGraph()
{
    AxisSheetGraph graph;
    graph.x = kBuiltInX;
    graph.y = kBuiltInY;
    graph.x.multiplier = 1;
    graph.y.multiplier = 1;
    graph.xMin = 0;
    graph.xMax = 10;
    graph.yMin = -1;
    graph.yMax = 1;
    return graph;
}

// A sheet over fake pages, with its edits filled as the pages show them.
struct Sheet {
    explicit Sheet(const AxisSheetGraph& graph = SomeGraph(), int graphCount = 2)
        : logic(graph, graphCount, "%g", margins, x, y)
    {
        logic.margins().ShowMargins();
        logic.xPage().ShowLimits();
        logic.xPage().ShowFormat();
        logic.yPage().ShowLimits();
        logic.yPage().ShowFormat();
    }
    // Goes through what a user does: the text changes, the logic is told, then the focus leaves
    // the edit. The result is that of OnEditLeft, false when the field refuses the text as a
    // failure.
    bool Type(MarginEdit edit, const std::string& text)
    {
        margins[edit].text = text;
        logic.margins().OnEditChanged(edit);
        return logic.margins().OnEditLeft(edit);
    }
    // The page and the view must belong together; with the X logic and the Y view the text would
    // land in an edit that this logic does not read.
    bool Type(AxisPageLogic& page, FakeAxisPage& view, AxisEdit edit, const std::string& text)
    {
        view[edit].text = text;
        page.OnEditChanged(edit);
        return page.OnEditLeft(edit);
    }
    // The order of the members matters: logic is given the views in the initializer list, so they
    // must be constructed before it and destroyed after it.
    ScriptedMessageBoxes boxes;
    FakeMargins margins;
    FakeAxisPage x;
    FakeAxisPage y;
    AxisSheetLogic logic;
};

// Stores the records it is given and counts how it was asked to redraw, so a test can tell a
// change of margins from a change of looks.
class FakeGraph : public AxisRecordsTarget {
public:
    AXISOPTIONS x = kBuiltInX;
    AXISOPTIONS y = kBuiltInY;
    int fullRedraws = 0;
    int repaints = 0;
    AXISOPTIONS xAxis() const override { return x; }
    AXISOPTIONS yAxis() const override { return y; }
    void SetAxes(const AXISOPTIONS& newX, const AXISOPTIONS& newY, bool marginsChanged) override
    {
        x = newX;
        y = newY;
        ++(marginsChanged ? fullRedraws : repaints);
    }
};

} // namespace

// Both ends, 0 and 100, are allowed, and a comma is taken as the decimal point. A refused text
// gives one message and leaves the stored margin as it was.
TEST(MarginsPage, FieldChecksKeepEachMarginBetween0And100Percent)
{
    struct Case {
        MarginEdit edit;
        const char* typed;
        const char* message; // null: taken
    } cases[] = {
        {MarginEdit::Left, "100", nullptr},
        {MarginEdit::Bottom, "0", nullptr},
        {MarginEdit::Top, "12,5", nullptr},
        {MarginEdit::Right, "100.5", "Right margin can not be greater than 100 %."},
        {MarginEdit::Top, "-1", "Top margin can not be less than 0 %."},
        {MarginEdit::Bottom, "x", "Bottom margin: Incorrect number format."},
    };
    for (const Case& c : cases) {
        // Each row gets a new sheet, since a refusal stays recorded in validationFailed() and
        // would spoil the next row.
        Sheet sheet;
        const double before = sheet.logic.margins().margin(c.edit);
        EXPECT_EQ(sheet.Type(c.edit, c.typed), c.message == nullptr) << c.typed;
        EXPECT_EQ(sheet.logic.validationFailed(), c.message != nullptr) << c.typed;
        if (c.message) {
            ASSERT_EQ(sheet.boxes.shown.size(), 1u);
            EXPECT_EQ(sheet.boxes.shown[0].text, c.message);
            EXPECT_EQ(sheet.logic.margins().margin(c.edit), before);
        }
    }
}

TEST(MarginsPage, PageCheckLeavesRoomForThePlotAndRefusesTheNextPageChangeOnceAfterApply)
{
    struct Case {
        const char* left;
        const char* right;
        const char* top;
        const char* bottom;
        const char* message;
    } cases[] = {
        {"60", "40", "10", "15", "Left margin must be less than the difference 100 % - right margin."},
        {"20", "8", "50", "50", "Top margin must be less than the difference 100 % - bottom margin."},
        {"59", "40", "49", "50", nullptr},
    };
    for (const Case& c : cases) {
        Sheet sheet;
        // Each number passes its own field check, which allows 0 to 100; that 60 + 40 leaves
        // nothing for the plot comes out only in the page check run by Apply.
        ASSERT_TRUE(sheet.Type(MarginEdit::Left, c.left));
        ASSERT_TRUE(sheet.Type(MarginEdit::Right, c.right));
        ASSERT_TRUE(sheet.Type(MarginEdit::Top, c.top));
        ASSERT_TRUE(sheet.Type(MarginEdit::Bottom, c.bottom));
        const auto applied = sheet.logic.Apply(AxisSheetPage::Margins, kBuiltInX, kBuiltInY);
        EXPECT_EQ(applied.has_value(), c.message == nullptr) << c.left << " " << c.top;
        if (!c.message) {
            // Percentages are typed and fractions stored: left 59 goes to x.margin1 and bottom 50
            // to y.margin2.
            EXPECT_DOUBLE_EQ(applied->x.margin1, 0.59);
            EXPECT_DOUBLE_EQ(applied->y.margin2, 0.5);
            continue;
        }
        ASSERT_EQ(sheet.boxes.shown.size(), 1u);
        EXPECT_EQ(sheet.boxes.shown[0].text, c.message);
        // The user stays on the page once; leaving again checks it again.
        EXPECT_FALSE(sheet.logic.LeavePage(AxisSheetPage::Margins));
        // Apply already showed the message, so the first refusal adds none. It also uses up the
        // recorded failure, so the next LeavePage runs the check anew and shows a second box.
        EXPECT_EQ(sheet.boxes.shown.size(), 1u);
        EXPECT_FALSE(sheet.logic.LeavePage(AxisSheetPage::Margins));
        EXPECT_EQ(sheet.boxes.shown.size(), 2u);
    }
}

TEST(AxisPage, NumberFieldsAreReadThroughTheMultiplier)
{
    Sheet sheet;
    AxisPageLogic& x = sheet.logic.xPage();
    // The edits show the stored value times the multiplier: 10 * 1000 = 10000. Read back, 2000 /
    // 1000 is stored as 2, and a later change of the multiplier leaves that 2 alone.
    ASSERT_TRUE(sheet.Type(x, sheet.x, AxisEdit::Multiplier, "1000"));
    EXPECT_EQ(sheet.x[AxisEdit::Maximum].text, "10000");
    ASSERT_TRUE(sheet.Type(x, sheet.x, AxisEdit::Maximum, "2000"));
    EXPECT_EQ(x.maximum(), 2);
    ASSERT_TRUE(sheet.Type(x, sheet.x, AxisEdit::Multiplier, "0,5"));
    EXPECT_EQ(x.multiplier(), 0.5);
    EXPECT_TRUE(sheet.boxes.shown.empty());

    struct Case {
        AxisEdit edit;
        const char* typed;
        const char* message;
    } refusals[] = {
        {AxisEdit::Multiplier, "0", "Multiplier can not be less than 1e-150."},
        {AxisEdit::Multiplier, "-2", "Multiplier can not be less than 1e-150."},
        {AxisEdit::Minimum, "-2e150", "Minimum value can not be less than -1e150."},
        {AxisEdit::Maximum, "1e151", "Maximum value can not be greater than 1e150."},
        {AxisEdit::Multiplier, "1e150", "Axis multiplier is too large: axis limits must be between -1e150 and 1e150."},
    };
    for (const Case& c : refusals) {
        // The rows share one sheet, so the messages and the failure of the row before are cleared
        // first. The stored maximum 2 and multiplier 0.5 must survive each row; the last one is
        // refused because 2 * 1e150 is over the limit.
        sheet.boxes.shown.clear();
        sheet.logic.ClearFailure();
        EXPECT_FALSE(sheet.Type(x, sheet.x, c.edit, c.typed)) << c.typed;
        EXPECT_TRUE(sheet.logic.validationFailed());
        ASSERT_EQ(sheet.boxes.shown.size(), 1u) << c.typed;
        EXPECT_EQ(sheet.boxes.shown[0].text, c.message);
        EXPECT_EQ(x.multiplier(), 0.5) << "the previous multiplier stays";
        EXPECT_EQ(x.maximum(), 2);
    }
}

// A multiplier of 10.5 takes 1e149 to 1.05e150, just over the limit, while the X limits would
// reach only 105. So a refusal can come only from the time values, and the last row shows that
// they are ignored when the first member of TimeAxisValues is false.
TEST(AxisPage, TimeGraphMultiplierMustKeepSliderLimitsAndCurrentTimeInRange)
{
    struct Case {
        TimeAxisValues time;
        const char* message;
    } cases[] = {
        {{true, 0, 1e149, 1},
         "Time multiplier is too large: time slider limits must be between -1e150 and 1e150. "
         "The values of those limits corresponding to the entered multiplier are 0 and 1.05e+150."},
        {{true, 0, 1, -1e149},
         "Time multiplier is too large: the current time must be between -1e150 and 1e150. "
         "The value of the current time corresponding to the entered multiplier is -1.05e+150."},
        {{false, 0, 1e149, -1e149}, nullptr},
    };
    for (const Case& c : cases) {
        AxisSheetGraph graph = SomeGraph();
        graph.time = c.time;
        Sheet sheet(graph);
        EXPECT_EQ(sheet.Type(sheet.logic.xPage(), sheet.x, AxisEdit::Multiplier, "10.5"), c.message == nullptr);
        if (c.message) {
            ASSERT_EQ(sheet.boxes.shown.size(), 1u);
            EXPECT_EQ(sheet.boxes.shown[0].text, c.message);
            EXPECT_EQ(sheet.x[AxisEdit::Multiplier].text, "1");
        }
    }
}

// The field takes a minimum of 1 though the maximum is 1 too, since it does not compare the two;
// LeavePage and Apply are where such a pair is refused.
TEST(AxisPage, MinimumEqualToMaximumPassesItsFieldAndFailsThePageCheck)
{
    Sheet sheet;
    AxisPageLogic& y = sheet.logic.yPage();
    ASSERT_TRUE(sheet.Type(y, sheet.y, AxisEdit::Minimum, "1"));
    EXPECT_TRUE(sheet.boxes.shown.empty());
    EXPECT_FALSE(sheet.logic.LeavePage(AxisSheetPage::YAxis));
    ASSERT_EQ(sheet.boxes.shown.size(), 1u);
    EXPECT_EQ(sheet.boxes.shown[0].text, "Minimum value must be less than maximum value.");
    EXPECT_FALSE(sheet.logic.Apply(AxisSheetPage::YAxis, kBuiltInX, kBuiltInY).has_value());
}

// Two lengths count. The whole text may have 99 characters, 95 + 4, but not 100; the conversion
// may have 31 digits between the percent sign and the g, but not 32.
TEST(AxisPage, TickFormatsAreTakenOnlyWhenValidAndShortEnough)
{
    const std::string longValid = std::string(96, 'a') + "%.6g";
    struct Case {
        std::string typed;
        bool taken;
    } cases[] = {
        {"%7.3f %%", true},
        {"t = %-.6g s", true},
        {"%10.2E", true},
        {std::string(95, 'a') + "%.6g", true}, // 99 characters
        {longValid, false},                    // 100 characters
        {"%" + std::string(31, '1') + "g", true},
        {"%" + std::string(32, '1') + "g", false},
        {"%d", false},
        {"%.6F", false},
        {"%lg", false},
    };
    for (const Case& c : cases) {
        Sheet sheet;
        AxisPageLogic& x = sheet.logic.xPage();
        // An invalid format is put back and is no failure.
        EXPECT_TRUE(sheet.Type(x, sheet.x, AxisEdit::Format, c.typed));
        EXPECT_FALSE(sheet.logic.validationFailed());
        const std::string stored(FixedTextView(x.record().labelFormat));
        EXPECT_EQ(stored, c.taken ? c.typed : "%.7g") << c.typed;
        EXPECT_EQ(sheet.x[AxisEdit::Format].text, stored);
        ASSERT_EQ(sheet.boxes.shown.size(), c.taken ? 0u : 1u) << c.typed;
        if (!c.taken) {
            EXPECT_EQ(sheet.boxes.shown[0].text.rfind("Incorrect specification of tick label format.", 0), 0u);
        }
    }
}

// One edit stands for three fields of the Y record: labelFormat while log10 is off,
// logExponentFormat while it is on with the ten prefix, and logLabelFormat while it is on without.
// A switch has to store the typed text before it fills the edit from another field, or the text
// would be lost.
TEST(AxisPage, TheYFormatEditFollowsLog10AndTheTenPrefix)
{
    Sheet sheet;
    AxisPageLogic& y = sheet.logic.yPage();
    EXPECT_EQ(sheet.y[AxisEdit::Format].text, "%.6g");
    ASSERT_TRUE(sheet.Type(y, sheet.y, AxisEdit::Format, "%.4g"));
    y.SetLog10(true);
    EXPECT_EQ(sheet.y[AxisEdit::Format].text, "%.10g");
    y.SetTenPrefix(false);
    EXPECT_EQ(sheet.y[AxisEdit::Format].text, "10 ^ %.10g");
    sheet.y[AxisEdit::Format].text = "10^%.3g";
    // Only the change is reported here, not the leaving of the edit, so SetLog10 meets a text that
    // is not stored yet.
    y.OnEditChanged(AxisEdit::Format);
    y.SetLog10(false); // the typed text goes into the log format it stood for
    EXPECT_EQ(sheet.y[AxisEdit::Format].text, "%.4g");
    EXPECT_EQ(std::string(FixedTextView(y.record().logLabelFormat)), "10^%.3g");
    EXPECT_EQ(y.record().noTenPrefix, 1);
}

TEST(AxisPage, SwitchingLog10ShowsTheTenBoxOrTheExponentButtonsAsTheRecordHasThem)
{
    struct Case {
        int32_t noTenPrefix;
        int32_t exponentWithE; // set while log10 is on and the buttons are hidden
        bool tenBoxChecked;
    } cases[] = {{0, 1, true}, {1, 1, false}, {0, 0, true}, {1, 0, false}};
    for (const Case& c : cases) {
        Sheet sheet;
        AxisPageLogic& y = sheet.logic.yPage();
        y.Set(&AXISOPTIONS::noTenPrefix, c.noTenPrefix);
        y.SetLog10(true);
        EXPECT_FALSE(sheet.y.logRule.exponentShown);
        EXPECT_TRUE(sheet.y.logRule.tenBoxShown);
        EXPECT_EQ(sheet.y.logRule.tenBoxChecked, c.tenBoxChecked);
        // Changing the record while the buttons are hidden shows that switching back reads the
        // record and not an earlier state of the controls.
        y.Set(&AXISOPTIONS::exponentWithE, c.exponentWithE);
        y.SetLog10(false);
        // In order: exponent buttons shown, exponent with E, ten box shown, ten box checked. The
        // hidden ten box keeps its check mark.
        const LogRuleControls off{true, c.exponentWithE != 0, false, c.tenBoxChecked};
        EXPECT_EQ(sheet.y.logRule, off) << c.noTenPrefix << " " << c.exponentWithE;
    }
    Sheet sheet;
    sheet.logic.xPage().SetLog10(true);
    EXPECT_TRUE(sheet.logic.xPage().logRule().exponentShown) << "the X page has no log10";
}

TEST(AxisSheet, ApplyBoxesStartAndFollowClicks)
{
    // With a single graph the box starts checked and disabled; with more it starts unchecked and
    // can be clicked.
    EXPECT_TRUE(InitialAxisApplyFlags(1).allGraphs);
    EXPECT_FALSE(AllGraphsBoxEnabled(1));
    EXPECT_FALSE(InitialAxisApplyFlags(3).allGraphs);
    EXPECT_TRUE(AllGraphsBoxEnabled(3));
    AxisApplyFlags flags;
    ClickAxisApplyBox(flags, AxisApplyBox::NewProjects, true);
    EXPECT_TRUE(flags.newGraphs);
    ClickAxisApplyBox(flags, AxisApplyBox::NewProjects, false);
    EXPECT_TRUE(flags.newGraphs) << "unchecking new projects leaves new graphs";
    EXPECT_FALSE(flags.newProjects);
}

TEST(AxisSheet, ApplyBuildsBothRecordsWithTheSharedYFieldsInTheXRecord)
{
    // These two values have no control on the pages, so they must come out of Apply unchanged, or
    // using the sheet would lose data.
    AxisSheetGraph graph = SomeGraph();
    graph.x.minTickStep = 0.25;
    graph.x.reservedInts[2] = 9;
    Sheet sheet(graph);
    AxisPageLogic& y = sheet.logic.yPage();
    // This and the log settings are set on the Y page but read from the X record below, so Apply
    // has to carry them over.
    y.Set(&AXISOPTIONS::rescaleOnTimeOrXChange, 0);
    y.SetLog10(true);
    y.SetTenPrefix(false);
    sheet.logic.xPage().Set(&AXISOPTIONS::gridColor, 3);
    ASSERT_TRUE(sheet.Type(sheet.logic.xPage(), sheet.x, AxisEdit::Multiplier, "2"));
    ASSERT_TRUE(sheet.Type(y, sheet.y, AxisEdit::Maximum, "4"));
    const auto axes = sheet.logic.Apply(AxisSheetPage::YAxis, graph.x, graph.y);
    ASSERT_TRUE(axes.has_value());
    EXPECT_EQ(axes->x.gridColor, 3);
    EXPECT_EQ(axes->x.multiplier, 2);
    EXPECT_EQ(axes->x.minTickStep, 0.25) << "no control edits it";
    EXPECT_EQ(axes->x.reservedInts[2], 9);
    EXPECT_EQ(axes->x.rescaleOnTimeOrXChange, 0);
    EXPECT_EQ(axes->x.noTenPrefix, 1);
    EXPECT_EQ(axes->x.logLabelFormat, axes->y.logLabelFormat);
    EXPECT_EQ(axes->x.logExponentFormat, axes->y.logExponentFormat);
    EXPECT_EQ(axes->x.margin1, graph.x.margin1);
    EXPECT_EQ(axes->yMax, 4);
    // Limits are handed back without the multiplier, so 10 stays 10 although the edit shows 20.
    EXPECT_EQ(axes->xMax, 10);
    EXPECT_TRUE(axes->logAbsY);
    EXPECT_FALSE(sheet.logic.modified());
}

TEST(AxisSheet, ResetLoadsTheBuiltInRecordsIntoEveryPage)
{
    AxisSheetGraph graph = SomeGraph();
    graph.x.margin1 = 0.3;
    graph.y.gridColor = 5;
    Sheet sheet(graph);
    sheet.logic.LoadPages(kBuiltInX, kBuiltInY, AxisSheetPage::XAxis);
    EXPECT_TRUE(sheet.logic.modified());
    // The margins page is marked for reloading here; its edits get the new numbers when
    // ShowMargins runs.
    EXPECT_TRUE(sheet.logic.margins().reloadPending());
    sheet.logic.margins().ShowMargins();
    const char* shown[] = {"20", "8", "10", "15"};
    for (int i = 0; i < kMarginEditCount; ++i)
        EXPECT_EQ(sheet.margins.edits[i].text, shown[i]);
    EXPECT_EQ(sheet.logic.yPage().record().gridColor, kBuiltInY.gridColor);
}

TEST(AxisSheet, ApplyHandsTheRecordsOnAsTheBoxesSay)
{
    struct Case {
        AxisApplyFlags flags;
        bool otherGraph;
        bool project;
        bool programDefault;
    } cases[] = {
        {{false, false, false}, false, false, false},
        {{true, false, false}, true, false, false},
        {{false, true, false}, false, true, false},
        {{false, true, true}, false, true, true},
    };
    for (const Case& c : cases) {
        AppSettings settings;
        DefaultSettings project = settings.Settings(SettingCopy::Project);
        // The three targets hold the multipliers 7, 3 and 1, all different from the applied 100,
        // so one copied along with the record would show in any of them.
        project.axis[0].multiplier = 7;
        settings.SetSettings(SettingCopy::Project, project);
        FakeGraph other;
        other.x.multiplier = 3;
        // A top margin unlike the applied one counts as changed margins, which asks for a full
        // redraw.
        other.y.margin1 = 0.3;
        AppliedAxes axes{kBuiltInX, kBuiltInY};
        axes.x.gridColor = 4;
        axes.x.multiplier = 100;
        axes.y.labelColor = 2;
        HandOnAxes(c.flags, axes, {&other}, settings);

        EXPECT_EQ(other.x.gridColor == 4, c.otherGraph);
        EXPECT_EQ(other.x.multiplier, 3) << "each graph keeps its multiplier";
        EXPECT_EQ(other.fullRedraws, c.otherGraph ? 1 : 0) << "its top margin changed";
        const DefaultSettings projectAfter = settings.Settings(SettingCopy::Project);
        EXPECT_EQ(projectAfter.axis[0].gridColor == 4, c.project);
        EXPECT_EQ(projectAfter.axis[1].labelColor == 2, c.project);
        EXPECT_EQ(projectAfter.axis[0].multiplier, 7);
        const DefaultSettings defaults = settings.Settings(SettingCopy::ProgramDefault);
        EXPECT_EQ(defaults.axis[0].gridColor == 4, c.programDefault);
        EXPECT_EQ(defaults.axis[0].multiplier, 1);
        // The program defaults are marked for writing only when the new projects box was set;
        // settings for new graphs alone stay in the project.
        EXPECT_EQ(settings.writeDefaultsOnExit(), c.programDefault);
    }
}

TEST(AxisSheet, OtherGraphsWithTheSameMarginsAreOnlyRepainted)
{
    AppSettings settings;
    FakeGraph other;
    AppliedAxes axes{kBuiltInX, kBuiltInY};
    axes.x.axisColor = 1;
    HandOnAxes({true, false, false}, axes, {&other}, settings);
    EXPECT_EQ(other.repaints, 1);
    EXPECT_EQ(other.fullRedraws, 0);
    EXPECT_EQ(other.x.axisColor, 1);
}

TEST(AxisSheet, ApplyTellsWhatTheGraphMustDoBeyondTakingTheValues)
{
    AxisSheetValues before = SomeGraph(); // x 0..10, y -1..1, log off
    // Turned off so that switching log10 on has to ask for a new measurement; the row that sets it
    // to 1 shows a rescale taking its place.
    before.y.rescaleOnCurveChange = 0;
    const auto with = [&](auto change) {
        AxisSheetValues v = before;
        change(v);
        return v;
    };
    const auto logOn = [](AxisSheetValues& v) { v.logAbsY = true; };
    struct Case {
        const char* what;
        AxisSheetValues after;
        bool ownGrid;
        bool xChanged, limitsChanged, rescaleY, reevaluate, remeasure, refill;
    } cases[] = {
        {"nothing", before, true, false, false, false, false, false, false},
        {"beyond 14 digits", with([](AxisSheetValues& v) { v.xMax = 10 + 1e-14; }), true, false, false, false, false,
         false, false},
        {"new X, own grid", with([](AxisSheetValues& v) { v.xMin = 2; }), true, true, true, false, true, false, true},
        {"new X, no own grid", with([](AxisSheetValues& v) { v.xMax = 5; }), false, true, true, false, false, false,
         false},
        {"new Y", with([](AxisSheetValues& v) { v.yMax = 3; }), true, false, true, false, false, false, false},
        {"new multiplier", with([](AxisSheetValues& v) { v.y.multiplier = 1000; }), false, false, false, false, false,
         false, true},
        {"log on over 0", with(logOn), false, false, false, false, false, true, false},
        {"log on over 0, rescaling after a change of curves", with([&](AxisSheetValues& v) {
             logOn(v);
             v.y.rescaleOnCurveChange = 1;
         }),
         false, false, false, true, false, false, false},
        {"log on, touching 0 from below", with([&](AxisSheetValues& v) {
             logOn(v);
             // A limit of exactly 0 has no logarithm either, so -1 to 0 needs measured magnitudes
             // just as -1 to 1 does.
             v.yMax = 0;
         }),
         false, false, true, false, false, true, false},
        {"log on above 0", with([&](AxisSheetValues& v) {
             logOn(v);
             // The range 0.5 to 1 stays clear of zero, so the limits alone are enough and nothing
             // is measured.
             v.yMin = 0.5;
         }),
         false, false, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        // New X limits call for new values only if the graph has its own grid, and then the table
        // is refilled too; a new Y multiplier refills it without new values. A change beyond 14
        // digits, such as 10 + 1e-14, counts as none.
        const AxisApplyEffects e = EffectsOfApply(before, c.after, c.ownGrid);
        EXPECT_EQ(e.xChanged, c.xChanged) << c.what;
        EXPECT_EQ(e.limitsChanged, c.limitsChanged) << c.what;
        EXPECT_EQ(e.rescaleY, c.rescaleY) << c.what;
        EXPECT_EQ(e.reevaluateOwnGrid, c.reevaluate) << c.what;
        EXPECT_EQ(e.remeasureLogRange, c.remeasure) << c.what;
        EXPECT_EQ(e.refillTable, c.refill) << c.what;
    }
}
