// The "X datasets" dialog's rules: the rows of the set grid, the cell
// checks and the staging, Apply and Recalculate with their messages, the
// new X values, the linked curves and the properties dialog.
#include "graph/XDatasetDialogLogic.h"
#include "graph/XDatasetProperties.h"
#include "graph/testing/FakeModelData.h"
#include "graph/testing/TestCurves.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

using namespace xdatasets;

namespace {

// A formula taking its X values from user set `k`.
void AddFormulaOn(CurveSet& curves, int32_t k, const std::string& name)
{
    FormulaCurve formula;
    // A user set is linked by the complement of its index: set 0 is stored as -1 and set 1 as -2.
    // StoreCommonMaxPoints takes its set in the same form.
    formula.xLink = ~k;
    formula.eqData.ownPointCount = -100;
    formula.eqData.name = name;
    curves.AppendFormula(std::move(formula), true);
}

// A time graph over model times 0, 0.5, 1 with: X1 (3 values) with two
// formulas, X2 (2 values) with a free curve.
struct Fixture {
    FakeModelData data;
    GraphViewState s;
    // The rows are a copy of the state as text. After a change to the model or the graph, a test
    // calls Refill before it reads them again.
    SetTable table;

    Fixture()
    {
        data.times = {0.0, 0.5, 1.0};
        // These two nodes give the count 2 of the layer row, which appears once the graph is no
        // time graph.
        data.SetGrid(1, {0.0, 1.0});
        s.m_isTimeGraph = 1;
        XDataset set;
        set.values = {1.0, 2.0, 3.0};
        set.name = "first";
        // The set must be in place as index 0 before the formulas link to it.
        s.m_curves.AddXDataset(std::move(set));
        AddFormulaOn(s.m_curves, 0, "f");
        AddFormulaOn(s.m_curves, 0, "g");
        // The free curve brings its own X set, which becomes index 1 and gets its name on the next
        // line.
        testcurves::AddFreeCurves(s.m_curves, {5.0, 6.0}, 1);
        s.m_curves.xDataset(1).name = "second";
        Refill();
    }
    void Refill() { table.Fill(ReadSetRows(s, data, {})); }
    // The row is a grid row counted from 0 with the system rows included, so in this time graph
    // row 1 is user set 0. Messages count rows from 1 and call the same one row 2.
    EditOutcome Edit(int32_t row, int32_t column, const std::string& text, bool paste = false)
    {
        return table.EndEdit(row, column, text, paste, s.m_curves, "%-.14g");
    }
};

} // namespace

TEST(XDatasetRows, SystemSetsComeFirstAndFollowTheModel)
{
    Fixture f;
    ASSERT_EQ(f.table.rowCount(), 3);
    EXPECT_EQ(f.table.systemSetCount(), 1);
    const SetRow& t = f.table.row(0);
    EXPECT_EQ(t.id, "t");
    EXPECT_EQ(t.name, "Model time values");
    EXPECT_EQ(t.min + " " + t.max + " " + t.count, "0 1 3");
    const SetRow& x1 = f.table.row(1);
    EXPECT_EQ(x1.id + " " + x1.name + " " + x1.min + " " + x1.max + " " + x1.count, "X1 first 1 3 3");
    EXPECT_EQ(f.table.row(2).id, "X2");

    // Without the system row the user sets move up, so X1 goes from row 1 to row 0.
    f.data.modelLoaded = false;
    f.Refill();
    EXPECT_EQ(f.table.systemSetCount(), 0) << "no model, no system rows";
    EXPECT_EQ(f.table.row(0).id, "X1");

    f.data.modelLoaded = true;
    // A graph that is no time graph has a second system row for the layer's nodes, so its user
    // sets start at row 2.
    f.s.m_isTimeGraph = 0;
    f.s.m_currentTimeIndex = -1;
    f.Refill();
    ASSERT_EQ(f.table.systemSetCount(), 2);
    EXPECT_EQ(f.table.row(1).id + " " + f.table.row(1).count + " [" + f.table.row(1).min + "]", "XL1 0 []")
        << "a negative time index shows N 0 and no limits";
    EXPECT_EQ(f.table.row(1).name, "Layer No. 1 node coordinates");
    f.data.recordNames = {"", "Oxide"};
    f.Refill();
    EXPECT_EQ(f.table.row(1).name, "Layer No. 1 ('Oxide') node coordinates") << "the layer's own name";
    f.s.m_currentTimeIndex = 2;
    // This reads the one row straight from the state. The table was last filled with time index -1
    // and still holds the count 0.
    EXPECT_EQ(ReadSystemRow(f.s, f.data, {}, 1).count, "2");
}

TEST(XDatasetRows, ALayerNameIsShownAsTextAndLeftOutWhenBlankOrNotPlainText)
{
    struct Case {
        // The name is read like a printf format: a doubled percent sign becomes one, while a
        // conversion or a lone percent sign makes the label fall back to the text without a name.
        const char* recordName;
        const char* shown;
    } cases[] = {
        {"p-Si", "Layer No. 3 ('p-Si') node coordinates"},
        {"50%% Ge", "Layer No. 3 ('50% Ge') node coordinates"},
        {"", "Layer No. 3 node coordinates"},
        {" \t ", "Layer No. 3 node coordinates"},
        {"%02d", "Layer No. 3 node coordinates"}, // the model's default, a format
        {"n%s", "Layer No. 3 node coordinates"},
        {"ends in %", "Layer No. 3 node coordinates"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayerSetName(3, c.recordName), c.shown) << c.recordName;
}

TEST(XDatasetCellChecks, RefuseOrStageEachEdit)
{
    struct Case {
        int32_t row, column;
        std::string text;
        bool paste;
        bool accepted;
        // The text put into the cell can differ from the text typed: a count of 2.7 is cut to 2.
        std::string written;
        std::string message;
    };
    const std::string illegal = "assigned illegal value.";
    // The largest accepted count is 100000001, one more is refused. Row 2 holds a free curve,
    // whose X values cannot be computed anew, so its limits are locked while its name can still be
    // edited.
    const Case cases[] = {
        {0, NameCol, "time", false, false, "", ""}, // a system name: silently refused
        {0, MinCol, "1", false, false, "", ""},
        {1, NameCol, "renamed", false, true, "renamed", ""},
        {1, NameCol, "", true, false, "", ""}, // an empty paste
        {1, CountCol, "2.7", false, true, "2", ""},
        {1, CountCol, "0", false, false, "",
         "Error in row 2: parameter N assigned illegal value. 0 Previous value restored."},
        {1, CountCol, "-3", false, false, "",
         "Error in row 2: parameter N assigned illegal value. -3 Previous value restored."},
        {1, CountCol, "100000002", false, false, "",
         "Error in row 2: parameter N assigned illegal value. 100000002 Previous value restored."},
        {1, CountCol, "100000001", false, true, "100000001", ""},
        {1, MinCol, "0.25", false, true, "0.25", ""},
        {1, MaxCol, "2e150", false, false, "",
         "Error in row 2: parameter Max assigned illegal value. 2e150 Previous value restored."},
        {1, MaxCol, "abc", false, false, "",
         "Error in row 2: parameter Max assigned illegal value. abc Previous value restored."},
        {2, MinCol, "1", false, false, "",
         "Error in row 3: X values can not be recalculated, because not all linked curves represent formulas (some "
         "of them are free curves)."},
        {2, NameCol, "still named", false, true, "still named", ""},
    };
    for (const Case& c : cases) {
        // Each case gets a new fixture, so an edit staged by one cannot set the pending mark of
        // the next.
        Fixture f;
        const EditOutcome out = f.Edit(c.row, c.column, c.text, c.paste);
        EXPECT_EQ(out.accepted, c.accepted) << c.row << " " << c.column << " " << c.text;
        EXPECT_EQ(out.message, c.message) << c.text;
        if (c.accepted) {
            EXPECT_EQ(out.writtenText, c.written) << c.text;
        }
        // A name takes effect at once, while Min, Max and N wait in the table and mark the row
        // with a star. The comparison works as long as the name column comes before these three.
        const bool staged = c.accepted && c.column >= MinCol;
        EXPECT_EQ(f.table.pendingChanges(), staged) << c.text;
        EXPECT_EQ(f.table.row(c.row).mod(), staged ? "*" : "") << c.text;
    }
    Fixture f;
    EXPECT_TRUE(f.Edit(1, NameCol, "renamed").renamed);
    EXPECT_EQ(f.table.row(1).name, "renamed");
}

TEST(XDatasetApply, ChecksEveryStagedRowBeforeChangingAny)
{
    struct Case {
        // The limits are kept as text, so an empty field can be told from a zero.
        std::string min, max, count;
        std::string error;
    };
    const Case cases[] = {
        {"0", "1", "3", ""},
        {"5", "1", "1", ""}, // one value: Min may exceed Max
        {"5", "1", "2", "Error in row 2: when N > 1, Max can not be less than Min."},
        {"", "1", "2", "Error in row 2: the minimum value input field is empty."},
        {"0", "", "2", "Error in row 2: the maximum value input field is empty."},
        {"0", "1", "0", "Error in row 2: N must be greater than zero."},
    };
    for (const Case& c : cases) {
        Fixture f;
        // Staging directly goes around the checks of EndEdit, which would refuse a count of 0
        // before PlanApply could see it.
        f.table.Stage(1, c.min, c.max, c.count);
        const SetTable::Plan plan = f.table.PlanApply();
        EXPECT_EQ(plan.error, c.error) << c.min << " " << c.max << " " << c.count;
        // A plan with an error holds no sets at all, so a caller cannot apply part of it.
        EXPECT_EQ(plan.sets.size(), c.error.empty() ? 1u : 0u);
    }
}

TEST(XDatasetApply, RegeneratesEvenlySpacedValuesAndClearsTheStaging)
{
    Fixture f;
    ASSERT_TRUE(f.Edit(1, CountCol, "3").accepted);
    ASSERT_TRUE(f.Edit(1, MinCol, "0").accepted);
    ASSERT_TRUE(f.Edit(1, MaxCol, "1").accepted);
    const SetTable::Plan plan = f.table.PlanApply();
    ASSERT_TRUE(plan.error.empty());
    // An index into the old values would mean nothing after the rebuild; setting it to 2 lets the
    // reset to -1 show.
    f.s.m_curves.xDataset(0).firstVisible = 2;
    ASSERT_TRUE(Regenerate(f.s.m_curves, plan.sets));
    // Regenerate is not given the table, so the rows are brought up to date in this separate step,
    // after the new values are in the curve set.
    f.table.AfterRegeneration(plan.sets, f.s.m_curves, "%-.14g");
    // The step is (1 - 0) / (3 - 1) = 0.5.
    EXPECT_EQ(f.s.m_curves.xDataset(0).values, (std::vector<double>{0.0, 0.5, 1.0}));
    EXPECT_EQ(f.s.m_curves.xDataset(0).firstVisible, -1);
    EXPECT_FALSE(f.table.pendingChanges());
    EXPECT_EQ(f.table.row(1).mod(), "");
    EXPECT_EQ(f.table.row(1).max, "1");
}

// A formula that is its set's only member keeps the set's new size as the
// count of its independent set; one that takes a linked set's values keeps
// its own count.
TEST(XDatasetApply, TheOnlyFormulaMemberKeepsTheNewCountOfItsIndependentSet)
{
    CurveSet curves;
    for (int32_t k = 0; k < 3; ++k) {
        XDataset set;
        set.values = {1.0, 2.0, 3.0};
        curves.AddXDataset(std::move(set));
        AddFormulaOn(curves, k, "f");
    }
    // With this second member the third set's new size is not handed to formula 2, although its
    // link is positive like that of formula 0.
    AddFormulaOn(curves, 2, "g");
    curves.formula(0).eqData.xDatasetLink = 3;  // its independent set
    curves.formula(1).eqData.xDatasetLink = -7; // X2 linked, last own count 7
    curves.formula(2).eqData.xDatasetLink = 3;
    // The first number of each entry is the index of the set, the last its new count. Formula 0
    // takes over the 5; the negative link of formula 1 marks a linked set and stays as it is.
    ASSERT_TRUE(Regenerate(curves, {{0, 0, 0.0, 1.0, 5}, {1, 1, 0.0, 1.0, 5}, {2, 2, 0.0, 1.0, 5}}));
    EXPECT_EQ(curves.formula(0).eqData.xDatasetLink, 5);
    EXPECT_EQ(curves.formula(1).eqData.xDatasetLink, -7);
    EXPECT_EQ(curves.formula(2).eqData.xDatasetLink, 3) << "X3 has two members";
}

TEST(XDatasetValues, EvenlySpacedWithTheLastExactlyMax)
{
    struct Case {
        double min, max;
        int32_t count;
        std::vector<double> values;
    };
    const Case cases[] = {
        {0, 1, 3, {0, 0.5, 1}},
        {2, 7, 2, {2, 7}},
        {4, -1, 1, {4}},
        {0.1, 0.7, 7, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7}},
    };
    for (const Case& c : cases) {
        const std::optional<std::vector<double>> values = EvenValues(c.min, c.max, c.count);
        ASSERT_TRUE(values);
        ASSERT_EQ(values->size(), c.values.size());
        for (size_t j = 0; j < c.values.size(); ++j)
            EXPECT_NEAR((*values)[j], c.values[j], 1e-15);
        // The last value must equal Max exactly, not just within the tolerance, since adding up
        // steps of 0.1 can miss 0.7 by a rounding error. A single value is Min, so the Max of -1
        // below the Min of 4 does no harm.
        EXPECT_EQ(values->back(), c.count > 1 ? c.max : c.min);
    }
    // A count of 0 gives no result, which differs from an empty list.
    EXPECT_FALSE(EvenValues(0, 1, 0));
}

#if !defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reserves a huge range of addresses for itself, which does not go together with
// a cap on the address space; hence the condition around this test.
TEST(XDatasetValues, AFailedAllocationChangesNoSet)
{
    Fixture f;
    const std::vector<double> before = f.s.m_curves.xDataset(0).values;
    // The address space capped a little above what the program uses: the
    // second set's 100000001 values cannot be had, the first set's could.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    // The first number in statm is the total size of the program in pages.
    statm >> pages;
    rlimit capped = saved;
    // The 64 MiB of headroom hold the five values of the first set easily, but 100000001 doubles
    // need about 800 MB. Only the soft limit is lowered, so the process may raise it again.
    capped.rlim_cur = pages * static_cast<size_t>(sysconf(_SC_PAGESIZE)) + (64u << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &capped), 0);
    const bool done = Regenerate(f.s.m_curves, {{0, 1, 0.0, 1.0, 5}, {1, 2, 0.0, 1.0, kMaxValues}});
    // The limit is put back before the checks, because reporting a failed one needs memory too.
    setrlimit(RLIMIT_AS, &saved);
    EXPECT_FALSE(done);
    // The first set keeps its old values although its new ones would have fitted: no set may
    // change until the memory for all of them has been had.
    EXPECT_EQ(f.s.m_curves.xDataset(0).values, before);
    EXPECT_EQ(f.s.m_curves.xDataset(1).values, (std::vector<double>{5.0, 6.0}));
}
#endif

TEST(XDatasetRecalculate, SkipsSetsWithFreeCurvesAndStopsAtTheFirstFailure)
{
    Fixture f;
    f.table.Stage(1, "0", "4", "5");
    // Rows that cannot be recalculated are passed over without an error, unlike an edit of such a
    // row, which gives a message.
    SetTable::Plan plan = f.table.PlanRecalculate({0, 1, 2}, f.s.m_curves);
    EXPECT_TRUE(plan.error.empty());
    ASSERT_EQ(plan.sets.size(), 1u) << "the system row and the set with a free curve are left out";
    EXPECT_EQ(plan.sets[0].count, 5);
    ASSERT_TRUE(Regenerate(f.s.m_curves, plan.sets));
    f.table.AfterRegeneration(plan.sets, f.s.m_curves, "%-.14g");
    EXPECT_EQ(f.s.m_curves.xDataset(0).values.size(), 5u);
    EXPECT_FALSE(f.table.pendingChanges());

    // Min 9 above Max 4 with five values fails in row 1, and the plan comes back empty.
    f.table.Stage(1, "9", "4", "5");
    plan = f.table.PlanRecalculate({1, 2}, f.s.m_curves);
    EXPECT_EQ(plan.error, "Error in row 2: when N > 1, Max can not be less than Min.");
    EXPECT_TRUE(plan.sets.empty());
}

TEST(XDatasetLinkedCurves, ListsMembersAndWhatMayBeUnlinked)
{
    Fixture f;
    LinkedList user = LinkedCurves(f.s.m_curves, f.table, 1);
    ASSERT_EQ(user.rows.size(), 2u);
    EXPECT_EQ(user.rows[0].id + " " + user.rows[0].name, "F1 f");
    // The title counts grid rows from 1 with the system row, so the set shown as X1 is No. 2 here.
    EXPECT_EQ(user.title, "Free curves and formulas linked to the selected X set (No. 2)");
    EXPECT_EQ(user.formulas, 2);
    EXPECT_TRUE(MayUnlink(f.s.m_curves, f.table, 1));

    LinkedList lone = LinkedCurves(f.s.m_curves, f.table, 2);
    ASSERT_EQ(lone.rows.size(), 1u);
    EXPECT_EQ(lone.rows[0].id, "FC1");
    EXPECT_EQ(lone.freeCurves, 1);
    EXPECT_FALSE(MayUnlink(f.s.m_curves, f.table, 2)) << "the only member stays";
    // The menu has no entry for unlinking, in line with MayUnlink just above.
    EXPECT_EQ(CurveMenu(f.s.m_curves, f.table, 2, lone.rows[0]),
              (std::vector<std::pair<std::string, int>>{{"Delete curve", 1055}}));
    EXPECT_EQ(SetMenu(f.s.m_curves, f.table, 2),
              (std::vector<std::pair<std::string, int>>{{"X dataset properties", 26},
                                                        {"Delete X dataset and linked curves", 28}}));
    // A system set follows the model, so its second entry updates the row where a user set offers
    // deletion.
    EXPECT_EQ(SetMenu(f.s.m_curves, f.table, 0)[1].first, "Update limits and number of values");
}

TEST(XDatasetDeletion, DeletingASetsMembersRemovesTheSetAndRenumbersTheRest)
{
    Fixture f;
    // The strokes are listed once, before the first deletion, so their order must keep the
    // remaining numbers valid while curves disappear. No call removes the set itself: it goes
    // along with its members.
    for (int32_t stroke : SetDeletionStrokes(f.s.m_curves, f.table, 1))
        f.s.DeleteCurve(stroke, nullptr, nullptr);
    ASSERT_EQ(f.s.m_curves.xDatasetCount(), 1);
    f.Refill();
    EXPECT_EQ(f.table.row(1).id + " " + f.table.row(1).name, "X1 second") << "later sets move up and renumber";
}

TEST(XDatasetProperties, ConfirmChecksFieldsInOrder)
{
    struct Case {
        std::string count, max, min;
        bool countModified;
        std::string errorStart; // empty: accepted
        PropertyField refused;  // takes the focus back
    };
    const Case cases[] = {
        {"3", "1", "0", true, "", PropertyField::None},
        {"1", "1", "5", false, "", PropertyField::None}, // one value: any minimum
        {"2", "1", "5", true, "Minimum value", PropertyField::Min},
        {"0", "1", "0", true, "Number of values", PropertyField::Count},
        {"3", "2e150", "0", true, "Maximum value", PropertyField::Max},
    };
    for (const Case& c : cases) {
        Fixture f;
        // The fields start out filled from the set, so a case replaces only what it tests.
        PropertyFields fields = OpenProperties(f.s, f.table, 1);
        fields.count = c.count;
        fields.max = c.max;
        fields.min = c.min;
        // The second case leaves this false although the set holds three values. Min 5 above Max 1
        // is still accepted, so the 1 in the count field decides, flagged or not.
        fields.countModified = c.countModified;
        fields.minModified = fields.maxModified = true;
        const PropertiesOutcome out = ConfirmProperties(f.s.m_curves, f.table, 1, fields, "%-.14g");
        if (c.errorStart.empty()) {
            EXPECT_TRUE(out.error.empty()) << out.error;
            EXPECT_TRUE(out.limitsChanged());
        } else {
            EXPECT_NE(out.error.find(c.errorStart), std::string::npos) << out.error;
        }
        // The refused field tells the dialog where to put the focus; a Min above Max is charged to
        // Min.
        EXPECT_EQ(out.refused, c.refused) << c.errorStart;
    }
}

TEST(XDatasetProperties, PointsFieldAndFreeCurveRefusal)
{
    struct Case {
        std::string points;
        bool accepted;
        int32_t stored;
    };
    // At least 2 points are needed, 100002 are too many, and a fraction is cut off: 500.9 is
    // stored as 500.
    for (const Case& c :
         {Case{"1", false, 0}, Case{"100002", false, 0}, Case{"2", true, 2}, Case{"500.9", true, 500}}) {
        Fixture f;
        PropertyFields fields = OpenProperties(f.s, f.table, 1);
        // The number of points belongs to the common abscissas, so this option is switched on for
        // the field to be checked.
        fields.sameAbscissas = true;
        fields.points = c.points;
        const PropertiesOutcome out = ConfirmProperties(f.s.m_curves, f.table, 1, fields, "%-.14g");
        EXPECT_EQ(out.error.empty(), c.accepted) << c.points << " " << out.error;
        EXPECT_EQ(out.refused, c.accepted ? PropertyField::None : PropertyField::Points) << c.points;
        if (c.accepted) {
            EXPECT_EQ(out.maxPoints, c.stored);
        }
    }
    Fixture f;
    PropertyFields fields = OpenProperties(f.s, f.table, 2);
    fields.name = "other";
    fields.nameModified = true;
    PropertiesOutcome out = ConfirmProperties(f.s.m_curves, f.table, 2, fields, "%-.14g");
    EXPECT_EQ(out.newName, "other");
    EXPECT_TRUE(out.freeCurveRefusal.empty()) << "a name alone is no recalculation";
    // The same fields now ask for new X values as well, which a set with a free curve cannot have.
    // The refusal has its own text, apart from the field errors.
    fields.recalculate = true;
    out = ConfirmProperties(f.s.m_curves, f.table, 2, fields, "%-.14g");
    EXPECT_NE(out.freeCurveRefusal, "");
}

TEST(XDatasetProperties, ProposalAndStoringTheCommonMaximum)
{
    Fixture f;
    f.s.m_curves.formula(0).format.maxPoints = 77;
    // A line of 0 means the curve is not shown. The first formula is therefore passed over, and
    // the proposal is the 88 of the second, not 77.
    f.s.m_curves.formula(0).format.line = 0;
    f.s.m_curves.formula(1).format.maxPoints = 88;
    f.s.m_curves.formula(1).format.line = 1;
    // -1 means that the set has no common maximum, so the proposal has to come from its members.
    f.s.m_curves.xDataset(0).maxPoints = -1;
    EXPECT_EQ(ProposedMaxPoints(f.s, f.data, f.table, 1), 88) << "a shown member first";
    StoreCommonMaxPoints(f.s, f.data, ~0, 40);
    EXPECT_EQ(f.s.m_curves.xDataset(0).maxPoints, 40);
    EXPECT_EQ(f.s.m_curves.formula(0).format.maxPoints, 40) << "handed to every member";
    // Now that the set has a common maximum, it comes before the values of the members.
    EXPECT_EQ(ProposedMaxPoints(f.s, f.data, f.table, 1), 40);
    StoreCommonMaxPoints(f.s, f.data, ~0, -1);
    EXPECT_EQ(f.s.m_curves.xDataset(0).maxPoints, -1);
    EXPECT_EQ(f.s.m_curves.formula(0).format.maxPoints, 40) << "switching off keeps each curve's own";
    EXPECT_FALSE(OpenProperties(f.s, f.table, 1).sameAbscissas);
}
