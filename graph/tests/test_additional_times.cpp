// The additional times dialog's rules: list texts, the ordered individual
// times without duplicates, the equidistant sets and their N bound, and the
// abscissa choice kept per graph.
#include "frame/testing/FakeNumberEdit.h"
#include "graph/AdditionalTimesLogic.h"
#include "graph/CurveSet.h"
#include "graph/testing/TestCurves.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

using namespace graph;

namespace {

// Builds the logic over the given times and two fixed sets, so set rows 0 and 1 hold values and
// row 2 is the empty entry; the times are expected to come in ascending order.
AdditionalTimesLogic Logic(std::vector<double> times, std::vector<TimeGraphEntry> graphs = {}, int32_t active = 0)
{
    AdditionalTimes t;
    t.singleTimes = std::move(times);
    t.timeSets = {{5, 0.0, 1.0}, {3, 2.0, 4.5}};
    return AdditionalTimesLogic(t, std::move(graphs), active, "%g");
}

using FakeEdit = frame::FakeNumberEdit;

// Lets TimeSetLogic run without a window. Edits are found by the number of their TimeSetField, and
// the tests below rely on 0 being tMin, 1 tMax and 2 N.
class FakeTimeSetView : public TimeSetView {
public:
    FakeEdit edits[kTimeSetFieldCount];
    frame::NumberEditField& field(TimeSetField which) override { return edits[static_cast<int>(which)]; }
    void* owner() override { return nullptr; }
};

} // namespace

TEST(AdditionalTimes, ListTextsEndWithTheEmptyEntry)
{
    AdditionalTimesLogic logic = Logic({1, 3.5}, {{2, "Decay", {"X1 (\"grid\"): c1, F2"}}}, 2);
    EXPECT_EQ(logic.TimeTexts(), (std::vector<std::string>{"t1 = 1", "t2 = 3.5", ""}));
    EXPECT_EQ(logic.TimeSetTexts(),
              (std::vector<std::string>{"No. 1:  0 <= t <= 1, N = 5", "No. 2:  2 <= t <= 4.5, N = 3", ""}));
    EXPECT_EQ(logic.GraphTexts(), std::vector<std::string>{"3:  Decay"});
    // The result is a position in the list of time graphs, not the graph's own number, which is 2
    // here and shown as 3.
    EXPECT_EQ(logic.selectedGraph(), 0);
}

TEST(AdditionalTimes, AbscissaSetTextNamesItsMembersUpTo2000Characters)
{
    CurveSet curves;
    const int32_t k = testcurves::AddFreeCurves(curves, {0, 1}, 31);
    curves.xDataset(k).name = "grid";
    curves.freeCurve(0).name = "a";
    EXPECT_EQ(AbscissaSetText(curves, k).substr(0, 16), "X1 (\"grid\"): a, ");
    // Thirty names of 100 characters come to 3000, so the text has to be cut.
    for (int e = 1; e < 31; ++e)
        curves.freeCurve(e).name = std::string(100, static_cast<char>('b' + e % 20));
    const std::string text = AbscissaSetText(curves, k);
    EXPECT_GE(text.size(), 2000u);
    // The cut falls between whole names: the first 16 characters plus 19 names of 102 with their
    // separators give 1954, the 20th brings 2056, and 200 spare characters leave room for that and
    // the ending.
    EXPECT_LT(text.size(), 2200u);
    EXPECT_EQ(text.substr(text.size() - 5), ", ...");
}

TEST(AdditionalTimes, TimesStayAscendingAndDuplicatesAreRefused)
{
    struct Case {
        const char* what;
        // The row to change in {1, 3, 7}.
        int change; // -1: add
        double value;
        std::vector<double> after;
        // The row to select afterwards, counted in the ordered list: 1 changed into 8 moves from
        // row 0 to row 2. A refused addition selects the equal time already there, a refused
        // change stays on its own row.
        int selected;
        // True when the value equals another time. A time set to its own value is no duplicate.
        bool refused;
    } cases[] = {
        {"add 5", -1, 5, {1, 3, 5, 7}, 2, false},
        {"add 3 again", -1, 3, {1, 3, 7}, 1, true},
        {"add before all", -1, 0.5, {0.5, 1, 3, 7}, 0, false},
        {"change 1 into 8", 0, 8, {3, 7, 8}, 2, false},
        {"change 7 into 2", 2, 2, {1, 2, 3}, 1, false},
        {"change 1 into 3", 0, 3, {1, 3, 7}, 0, true},
        {"change 3 unchanged", 1, 3, {1, 3, 7}, 1, false},
    };
    for (const Case& c : cases) {
        AdditionalTimesLogic logic = Logic({1, 3, 7});
        const AdditionalTimesLogic::TimeEdit edit =
            c.change < 0 ? logic.AddTime(c.value) : logic.ChangeTime(c.change, c.value);
        EXPECT_EQ(logic.times().singleTimes, c.after) << c.what;
        EXPECT_EQ(edit.select, c.selected) << c.what;
        EXPECT_EQ(edit.refused, c.refused) << c.what;
    }
    ScriptedMessageBoxes boxes;
    // The message is a separate call; AddTime and ChangeTime tell of a duplicate through their
    // result.
    Logic({1, 3, 7}).ReportDuplicate(3, nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Time t = 3 is already in the set of additional times.");
}

TEST(AdditionalTimes, TheEmptyEntryStandsForTheEndAndIsNeverChanged)
{
    AdditionalTimesLogic logic = Logic({1, 3});
    // A new set goes in before the given row, so the former second set becomes No. 3.
    EXPECT_EQ(logic.AddTimeSet(1, {4, 10, 20}), 1);
    EXPECT_EQ(logic.TimeSetTexts()[1], "No. 2:  10 <= t <= 20, N = 4");
    EXPECT_EQ(logic.TimeSetTexts()[2], "No. 3:  2 <= t <= 4.5, N = 3");
    // Three sets fill rows 0 to 2, so the new one lands in row 3 although 4 was asked for. From
    // here on row 4 is the empty entry.
    EXPECT_EQ(logic.AddTimeSet(4, {2, 0, 1}), 3) << "the empty entry appends";
    EXPECT_EQ(logic.timeSet(4), nullptr);
    // These three calls name the empty entries, row 4 of the sets and row 2 of the times, and must
    // leave both lists as they are.
    logic.DeleteTimeSet(4);
    logic.DeleteTime(2);
    logic.ChangeTimeSet(4, {9, 9, 10});
    EXPECT_EQ(logic.times().timeSets.size(), 4u);
    EXPECT_EQ(logic.times().singleTimes.size(), 2u);
    logic.DeleteTimeSet(0);
    logic.DeleteTime(0);
    EXPECT_EQ(logic.times().timeSets.size(), 3u);
    EXPECT_EQ(logic.times().singleTimes, std::vector<double>{3});
}

TEST(AdditionalTimes, TheChangeMenuOpensOnEntriesWithAValue)
{
    // Two times and two sets: in both lists row 2 is the empty entry.
    const AdditionalTimesLogic logic = Logic({1, 3});
    using List = AdditionalTimesLogic::TimeList;
    struct Case {
        List list;
        int row;
        // The menu text, or nothing when the row has no value to change; row -1 means that no row
        // is selected.
        std::optional<std::string> item;
    };
    const Case cases[] = {
        {List::Sets, 1, "Change time values..."},
        {List::Times, 0, "Change time value..."},
        {List::Sets, 2, std::nullopt},  // the empty entry
        {List::Times, 2, std::nullopt}, // the empty entry
        {List::Times, -1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(logic.ChangeMenuItem(c.list, c.row), c.item) << c.row;
}

TEST(AdditionalTimes, AbscissaChoiceIsKeptPerGraph)
{
    // The time graphs have the numbers 0 and 4. Graph 7 is not among them, so the selection falls
    // back to the first.
    AdditionalTimesLogic logic = Logic({}, {{0, "A", {"X1", "X2"}}, {4, "B", {"X1"}}}, 7);
    EXPECT_EQ(logic.selectedGraph(), 0) << "a coordinate graph active: the first time graph";
    // The second argument is the selection of the graph being left: dataset 1 is stored for graph
    // 0 before graph 4 is shown, and comes back when graph 0 is selected again.
    logic.SelectGraph(1, {1});
    EXPECT_EQ(logic.DatasetTexts(), std::vector<std::string>{"X1"});
    EXPECT_TRUE(logic.ChosenDatasets().empty());
    logic.SelectGraph(0, {0});
    EXPECT_EQ(logic.ChosenDatasets(), std::vector<int>{1});
    logic.SaveAbscissaSelection({0, 1});
    // Saving replaces the entries of the selected graph: one for graph 4 and two new ones for
    // graph 0 make 3, where a kept old entry would make 4. The new ones go to the end, so graph 4
    // is now first.
    ASSERT_EQ(logic.times().datasets.size(), 3u);
    EXPECT_EQ(logic.times().datasets[0].graph, 4);
}

TEST(TimeSet, FieldsAreCheckedAndNIsBoundedBy1e8)
{
    struct Case {
        const char* tMin;
        const char* tMax;
        const char* n;
        // Null when the input is accepted.
        const char* message;
        // The N stored after an accepted read; 2.5 is rounded to 3. It is not looked at for
        // refused input.
        int32_t count;
    } cases[] = {
        {"0", "10", "11", nullptr, 11},
        {"0", "10", "2.5", nullptr, 3},
        {"0", "10", "100000000", nullptr, 100000000},
        {"0", "10", "100000001", "N can not be greater than 1e8.", 0},
        {"0", "10", "0", "N can not be less than 2.", 0},
        {"5", "5", "4", "tMax must be greater than tMin.", 0},
        {"-2e150", "5", "4", "tMin can not be less than -1e150.", 0},
    };
    for (const Case& c : cases) {
        ScriptedMessageBoxes boxes;
        FakeTimeSetView view;
        TimeSetLogic logic(UnsetTimeSet(), "%g", view);
        logic.Fill();
        // An unset set shows an empty minimum but a count of 0.
        EXPECT_EQ(view.edits[0].text, "");
        EXPECT_EQ(view.edits[2].text, "0");
        view.edits[0].text = c.tMin;
        view.edits[1].text = c.tMax;
        view.edits[2].text = c.n;
        EXPECT_EQ(logic.Read(), c.message == nullptr) << c.n;
        if (c.message) {
            // The boxes are new in each case, so exactly one message belongs to this input:
            // reading stops at the first fault.
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].text, c.message);
        } else {
            EXPECT_EQ(logic.set().count, c.count);
        }
    }
}

TEST(TimeSet, ANewMinimumIsCheckedAgainstTheKeptMaximum)
{
    ScriptedMessageBoxes boxes;
    FakeTimeSetView view;
    TimeSetLogic logic({4, 0, 10}, "%g", view);
    logic.Fill();
    // Only the minimum is typed and reported as changed. The maximum is still the 10 given above,
    // and 12 against 10 must be refused.
    view.edits[0].text = "12";
    logic.OnFieldChanged(TimeSetField::Minimum);
    EXPECT_FALSE(logic.Read());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "tMax must be greater than tMin.");
}
