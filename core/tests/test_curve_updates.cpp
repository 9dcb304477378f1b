// The curve-update drivers on fake graphs: which formulas are computed after
// an array, model data or program change, how often, which graphs are
// refreshed or only redrawn, waiting curves while updates are deferred; and
// the removal of a subroutine in a real project.
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CurveUpdates.h"
#include "core/FormulaProject.h"
#include "core/GraphApp.h"
#include "core/WorkspaceCurveProject.h"
#include "formula/Compiler.h"
#include "formula/Opcodes.h"

using formula::EQDATA;
using formula::OPDATA;

namespace {

// Array numbers count the user arrays first and the built-in ones after them, so a built-in
// array's place is kUserArrays plus its own number. The two user arrays are 0 (kArrayA) and 1.
constexpr int kUserArrays = 2;
constexpr int kArrayA = 0;
constexpr int kXF = kUserArrays + formula::ArrXF;
constexpr int kFA = kUserArrays + formula::ArrFA;
constexpr int kNF = kUserArrays + formula::ArrNF;
constexpr int kFT = kUserArrays + formula::ArrFT;

// A formula with the real EQDATA and OPDATA records the drivers read and mark, plus counters of
// what was asked of it. evaluations grows both when a driver computes the formula and when a
// refresh or redraw of its graph does; compute runs in the first case only.
struct FakeFormula {
    EQDATA eq;
    OPDATA code;
    bool visible = true;
    int evaluations = 0;
    int compiles = 0;
    // What an evaluation computes; the values it gave.
    std::function<std::vector<double>()> compute;
    std::vector<double> values;
};

// Counts each kind of call apart, so a test can tell a data refresh from a value refresh or a
// plain redraw. refreshA holds the a argument of the last data refresh, and a sliderTime of -1
// means the slider was not moved.
struct FakeGraph {
    std::deque<FakeFormula> formulas;
    bool modelCurves = false;
    int refreshes = 0;
    int valueRefreshes = 0;
    int redraws = 0;
    int tableRefills = 0;
    int refreshA = 0;
    double sliderTime = -1.0;
};

// Graph views as the drivers see them. An evaluation while updates are
// deferred only marks a marked formula waiting, as the graph view does; a
// computed curve is up to date; a refresh computes the waiting curves unless
// updates are deferred.
class FakeGraphs : public CurveUpdateGraphs {
public:
    explicit FakeGraphs(WindowState& windows)
        : m_windows(windows)
    {
    }

    // Adds a formula at the end of a graph, making the graphs up to that number: add(1, ...) on an
    // empty set makes graph 0 without formulas as well. Growing a deque at its end moves no
    // element, so the returned reference holds until the graph or its formulas are cleared.
    FakeFormula& add(int graph, std::initializer_list<int> readsArrays, bool visible = true)
    {
        if (graph >= static_cast<int>(graphs.size()))
            graphs.resize(graph + 1);
        FakeFormula& formula = graphs[graph].formulas.emplace_back();
        formula.code.arrayRead.assign(kUserArrays + formula::kBuiltInArrayCount, 0);
        for (int a : readsArrays)
            formula.code.arrayRead[a] = 1;
        formula.visible = visible;
        return formula;
    }
    FakeFormula& at(int graph, int formula) { return graphs[graph].formulas[formula]; }

    int graphCount() const override { return static_cast<int>(graphs.size()); }
    int formulaCount(int g) const override { return static_cast<int>(graphs[g].formulas.size()); }
    EQDATA& formulaRecord(int g, int f) override { return at(g, f).eq; }
    OPDATA& formulaCode(int g, int f) override { return at(g, f).code; }
    void compileFormula(int g, int f) override { ++at(g, f).compiles; }
    // With updates deferred, a formula of status 1 is marked (unless it has an error) and left
    // uncomputed. Any other non-zero status is marked but falls through and is computed, which
    // clears the mark again; status 0 is computed regardless of the deferral.
    void evaluateFormula(int g, int f, int) override
    {
        FakeFormula& formula = at(g, f);
        if (m_windows.deferCurveUpdates() && formula.eq.status != 0) {
            if (!formula.eq.errorFlag)
                formula.eq.updateWord = 1;
            if (formula.eq.status == 1)
                return;
        }
        ++formula.evaluations;
        formula.eq.updateWord = 0;
        if (formula.compute)
            formula.values = formula.compute();
    }
    const std::vector<double>& formulaValues(int g, int f) const override { return graphs[g].formulas[f].values; }
    bool formulaVisible(int g, int f) const override { return graphs[g].formulas[f].visible; }
    bool showsModelOrDataCurves(int g) const override { return graphs[g].modelCurves; }
    void selectNoCurve(int) override { }
    void updateAfterDataChange(int g, int, int a, int) override
    {
        ++graphs[g].refreshes;
        graphs[g].refreshA = a;
        computeWaiting(g);
    }
    void updateAfterValueChange(int g) override
    {
        ++graphs[g].valueRefreshes;
        computeWaiting(g);
    }
    void redrawGraph(int g) override
    {
        ++graphs[g].redraws;
        computeWaiting(g);
    }
    void refillDataTable(int g) override { ++graphs[g].tableRefills; }
    void timeToSliderPos(int g, double time) override { graphs[g].sliderTime = time; }
    int currentGraph() const override { return graphs.empty() ? -1 : 0; }
    void publishTimeSettings(int) override { ++published; }
    void fitTimeBar(double time) override { fittedTime = time; }

    std::deque<FakeGraph> graphs; // formulas stay in place while graphs are added
    int published = 0;
    double fittedTime = -1.0;

private:
    // Counts a computation and clears the mark without running compute, so values stay as they
    // were. An ownPointCount of -100 still passes the test below; 5 or 101 does not.
    void computeWaiting(int g)
    {
        if (m_windows.deferCurveUpdates())
            return;
        // As in a time graph, a curve of its own grid is not computed by
        // the refresh.
        for (FakeFormula& formula : graphs[g].formulas)
            if (formula.eq.updateWord != 0 && formula.eq.ownPointCount <= 0) {
                ++formula.evaluations;
                formula.eq.updateWord = 0;
            }
    }
    WindowState& m_windows;
};

// A project whose subroutines are bare OPDATA records. The dependency tables reach them through a
// lambda that captures this, so the object must stay where it was made.
class FakeProject : public CurveUpdateProject {
public:
    FakeProject()
    {
        tables.userArrayCount = kUserArrays;
        tables.subroutineCode = [this](int s) { return &subroutines[s]; };
    }
    const formula::DependencyTables& dependencyTables() override
    {
        tables.subroutineCount = static_cast<int>(subroutines.size());
        return tables;
    }
    bool recalcAfterBuiltInArrays() const override { return recalc; }
    void requestSubroutineReset() override { ++resets; }
    void RecompileAllSubroutines(int) override { ++recompiles; }
    // A negative number removes them all; otherwise the later ones move down by one, so subroutine
    // 1 becomes 0 when 0 goes.
    void removeSubroutine(int k) override
    {
        if (k < 0)
            subroutines.clear();
        else
            subroutines.erase(subroutines.begin() + k);
    }
    double latestStoredTime() override { return 7.5; }
    void RefreshProgramDocuments() override { ++documentRefreshes; }
    bool askUpdateDependentCurves(int curves) override
    {
        askedFor = curves;
        return answer;
    }

    formula::DependencyTables tables;
    std::deque<OPDATA> subroutines;
    bool recalc = true;
    bool answer = true;
    int askedFor = 0;
    int resets = 0;
    int recompiles = 0;
    int documentRefreshes = 0;
};

// Joins the fakes to the drivers under test. graphs binds to windows, and updates is built from
// the three other members, so they must keep this order of declaration.
class CurveUpdateDrivers : public ::testing::Test {
protected:
    // The drivers change these window words while they run. A driver must leave with deferral off,
    // program refresh and slider sync on, propagation armed at 1, and no formula in an abort
    // state.
    void ExpectWordsRestored()
    {
        EXPECT_FALSE(windows.deferCurveUpdates());
        EXPECT_TRUE(windows.refreshProgramsOnRedraw());
        EXPECT_TRUE(windows.sliderSyncEnabled());
        EXPECT_EQ(windows.formulaPropagation(), 1) << "armed as before";
        for (FakeGraph& graph : graphs.graphs)
            for (FakeFormula& formula : graph.formulas)
                EXPECT_EQ(formula.code.abortState, 0);
    }

    WindowState windows;
    FakeProject project;
    FakeGraphs graphs{windows};
    CurveUpdates updates{windows, project, graphs};
};

// readsA is computed for the array, and readsFA because formula values may have changed with it.
// One evaluation each shows that the graph's refresh finds no mark left and computes nothing
// again.
TEST_F(CurveUpdateDrivers, ArrayChangeComputesItsReadersAndTheFormulaArrayReadersOnce)
{
    FakeFormula& readsA = graphs.add(0, {kArrayA});
    FakeFormula& readsFA = graphs.add(0, {kFA});
    FakeFormula& unrelated = graphs.add(0, {});
    graphs.add(1, {kArrayA + 1});
    std::vector<int> changed;
    updates.UpdateCurvesUsingArray(kArrayA, &changed);

    EXPECT_EQ(readsA.evaluations, 1);
    EXPECT_EQ(readsFA.evaluations, 1);
    EXPECT_EQ(unrelated.evaluations, 0);
    EXPECT_EQ(changed, (std::vector<int>{1, 0}));
    EXPECT_EQ(graphs.graphs[0].refreshes, 1);
    EXPECT_EQ(graphs.graphs[0].refreshA, -1);
    EXPECT_EQ(graphs.graphs[0].redraws, 0);
    EXPECT_EQ(graphs.graphs[0].tableRefills, 1);
    EXPECT_EQ(graphs.graphs[1].refreshes + graphs.graphs[1].redraws, 0);
    EXPECT_EQ(project.documentRefreshes, 1);
    ExpectWordsRestored();
}

// -1 names no user array: in these tests it reaches the readers of FA and of XF. A second round
// for the readers of formula values would raise the count to 2.
TEST_F(CurveUpdateDrivers, AChangeOfTheFormulaArrayItselfHasNoSecondPass)
{
    FakeFormula& readsFA = graphs.add(0, {kFA});
    updates.UpdateCurvesUsingArray(-1);
    EXPECT_EQ(readsFA.evaluations, 1);
}

// Graph 0 has just a hidden reader and is redrawn; graph 1 has a visible one beside the hidden
// one, which is enough for a refresh in place of the redraw.
TEST_F(CurveUpdateDrivers, AGraphWhoseRecomputedCurvesAreHiddenIsOnlyRedrawn)
{
    graphs.add(0, {kArrayA}, false);
    graphs.add(1, {kArrayA}, false);
    graphs.add(1, {kArrayA}, true);
    updates.UpdateCurvesUsingArray(kArrayA);
    EXPECT_EQ(graphs.graphs[0].redraws, 1);
    EXPECT_EQ(graphs.graphs[0].refreshes, 0);
    EXPECT_EQ(graphs.graphs[1].redraws, 0);
    EXPECT_EQ(graphs.graphs[1].refreshes, 1);
}

TEST_F(CurveUpdateDrivers, WithoutRecalculationBuiltInArrayReadersWaitForUpdateFormulaCurves)
{
    project.recalc = false;
    FakeFormula& readsXF = graphs.add(0, {kXF});
    FakeFormula& readsA = graphs.add(0, {kArrayA});
    // A user array is no built-in one: its readers are computed at once.
    updates.UpdateCurvesUsingArray(kArrayA);
    EXPECT_EQ(readsA.evaluations, 1);
    // The first call has drawn the graph already, so the second is measured against this count:
    // marking readsXF as waiting must not draw anything, as an undeferred draw would compute it
    // here.
    const int drawn = graphs.graphs[0].refreshes + graphs.graphs[0].redraws;

    updates.UpdateCurvesUsingArray(-1);
    EXPECT_EQ(readsXF.evaluations, 0);
    EXPECT_EQ(readsXF.eq.updateWord, 1);
    EXPECT_EQ(readsA.eq.updateWord, 0);
    EXPECT_EQ(graphs.graphs[0].refreshes + graphs.graphs[0].redraws, drawn);
    ExpectWordsRestored();

    updates.OnUpdateFormulaCurves();
    EXPECT_EQ(readsXF.evaluations, 1);
    EXPECT_EQ(readsXF.eq.updateWord, 0);
    EXPECT_EQ(graphs.published, 1);
    ExpectWordsRestored();
}

TEST_F(CurveUpdateDrivers, WithRecalculationBuiltInArrayReadersAreComputedAtOnce)
{
    FakeFormula& readsXF = graphs.add(0, {kXF});
    updates.UpdateCurvesUsingArray(-1);
    EXPECT_EQ(readsXF.evaluations, 1);
    EXPECT_EQ(readsXF.eq.updateWord, 0);
}

// -2 stands for new model data. The formula of graph 1 reads no array, but the graph shows model
// curves and is therefore drawn too. The sum below accepts a refresh or a redraw, but just one of
// them.
TEST_F(CurveUpdateDrivers, ModelDataChangeMovesEverySliderAndRefreshesGraphsOfModelCurves)
{
    FakeFormula& readsFT = graphs.add(0, {kFT});
    graphs.add(1, {});
    graphs.graphs[1].modelCurves = true;
    updates.UpdateCurvesUsingArray(-2);
    EXPECT_EQ(readsFT.evaluations, 1);
    for (FakeGraph& graph : graphs.graphs) {
        EXPECT_EQ(graph.sliderTime, 7.5);
        EXPECT_EQ(graph.refreshes + graph.redraws, 1);
    }
    ExpectWordsRestored();

    // Without graphs there is no slider to move, and the latest time goes to the time bar instead.
    graphs.graphs.clear();
    updates.UpdateCurvesUsingArray(-2);
    EXPECT_EQ(graphs.fittedTime, 7.5);
}

// The program windows are refreshed once a time synchronisation pass is
// over, not by each graph it redraws, and only when some graph has formulas.
TEST_F(CurveUpdateDrivers, ATimeSyncPassRefreshesTheProgramWindowsOnceAtItsEnd)
{
    graphs.add(1, {});
    // The start values differ from those expected, so the checks fail if the pass does not run its
    // callback.
    bool refreshOnRedraw = true;
    int32_t propagation = 0;
    updates.RunTimeSyncPass([&] {
        refreshOnRedraw = windows.refreshProgramsOnRedraw();
        propagation = windows.formulaPropagation();
        EXPECT_EQ(project.documentRefreshes, 0);
    });
    EXPECT_FALSE(refreshOnRedraw);
    EXPECT_EQ(propagation, 1) << "the formula update request is set";
    EXPECT_EQ(project.documentRefreshes, 1);
    ExpectWordsRestored();

    graphs.graphs.clear();
    graphs.graphs.resize(2);
    updates.RunTimeSyncPass([] {});
    EXPECT_EQ(project.documentRefreshes, 1) << "no graph has formulas";
    ExpectWordsRestored();
}

// New model data: the formulas that read formula curves are marked to be
// computed with their graphs, and the program windows are refreshed once.
TEST_F(CurveUpdateDrivers, AModelDataPassMarksTheFormulaCurveReadersFirst)
{
    FakeFormula& readsFA = graphs.add(0, {kFA});
    FakeFormula& readsNothing = graphs.add(1, {});
    int wordDuringPass = -1;
    updates.RunModelDataPass([&] {
        wordDuringPass = readsFA.eq.updateWord;
        EXPECT_FALSE(windows.refreshProgramsOnRedraw());
    });
    EXPECT_EQ(wordDuringPass, 1);
    EXPECT_EQ(readsNothing.eq.updateWord, 0);
    EXPECT_EQ(project.documentRefreshes, 1);
    ExpectWordsRestored();
}

TEST_F(CurveUpdateDrivers, FormulaReadersAreMarkedFromAGivenFormulaOn)
{
    graphs.add(0, {kXF});
    graphs.add(0, {kFA});
    graphs.add(0, {kNF});
    graphs.add(1, {kXF});
    graphs.add(1, {kFA}).code.abortState = 2; // cut short by Break: left alone
    graphs.add(1, {kFA}).eq.errorFlag = 1;    // still fails to compile
    // Starts at formula 1 of graph 0. The XF reader before it keeps 0, while the XF reader at
    // place 0 of graph 1 gets 2, so the formula number limits the first graph alone. The NF reader
    // stays 0 with these flags and is marked 1 by the second call, which swaps them.
    updates.UpdateFormulaCurvesFrom(true, false, 0, 1);
    std::vector<int> words;
    for (FakeGraph& graph : graphs.graphs)
        for (FakeFormula& formula : graph.formulas)
            words.push_back(formula.eq.updateWord);
    EXPECT_EQ(words, (std::vector<int>{0, 2, 0, 2, 0, 0}));
    EXPECT_EQ(graphs.at(1, 2).compiles, 1);
    EXPECT_EQ(windows.formulaPropagation(), 2);

    updates.UpdateFormulaCurvesFrom(false, true, 0, 2);
    EXPECT_EQ(graphs.at(0, 2).eq.updateWord, 1);
}

// A formula computed outside the drivers hands its change on to the
// formulas that read formula values while the propagation word asks for it.
struct HandOnCase {
    const char* name;
    // The propagation word before the call; with newState, recalc and deferred it is the input of
    // a row. handsOn is the expected result and readerWord the mark expected on the reader: 2 to
    // be computed when the change is finished, 1 to wait, 0 for none.
    int32_t word;
    bool newState;
    bool recalc;
    bool deferred;
    bool handsOn;
    int readerWord;
};

TEST_F(CurveUpdateDrivers, AComputedFormulaMarksTheFormulaReadersWhileTheWordAsks)
{
    // With word 1 the mark is 2, and drops to 1 when recalculation is off or updates are deferred;
    // -1 gives 2 even without recalculation. Once handed on (2), a further formula is passed over
    // unless it comes with a new state. At 0 or -2 nothing is handed on, not even with newState.
    const HandOnCase cases[] = {
        {"armed", 1, false, true, false, true, 2},
        {"armed, without recalculation", 1, false, false, false, true, 1},
        {"armed, updates deferred", 1, false, true, true, true, 1},
        {"urgent, without recalculation", -1, false, false, false, true, 2},
        {"handed on already", 2, false, true, false, false, 0},
        {"a new state of a graph", 2, true, true, false, true, 2},
        {"a driver runs", 0, true, true, false, false, 0},
        {"a driver runs and holds it back", -2, true, true, false, false, 0},
    };
    for (const HandOnCase& c : cases) {
        SCOPED_TRACE(c.name);
        graphs.graphs.clear();
        FakeFormula& source = graphs.add(0, {kFA}); // reads formula values itself
        source.eq.updateWord = 1;
        FakeFormula& reader = graphs.add(1, {kXF});
        FakeFormula& other = graphs.add(1, {kArrayA});
        windows.setFormulaPropagation(c.word);
        windows.setDeferCurveUpdates(c.deferred);
        project.recalc = c.recalc;

        // source reads formula values itself, so it would be marked as a reader too if its place
        // (0, 0) were not left out.
        EXPECT_EQ(updates.FollowComputedFormula(0, 0, c.newState), c.handsOn);
        EXPECT_EQ(reader.eq.updateWord, c.readerWord);
        EXPECT_EQ(other.eq.updateWord, 0);
        EXPECT_EQ(source.eq.updateWord, c.handsOn ? 0 : 1) << "the computed formula's own mark goes";
        EXPECT_EQ(windows.formulaPropagation(), c.handsOn ? 2 : c.word);
        EXPECT_EQ(reader.evaluations, 0) << "computed once the change is over";
    }
}

// Once the change is over, the readers marked to be made now are computed,
// again while one of them changed, and each graph is refreshed once without
// its X window moving; a hidden reader's graph is only redrawn.
TEST_F(CurveUpdateDrivers, FinishingAHandOnComputesTheReadersUntilTheyAgree)
{
    double source = 1;
    FakeFormula& second = graphs.add(0, {kFA}); // reads `first`, which comes after it
    FakeFormula& first = graphs.add(1, {kFA});
    FakeFormula& hidden = graphs.add(2, {kFA}, false);
    FakeFormula& waiting = graphs.add(2, {kFA});
    first.compute = [&] { return std::vector<double>{10 * source}; };
    second.compute = [&] { return std::vector<double>{first.values.empty() ? 0 : first.values[0] + 1}; };
    hidden.compute = [] { return std::vector<double>{0}; };
    // -1, -1 is no formula's place, so no reader is left out as the source.
    ASSERT_TRUE(updates.FollowComputedFormula(-1, -1, false));
    waiting.eq.updateWord = 1;    // waits for "Update formula curves"
    waiting.eq.ownPointCount = 5; // which no redraw computes
    source = 2;

    // Graph 0 is computed before graph 1. Round one gives second {0}, as first has no values yet,
    // then first {20} from a source of 2. Round two gives second {21}; round three finds nothing
    // changed and ends the loop.
    updates.FinishHandingOn(true);
    EXPECT_EQ(first.values, std::vector<double>{20});
    EXPECT_EQ(second.values, std::vector<double>{21});
    EXPECT_EQ(second.evaluations, 3) << "the third round changes nothing";
    EXPECT_EQ(waiting.evaluations, 0);
    EXPECT_EQ(waiting.eq.updateWord, 1);
    for (int g : {0, 1}) {
        EXPECT_EQ(graphs.graphs[g].valueRefreshes, 1) << g;
        EXPECT_EQ(graphs.graphs[g].refreshes, 0) << g;
    }
    EXPECT_EQ(graphs.graphs[2].redraws, 1);
    EXPECT_EQ(project.documentRefreshes, 1);
    EXPECT_EQ(windows.formulaPropagation(), 1) << "the next computation is a new change";

    // Readers that never agree are computed at most once per reader.
    first.compute = [&] { return std::vector<double>{second.values[0] + 1}; };
    // Leaves two readers, which caps the rounds at two: first and second each add 1 to the other,
    // so they would go on growing without end. hidden and waiting refer to erased formulas from
    // here on and must not be used.
    graphs.graphs[2].formulas.clear();
    ASSERT_TRUE(updates.FollowComputedFormula(-1, -1, false));
    updates.FinishHandingOn(true);
    EXPECT_EQ(second.evaluations, 3 + 2);
    EXPECT_EQ(first.evaluations, 3 + 2);
}

// While a fit computes on its own thread, or without recalculation, the
// marks stay and nothing is computed; the next computation is a new change.
TEST_F(CurveUpdateDrivers, FinishingAHandOnWithoutComputingKeepsTheMarks)
{
    FakeFormula& reader = graphs.add(0, {kFA});
    // The first round has recalculation on and calls FinishHandingOn(false), the second has it off
    // and calls FinishHandingOn(true), so either one alone stops the computing. The second hand-on
    // succeeds because the first finish set the word back to 1.
    for (bool recalc : {true, false}) {
        // On while the readers are marked: without recalculation an armed word would mark them 1,
        // not 2.
        project.recalc = true;
        ASSERT_TRUE(updates.FollowComputedFormula(-1, -1, false));
        project.recalc = recalc;
        updates.FinishHandingOn(!recalc);
        EXPECT_EQ(reader.evaluations, 0);
        EXPECT_EQ(reader.eq.updateWord, 2);
        EXPECT_EQ(windows.formulaPropagation(), 1);
    }
}

// Subroutine 0 reads the user array, subroutine 1 calls subroutine 0.
class ProgramChange : public CurveUpdateDrivers {
protected:
    void SetUp() override
    {
        OPDATA& reader = project.subroutines.emplace_back();
        reader.arrayRead.assign(kUserArrays + formula::kBuiltInArrayCount, 0);
        reader.arrayRead[kArrayA] = 1;
        OPDATA& caller = project.subroutines.emplace_back();
        // subDepends has one entry per subroutine, 1 where it is called: {1, 0} is a call of
        // subroutine 0 alone.
        caller.subDepends = {1, 0};
        caller.callsSubroutines = 1;
    }
    FakeFormula& calling(int graph, std::vector<std::uint8_t> subroutines)
    {
        FakeFormula& formula = graphs.add(graph, {});
        formula.code.subDepends = std::move(subroutines);
        formula.code.callsSubroutines = 1;
        formula.eq.ownPointCount = -100; // its grid is built by the first computation
        return formula;
    }
};

TEST_F(ProgramChange, RemovingASubroutineComputesItsCallersAndForgetsItsNumber)
{
    FakeFormula& callsFirst = calling(0, {1, 1});
    FakeFormula& callsSecond = calling(1, {0, 1});
    graphs.add(1, {});
    // Removes subroutine 0. Each caller's list loses its first entry, so {1, 1} and {0, 1} both
    // become {1}, now meaning the former subroutine 1. callsSecond reached subroutine 0 through
    // subroutine 1 and not by a direct call, and is not computed.
    updates.UpdateCurvesAfterProgramChange(false, 0);

    EXPECT_EQ(project.subroutines.size(), 1u);
    EXPECT_EQ(callsFirst.code.subDepends, (std::vector<std::uint8_t>{1}));
    EXPECT_EQ(callsSecond.code.subDepends, (std::vector<std::uint8_t>{1}));
    EXPECT_EQ(callsFirst.evaluations, 1);
    EXPECT_EQ(callsSecond.evaluations, 0);
    EXPECT_EQ(graphs.graphs[0].refreshes, 1);
    EXPECT_EQ(graphs.graphs[1].refreshes + graphs.graphs[1].redraws, 0);
    EXPECT_GE(project.recompiles, 2);
    ExpectWordsRestored();
}

TEST_F(ProgramChange, AnsweringNoLeavesTheDependentCurvesWaitingForUpdateFormulaCurves)
{
    FakeFormula& callsFirst = calling(0, {1, 0});
    // A grid of its own, which the fake's refresh and redraw pass over, so a computation could
    // come from the driver alone.
    callsFirst.eq.ownPointCount = 50;
    project.answer = false;
    // -1 removes every subroutine. The question is about one curve; the answer No leaves it
    // uncomputed with status 1, while its subDepends shrinks to nothing along with the
    // subroutines.
    updates.UpdateCurvesAfterProgramChange(true, -1);
    EXPECT_EQ(project.askedFor, 1);
    EXPECT_EQ(callsFirst.evaluations, 0);
    EXPECT_EQ(callsFirst.eq.status, 1);
    EXPECT_TRUE(project.subroutines.empty());
    EXPECT_TRUE(callsFirst.code.subDepends.empty());
    ExpectWordsRestored();
}

TEST_F(ProgramChange, TheProjectWritersCompilationLeavesWaitingCurvesWaiting)
{
    FakeFormula& waiting = graphs.add(0, {kXF});
    waiting.eq.updateWord = 1;
    // The fake computes a waiting curve on any refresh or redraw that is not deferred, so a count
    // of 0 shows that its graph had none during the call.
    updates.ForceUpdateProgramCurves();
    EXPECT_EQ(waiting.evaluations, 0);
    EXPECT_EQ(waiting.eq.updateWord, 1);
    EXPECT_FALSE(windows.deferCurveUpdates());
}

// Removing a subroutine in a real project: the later subroutines move down
// a number and so do the call opcodes of the library functions after them.
TEST(SubroutineRemoval, LaterSubroutinesAndLibraryFunctionsMoveDownAnOpcode)
{
    auto app = std::make_unique<CGraphApp>();
    Subroutines& subroutines = app->workspace().subroutines();
    for (const char* name : {"first", "second", "third"})
        subroutines.Add(name, "p*2", {});
    formula::UserFunction library;
    library.name = "lib";
    library.declaredCount = 1;
    library.address = reinterpret_cast<void*>(&formula::CompileProgram); // bound, never called
    app->workspace().dllFunctions().functions.push_back(library);
    app->workspace().dllFunctions().count = 1;
    for (int s = 0; s < 3; ++s) {
        subroutines.arguments[s].count = 1;
        subroutines.arguments[s].formalList = "p";
    }
    WorkspaceCurveProject project(app->formulas(), app->workspace(), app->host(), app->settings());
    project.RecompileAllSubroutines(-1);

    WindowState windows;
    FakeGraphs graphs(windows);
    FakeFormula& formula = graphs.add(0, {});
    formula::FormulaGraph graph;
    // Compiles the same text into the same records each time, so a change of opcodes comes from
    // the project. On failure ASSERT_EQ leaves just the lambda, and the test goes on.
    auto compile = [&] {
        formula::CompileProgram(app->formulas(), "third(X)+lib(X)", &formula.eq, &formula.code, &graph, -1, 0);
        ASSERT_EQ(formula.eq.errorFlag, 0) << formula.eq.message;
    };
    // Collects the opcodes from kFirstUserCode on, in code order. The formula has two, one for the
    // subroutine call and one for the library call.
    auto userOpcodes = [&] {
        std::vector<int> opcodes;
        for (const formula::Instruction& in : formula.code.instructions)
            if (in.opcode >= formula::kFirstUserCode)
                opcodes.push_back(in.opcode);
        return opcodes;
    };
    compile();
    const std::vector<int> before = userOpcodes();
    ASSERT_EQ(before.size(), 2u);

    // Removing number 1 brings "third" from 2 to 1. The opcodes in the formula's compiled code are
    // stale from here until it is compiled again below.
    project.removeSubroutine(1);
    project.RecompileAllSubroutines(-1);
    compile();
    EXPECT_EQ(subroutines.Count(), 2);
    EXPECT_EQ(subroutines.equations[1].name, "third");
    EXPECT_EQ(userOpcodes(), (std::vector<int>{before[0] - 1, before[1] - 1}));
}

// Two subroutines that call each other, both broken by a global parameter
// that is missing: once it is there, recompiling all subroutines mends both.
// The first pass looks past the callees' errors, or each would keep failing
// for the other's old error.
TEST(RecompileAllSubroutines, SubroutinesThatCallEachOtherMendTogether)
{
    auto app = std::make_unique<CGraphApp>();
    Subroutines& subroutines = app->workspace().subroutines();
    subroutines.Add("subA", "subB(p)+gpar", {});
    subroutines.Add("subB", "subA(p)+gpar", {});
    for (int s = 0; s < 2; ++s) {
        subroutines.arguments[s].count = 1;
        subroutines.arguments[s].formalList = "p";
    }
    WorkspaceCurveProject project(app->formulas(), app->workspace(), app->host(), app->settings());
    project.RecompileAllSubroutines(-1);
    ASSERT_EQ(subroutines.equations[0].errorFlag, 1);
    ASSERT_EQ(subroutines.equations[1].errorFlag, 1);

    GlobalParameters& globals = app->workspace().globalParameters();
    // The parameters, their values and the count describe one list and are set together.
    globals.parameters.push_back({"gpar", 1.0, ""});
    globals.values.push_back(1.0);
    globals.count = 1;
    project.RecompileAllSubroutines(-1);
    EXPECT_EQ(subroutines.equations[0].errorFlag, 0) << subroutines.equations[0].message;
    EXPECT_EQ(subroutines.equations[1].errorFlag, 0) << subroutines.equations[1].message;

    // A callee broken on its own breaks its caller in a later pass.
    subroutines.texts[1] = "subA(p)+";
    // The text of subB now ends in an operator, an error of its own, whereas subA's text is
    // unchanged and fails through its callee.
    project.RecompileAllSubroutines(-1);
    EXPECT_EQ(subroutines.equations[1].errorFlag, 1);
    EXPECT_EQ(subroutines.equations[0].message, "There are errors in subroutine \"subB\".");
}

// A subroutine that depends on nothing of the project and compiled cleanly
// keeps its code, unless it is the one named to be compiled in any case.
TEST(RecompileAllSubroutines, ASelfContainedSubroutineIsCompiledOnlyWhenNamed)
{
    auto app = std::make_unique<CGraphApp>();
    Subroutines& subroutines = app->workspace().subroutines();
    subroutines.Add("twice", "2*p", {});
    subroutines.arguments[0].count = 1;
    subroutines.arguments[0].formalList = "p";
    WorkspaceCurveProject project(app->formulas(), app->workspace(), app->host(), app->settings());
    project.RecompileAllSubroutines(-1);
    ASSERT_EQ(subroutines.equations[0].errorFlag, 0);

    // A text that cannot compile shows whether the compiler ran: the flag stays 0 with -1, which
    // names no subroutine, and turns 1 when number 0 is named.
    subroutines.texts[0] = "2*";
    project.RecompileAllSubroutines(-1);
    EXPECT_EQ(subroutines.equations[0].errorFlag, 0);
    project.RecompileAllSubroutines(0);
    EXPECT_EQ(subroutines.equations[0].errorFlag, 1);
}

} // namespace

// Each formula but plain carries one reason to be compiled, so the counts show which reasons a
// driver goes by: subroutine calls and errors after a subroutine change, library calls and array
// reads as well for RecompileAllPrograms.
TEST_F(CurveUpdateDrivers, ASubroutineChangeCompilesOnlySubroutineCallersAndBrokenFormulas)
{
    FakeFormula& callsSubroutine = graphs.add(0, {});
    callsSubroutine.code.callsSubroutines = 1;
    FakeFormula& broken = graphs.add(0, {});
    broken.eq.errorFlag = 1;
    FakeFormula& callsLibrary = graphs.add(0, {});
    callsLibrary.code.callsDll = 1;
    FakeFormula& readsArray = graphs.add(0, {kArrayA});
    FakeFormula& plain = graphs.add(0, {});

    updates.RecompileAfterSubroutineChange();
    EXPECT_EQ(project.recompiles, 1);
    // A computed curve compiles once more on its way.
    EXPECT_GT(callsSubroutine.compiles, 0);
    EXPECT_EQ(callsSubroutine.evaluations, 1);
    EXPECT_GT(broken.compiles, 0);
    EXPECT_EQ(callsLibrary.compiles + readsArray.compiles + plain.compiles, 0);
    EXPECT_EQ(callsLibrary.evaluations, 0);

    updates.RecompileAllPrograms();
    EXPECT_GT(callsLibrary.compiles, 0);
    EXPECT_EQ(callsLibrary.evaluations, 1);
    EXPECT_GT(readsArray.compiles, 0);
    EXPECT_EQ(plain.compiles, 0);
}

TEST_F(CurveUpdateDrivers, AppliedGlobalParametersComputeTheFormulasThatUseThem)
{
    FakeFormula& usesGlobals = graphs.add(0, {});
    usesGlobals.code.usesGlobals = 1;
    // With 101 points of its own the curve is passed over by the fake's refresh, so the one
    // evaluation is the driver's.
    usesGlobals.eq.ownPointCount = 101;
    FakeFormula& usesArrays = graphs.add(1, {kArrayA});
    usesArrays.code.usesUserArrays = 1;
    FakeFormula& broken = graphs.add(1, {});
    broken.eq.errorFlag = 1;
    FakeFormula& unrelated = graphs.add(1, {});

    updates.UpdateCurvesAfterGlobalParameters();

    EXPECT_EQ(project.recompiles, 1);
    EXPECT_GE(project.documentRefreshes, 1);
    for (FakeFormula* formula : {&usesGlobals, &usesArrays, &broken})
        EXPECT_GE(formula->compiles, 1);
    EXPECT_EQ(usesGlobals.evaluations, 1);
    EXPECT_EQ(usesArrays.evaluations, 1);
    EXPECT_EQ(unrelated.compiles, 0);
    EXPECT_EQ(unrelated.evaluations, 0);
    EXPECT_EQ(graphs.graphs[0].refreshes, 1);
    EXPECT_EQ(graphs.graphs[1].refreshes, 1);
}

TEST_F(CurveUpdateDrivers, AnExpressionsSideEffectsComputeTheCurvesThatReadWhatChanged)
{
    project.subroutines.emplace_back().usesLocals = 1;
    FakeFormula& usesGlobals = graphs.add(0, {});
    usesGlobals.code.usesGlobals = 1;
    FakeFormula& usesArrays = graphs.add(0, {kArrayA});
    usesArrays.code.usesUserArrays = 1;
    FakeFormula& callsSubroutine = graphs.add(0, {});
    callsSubroutine.code.subDepends = {1};
    FakeFormula& brokenGlobals = graphs.add(0, {});
    brokenGlobals.code.usesGlobals = 1;
    // Uses globals like the first formula, but its error keeps it from being computed in the
    // globals case.
    brokenGlobals.eq.errorFlag = 1;
    FakeFormula& ownLocals = graphs.add(1, {});
    ownLocals.code.usesLocals = 1;
    FakeFormula& otherLocals = graphs.add(1, {});
    otherLocals.code.usesLocals = 1;

    const std::vector<FakeFormula*> all = {&usesGlobals,   &usesArrays, &callsSubroutine,
                                           &brokenGlobals, &ownLocals,  &otherLocals};
    struct Case {
        const char* name;
        // In order: arrays, globals and locals changed; then the subroutine, or the graph and
        // formula, whose locals they are, with -1 for none. {false, false, true, -1, 1, 0} is thus
        // formula 0 of graph 1, which is ownLocals and not otherLocals. The last row gives numbers
        // but sets no flag, and computes nothing.
        CurveUpdates::ExpressionEffects effects;
        std::vector<FakeFormula*> computed;
    } cases[] = {
        {"globals", {false, true, false, -1, -1, -1}, {&usesGlobals}},
        {"arrays", {true, false, false, -1, -1, -1}, {&usesArrays}},
        {"a subroutine's locals", {false, false, true, 0, -1, -1}, {&callsSubroutine}},
        {"a formula's locals", {false, false, true, -1, 1, 0}, {&ownLocals}},
        {"nothing", {false, false, false, 0, 1, 0}, {}},
    };
    for (const Case& c : cases) {
        for (FakeFormula* formula : all)
            formula->evaluations = 0;
        updates.UpdateCurvesAfterExpression(c.effects);
        for (FakeFormula* formula : all) {
            const bool expected = std::find(c.computed.begin(), c.computed.end(), formula) != c.computed.end();
            EXPECT_EQ(formula->evaluations > 0, expected) << c.name;
        }
    }
}
