// The command walk's oracle: its comparison of looks, and, in the running
// program with a project of a bit of everything, that it finds what a window
// shows when the window did not follow a change (each difference planted
// behind the window's back) and nothing when every window followed.
#include "app/ProgrammingTools.h"
#include "app/testing/RichProject.h"
#include "frame/CommandIds.h"
#include "graph/testing/CurveFormatAnswer.h"
#include "graph/ui/FormulaToolsDlg.h"
#include "graph/ui/GraphAxes.h"
#include "graph/ui/PointDialog.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramView.h"
#include "tables/ui/DataTableWindow.h"
#include "tables/ui/GridCtrl3.h"
#include "tools/walk/oracle/Oracle.h"
#include "tools/walk/oracle/ProjectRoundTrip.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

using oracle::Difference;
using oracle::Look;

TEST(OracleLook, ComparesTextsAndNumbersByTheirPlace)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> shownTexts, freshTexts;
        std::vector<double> shownValues, freshValues;
        std::vector<std::string> differences; // their places
    };
    const Case cases[] = {
        {"alike", {{"a", "1"}}, {{"a", "1"}}, {1.0, nan}, {1.0, -nan}, {}},
        {"a text", {{"a", "1"}, {"b", "x"}}, {{"a", "2"}, {"b", "x"}}, {}, {}, {"a"}},
        {"a place only one look has", {{"a", "1"}}, {{"b", "1"}}, {}, {}, {"a", "b"}},
        {"a value", {}, {}, {1.0, 2.0, 3.0}, {1.0, 2.5, 3.5}, {"v, value 2 (2 of 3 differ)"}},
        {"a sign of zero", {}, {}, {0.0}, {-0.0}, {"v, value 1 (1 of 1 differ)"}},
        {"a number of values", {}, {}, {1.0}, {1.0, 2.0}, {"v, number of values"}},
    };
    for (const Case& c : cases) {
        Look shown("w");
        Look fresh("w");
        for (const auto& [where, text] : c.shownTexts)
            shown.Text(where, text);
        for (const auto& [where, text] : c.freshTexts)
            fresh.Text(where, text);
        shown.Values("v", c.shownValues);
        fresh.Values("v", c.freshValues);
        std::vector<std::string> places;
        for (const Difference& difference : oracle::Compare(shown, fresh))
            places.push_back(difference.where);
        EXPECT_EQ(places, c.differences) << c.what;
    }

    // Numbers that need not be there are compared only where both looks
    // have them; a long list ends with the count of the rest.
    Look shown("w");
    Look fresh("w");
    shown.Values("optional", {1.0}, false);
    for (int i = 0; i < 10; ++i)
        shown.Text(std::to_string(i), "x");
    const std::vector<Difference> differences = oracle::Compare(shown, fresh, 3);
    ASSERT_EQ(differences.size(), 4u);
    EXPECT_EQ(oracle::Describe(differences[0]), "window 'w', 0: shown 'shown', fresh '(none)'");
    EXPECT_EQ(oracle::Describe(differences[3]), "window 'w': and 7 more differences");
}

class WalkOracleTest : public StartedProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartedProgramTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(BuildRichProject(*app, *program, QStringLiteral("a*T + gain")));
        timeGraph = dynamic_cast<CGraphView*>(frame->GraphView(0));
        ASSERT_NE(timeGraph, nullptr);
        Settle();
    }

    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    oracle::OracleParts parts() { return {*app, *program, *frame}; }

    std::vector<Difference> LookNow(bool formulas = true, bool tools = true)
    {
        const oracle::Oracle oracle(
            parts(), [](const std::string&) {}, std::string());
        return oracle.LookAtWindows(formulas, tools);
    }

    static std::string Listed(const std::vector<Difference>& differences)
    {
        std::string text;
        for (const Difference& difference : differences)
            text += oracle::Describe(difference) + "\n";
        return text;
    }

    // The time graph's table of all data, open beside it.
    tables::CWksView* OpenTableOfAllData()
    {
        frame->mdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(timeGraph->parentWidget()));
        timeGraph->OnCmdMsg(cmd::OpenTableWindow);
        Settle();
        auto* table = dynamic_cast<tables::CWksView*>(timeGraph->tableLink().table());
        if (table)
            table->ShowAllData();
        Settle();
        return table;
    }

    // What the project holds, saved and opened again (none when either
    // failed); `asked` takes the questions the commands answered. The time
    // graph is then the opened project's.
    std::optional<std::vector<Look>> SaveAndOpenAgain(std::vector<std::string>* asked = nullptr)
    {
        const std::string path = roundTripFolder.filePath(QStringLiteral("round-trip.kpf")).toStdString();
        oracle::AnsweredProjectCommands commands(parts());
        if (!commands.SaveAs(path))
            return std::nullopt;
        std::vector<Look> saved = oracle::ProjectContent(parts());
        if (!commands.Open(path))
            return std::nullopt;
        Settle();
        timeGraph = dynamic_cast<CGraphView*>(frame->GraphView(0));
        if (asked)
            *asked = commands.asked();
        return saved;
    }

    // The point dialog showing the time graph's formula 0 (null without one).
    CPointDialog* ShowFormulaInPointDialog()
    {
        CPointDialog* dialog = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* found = dynamic_cast<CPointDialog*>(window))
                dialog = found;
        if (!dialog)
            return nullptr;
        GraphState(*timeGraph).m_selectedStroke = GraphState(*timeGraph).m_curves.StrokeOf({CurveKind::Formula, 0});
        dialog->ShowCurrentCurve(timeGraph->pointLink().subject());
        Settle();
        return dialog;
    }

    CGraphView* timeGraph = nullptr;
    QTemporaryDir roundTripFolder;
};

TEST_F(WalkOracleTest, FindsNothingWhereEveryWindowFollowed)
{
    ASSERT_NE(OpenTableOfAllData(), nullptr);
    const std::vector<Difference> differences = LookNow();
    EXPECT_TRUE(differences.empty()) << Listed(differences);
}

TEST_F(WalkOracleTest, FindsATableThatWasNotRefilled)
{
    tables::CWksView* table = OpenTableOfAllData();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(LookNow(false, false).empty()) << Listed(LookNow(false, false));
    // The formula's first value changes and its table is not told.
    GraphState(*timeGraph).m_curves.formula(0).y.at(0) += 1.0;
    const std::vector<Difference> differences = LookNow(false, false);
    ASSERT_EQ(differences.size(), 1u) << Listed(differences);
    EXPECT_EQ(differences[0].where,
              "row 1, column " + std::to_string(table->columns().valueColumn(tables::kFormula, 0)));
    EXPECT_NE(differences[0].shown, differences[0].fresh);
}

// A table fills its texts as it paints: one whose paint is due (a refill
// asked for it and the event loop has not made it yet) is looked at as that
// paint shows it.
TEST_F(WalkOracleTest, LooksAtATableAfterThePaintThatIsDue)
{
    tables::CWksView* table = OpenTableOfAllData();
    ASSERT_NE(table, nullptr);
    GraphState(*timeGraph).m_curves.formula(0).y.at(0) += 1.0;
    table->grid()->Refresh();
    const std::vector<Difference> differences = LookNow(false, false);
    EXPECT_TRUE(differences.empty()) << Listed(differences);
}

TEST_F(WalkOracleTest, FindsAFormulaThatWasNotComputedAnew)
{
    // A global parameter the formula reads changes, and nothing computes it.
    app->workspace().globalParameters().values.at(0) = 7.0;
    const std::vector<Difference> differences = LookNow(true, false);
    ASSERT_EQ(differences.size(), 1u) << Listed(differences);
    EXPECT_EQ(differences[0].where.rfind("formula 1 'F1', value 1", 0), 0u) << differences[0].where;
}

TEST_F(WalkOracleTest, FindsALegendThePointDialogAndTheToolsThatDidNotFollow)
{
    GraphViewState& state = GraphState(*timeGraph);
    ASSERT_NE(timeGraph->annotations().legend().window(), nullptr);
    state.m_curves.formula(0).eqData.name = "renamed";
    std::vector<Difference> differences = LookNow(false, false);
    ASSERT_EQ(differences.size(), 1u) << Listed(differences);
    EXPECT_EQ(differences[0].window, "legend of " + oracle::GraphWindow(*timeGraph));
    EXPECT_EQ(differences[0].fresh, "renamed");
    state.m_curves.formula(0).eqData.name = "F1";

    // The point dialog shows a point of the formula, whose value there
    // changes behind its back.
    CPointDialog* dialog = ShowFormulaInPointDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    ASSERT_TRUE(LookNow(false, false).empty()) << Listed(LookNow(false, false));
    state.m_curves.formula(0).y.at(static_cast<size_t>(dialog->logic().dataIndex())) += 1.0;
    differences = LookNow(false, false);
    ASSERT_EQ(differences.size(), 1u) << Listed(differences);
    EXPECT_EQ(differences[0].window, "point dialog");
    EXPECT_EQ(differences[0].where, "Y");
    dialog->hide();

    // The tools serve the formula's window, whose number of points changes
    // without them.
    ASSERT_TRUE(LookNow(false, true).empty()) << Listed(LookNow(false, true));
    auto* document = dynamic_cast<CProgramDoc*>(frame->activeProgramDocument());
    ASSERT_NE(document, nullptr);
    document->argumentRecord().ownPointCount = 55;
    differences = LookNow(false, true);
    ASSERT_FALSE(differences.empty());
    for (const Difference& difference : differences) {
        EXPECT_EQ(difference.window, "programming tools");
        EXPECT_EQ(difference.fresh, "55");
    }
}

// A Break stops a computation: the formula keeps its values, NaN from the
// point where it stopped, and its next request is skipped once. Those values
// stand until the formula is computed again; only then is it compared.
TEST_F(WalkOracleTest, LeavesOutTheValuesOfAStoppedComputationUntilTheFormulaIsComputedAgain)
{
    oracle::Oracle oracle(parts(), [](const std::string&) {}, std::string(), {1, 1, 0});
    int actions = 0;
    const auto look = [&] { return oracle.LookAfter(++actions, 0).fault; };
    ASSERT_EQ(look(), "");
    FormulaCurve& formula = GraphState(*timeGraph).m_curves.formula(0);
    ASSERT_GT(formula.y.size(), 2u);
    std::fill(formula.y.begin() + 1, formula.y.end(), std::numeric_limits<double>::quiet_NaN());
    formula.code.abortState = 2;
    EXPECT_EQ(look(), "");
    timeGraph->formulas().EvaluateFormulaCurve(0);
    timeGraph->grab();
    Settle();
    ASSERT_EQ(formula.code.abortState, 0);
    ASSERT_TRUE(std::isnan(formula.y.back()));
    EXPECT_EQ(look(), "");

    timeGraph->formulas().EvaluateFormulaCurve(0);
    timeGraph->grab();
    Settle();
    ASSERT_FALSE(std::isnan(formula.y.back()));
    EXPECT_EQ(look(), "");
    formula.y.back() += 1.0;
    EXPECT_NE(look(), "");
}

// "Curve format and name..." of a formula's window sets the formula's number
// of points: the curve is computed with it at once, and a curve still on its
// old grid would differ from a fresh computation.
TEST_F(WalkOracleTest, ComparesAFormulaWhosePointCountWasChangedWithAComputationOverTheNewCount)
{
    ASSERT_NE(frame->activeProgramDocument(), nullptr);
    const auto shown = SetPointsInNextCurveFormatDialog(QStringLiteral("65"));
    ASSERT_TRUE(frame->ExecuteCommand(cmd::CurveFormatAndName));
    ASSERT_TRUE(*shown);
    Settle();
    FormulaCurve& formula = GraphState(*timeGraph).m_curves.formula(0);
    ASSERT_EQ(formula.eqData.ownPointCount, 65);
    ASSERT_EQ(formula.x.size(), 65u);
    std::vector<Difference> differences = LookNow(true, false);
    EXPECT_TRUE(differences.empty()) << Listed(differences);

    formula.eqData.ownPointCount = 33;
    EXPECT_FALSE(LookNow(true, false).empty()) << "a curve left on its old grid";
    formula.eqData.ownPointCount = 65;
    formula.y.at(0) += 1.0;
    differences = LookNow(true, false);
    ASSERT_FALSE(differences.empty());
    EXPECT_EQ(differences[0].where.rfind("formula 1 'F1', value 1", 0), 0u) << differences[0].where;
}

// What is typed into a field of the tools is no value until the field is
// left and read, whether or not its window has the focus (a click that
// reaches a window need not activate it).
TEST_F(WalkOracleTest, TakesNoTypedEntryOfTheToolsForAValue)
{
    ASSERT_TRUE(LookNow(false, true).empty()) << Listed(LookNow(false, true));
    CFormulaToolsDlg* tools = program->programmingTools().dialog();
    ASSERT_TRUE(tools && tools->isVisible());
    auto* points = qobject_cast<QLineEdit*>(tools->control(CFormulaToolsDlg::AxisPointsEdit));
    ASSERT_TRUE(points && points->isEnabled());
    for (const char* typed : {"-1e300", "7", "x"}) {
        points->setText(typed);
        points->setModified(true);
        ASSERT_FALSE(points->hasFocus());
        const std::vector<Difference> differences = LookNow(false, true);
        EXPECT_TRUE(differences.empty()) << typed << "\n" << Listed(differences);
    }
}

// A name read from a foreign project may hold bytes that are not UTF-8:
// the dialog shows them as Qt reads them, and so does the fresh look.
TEST_F(WalkOracleTest, ReadsANameThatIsNotUtf8AsTheDialogShowsIt)
{
    GraphViewState& state = GraphState(*timeGraph);
    state.m_curves.formula(0).eqData.name = "F\xe9\xff"
                                            "1";
    timeGraph->annotations().legend().Rebuild();
    CPointDialog* dialog = ShowFormulaInPointDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    const std::vector<Difference> differences = LookNow(false, false);
    EXPECT_TRUE(differences.empty()) << Listed(differences);
}

TEST_F(WalkOracleTest, FindsWhatAProjectOpenedAgainHoldsOtherwiseThanWhenItWasSaved)
{
    ASSERT_NE(OpenTableOfAllData(), nullptr);
    std::vector<std::string> asked;
    const std::optional<std::vector<Look>> saved = SaveAndOpenAgain(&asked);
    ASSERT_TRUE(saved);
    std::vector<Difference> differences = oracle::CompareContent(*saved, oracle::ProjectContent(parts()));
    EXPECT_TRUE(differences.empty()) << Listed(differences);
    EXPECT_TRUE(asked.empty());

    // A value the file did not keep.
    app->workspace().globalParameters().values.at(0) = 7.0;
    differences = oracle::CompareContent(*saved, oracle::ProjectContent(parts()));
    ASSERT_FALSE(differences.empty());
    EXPECT_EQ(differences[0].window, "parameters");
    EXPECT_EQ(differences[0].where, "global parameter 1");
}

// Limits that moved beyond their 14th significant digit count as unmoved
// (a window that followed a run, then a rescale through the axis setter):
// a formula keeps its own grid over the old ones, which a fresh look and the
// project opened again compute over the new ones. That is no difference;
// a move the graph did not follow within 14 digits is.
TEST_F(WalkOracleTest, TakesAnOwnGridOverLimitsThatMovedBeyondFourteenDigitsAsTheGraphDoes)
{
    GraphViewState& s = GraphState(*timeGraph);
    ASSERT_GT(s.m_curves.formula(0).eqData.ownPointCount, 1);
    const AxisLimits before = timeGraph->axes().xLimits();
    // A window whose lower limit is no 14-digit number, as a followed run
    // leaves it, and then the same limit one bit up.
    s.m_xMin = std::nextafter(std::nextafter(before.min + before.max / 2, 0.0), 0.0);
    s.m_xMax = before.max;
    timeGraph->axes().FollowXLimits(before);
    const AxisLimits grid = timeGraph->axes().xLimits();
    s.m_xMin = std::nextafter(grid.min, before.max);
    timeGraph->axes().FollowXLimits(grid);
    timeGraph->update();
    Settle();
    ASSERT_EQ(s.m_rebuildStrokes, 0) << "drawn";
    ASSERT_EQ(s.m_curves.formula(0).x.front(), grid.min) << "the grid stays";
    std::vector<Difference> differences = LookNow(true, false);
    EXPECT_TRUE(differences.empty()) << Listed(differences);

    const std::optional<std::vector<Look>> saved = SaveAndOpenAgain();
    ASSERT_TRUE(saved);
    ASSERT_NE(timeGraph, nullptr);
    differences = oracle::CompareContent(*saved, oracle::ProjectContent(parts()));
    EXPECT_TRUE(differences.empty()) << Listed(differences);

    GraphState(*timeGraph).m_xMin *= 1 + 1e-10;
    differences = LookNow(true, false);
    ASSERT_FALSE(differences.empty());
    EXPECT_EQ(differences[0].where.rfind("formula 1 'F1'", 0), 0u) << differences[0].where;
}

// A formula put wrong keeps its own grid over the X limits, which its table
// lists beside an empty column of values, as the same formula opened from
// the file does: the round trip finds no difference.
TEST_F(WalkOracleTest, AFormulaThatNoLongerCompilesListsItsXValuesAlikeAfterARoundTrip)
{
    auto* document = dynamic_cast<CProgramDoc*>(frame->activeProgramDocument());
    ASSERT_NE(document, nullptr);
    static_cast<CProgramView*>(document->GetViews().front())->edit().InsertAtCaret(QStringLiteral(" + ("));
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    ASSERT_NE(OpenTableOfAllData(), nullptr);
    const FormulaCurve& formula = GraphState(*timeGraph).m_curves.formula(0);
    ASSERT_NE(formula.eqData.errorFlag, 0);
    ASSERT_FALSE(formula.x.empty());

    const std::optional<std::vector<Look>> saved = SaveAndOpenAgain();
    ASSERT_TRUE(saved);
    const std::vector<Difference> differences = oracle::CompareContent(*saved, oracle::ProjectContent(parts()));
    EXPECT_TRUE(differences.empty()) << Listed(differences);
}

// A save compiles a formula window's edits as "Compile" does: the formula
// waits for "Update formula curves" with its points gone, and the project
// opened again computes it. A table of plotted points waits for the graph's
// next paint to build its strokes. Neither table is compared.
TEST_F(WalkOracleTest, ComparesNoTableOfAProjectSavedWhileItsCurvesWait)
{
    for (const bool allData : {true, false}) {
        SCOPED_TRACE(allData ? "a formula waiting for an update" : "strokes waiting for a paint");
        tables::CWksView* table = OpenTableOfAllData();
        ASSERT_NE(table, nullptr);
        GraphViewState& s = GraphState(*timeGraph);
        if (!allData) {
            table->ShowPlottedDataOnly();
            Settle();
            // Values the file keeps, which the strokes drawn last do not show.
            FormulaCurve& formula = s.m_curves.formula(0);
            formula.eqData.storedValues = 1;
            std::fill(formula.y.begin(), formula.y.end(), std::numeric_limits<double>::infinity());
            s.m_rebuildStrokes = 1;
        }
        QTemporaryDir folder;
        const std::string path = folder.filePath(QStringLiteral("round-trip.kpf")).toStdString();
        oracle::AnsweredProjectCommands commands(parts());
        ASSERT_TRUE(commands.SaveAs(path));
        if (allData) {
            FormulaCurve& formula = s.m_curves.formula(0);
            formula.eqData.status = 2;
            formula.eqData.updateWord = 1;
            formula.x.clear();
            formula.y.clear();
        }
        const std::vector<Look> saved = oracle::ProjectContent(parts());
        ASSERT_TRUE(commands.Open(path));
        Settle();
        timeGraph = dynamic_cast<CGraphView*>(frame->GraphView(0));
        ASSERT_NE(timeGraph, nullptr);
        const std::vector<Difference> differences = oracle::CompareContent(saved, oracle::ProjectContent(parts()));
        EXPECT_TRUE(differences.empty()) << Listed(differences);
    }
}

} // namespace
