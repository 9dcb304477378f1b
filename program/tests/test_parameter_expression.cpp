// Parameters' expressions calculated in the scope of their dialog, with the
// dialog's rows standing in for the stored parameters, and the stores put
// back whatever the calculation did.
#include "program/ParameterExpression.h"

#include "core/GraphApp.h"
#include "formula/BreakDialogHook.h"
#include "formula/Compiler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace program {
namespace {

TEST(ParameterExpression, AssignmentsAreToldFromComparisons)
{
    // An assignment is an equals sign that is not part of ==, <=, >= or !=. The second text has a
    // comparison first, so the search must go on past it.
    EXPECT_TRUE(ContainsAssignment("A=1"));
    EXPECT_TRUE(ContainsAssignment("A==1 + (b=2)"));
    for (const char* comparison : {"A==1", "A<=1", "A>=1", "A!=1", "2*A"})
        EXPECT_FALSE(ContainsAssignment(comparison)) << comparison;
}

TEST(ParameterExpression, RowsStandInForTheStoredParametersWhileCalculating)
{
    CGraphApp app;
    GlobalParameters& stored = app.workspace().globalParameters();
    stored.parameters = {{"A", 10.0, ""}};
    stored.values = {10.0};
    stored.count = 1;
    // Kept to check that the very same buffer is put back at the end, not a copy with equal
    // values.
    const double* live = stored.values.data();

    int recompiles = 0;
    ParameterCalculation::Hooks hooks;
    hooks.recompileSubroutines = [&] { ++recompiles; };
    ParameterCalculation calculation(app.formulas(), app.workspace(), hooks, false, {});
    // The row's value is what counts, not its expression: A is 4 although its text says 2 and the
    // store holds 10, so A*3 gives 12. B exists only as a row, and B+1 gives 2.
    calculation.Install({{"A", 4.0, "2"}, {"B", 1.0, "A*3"}}); // B is not applied yet
    EXPECT_EQ(calculation.Calculate("A*3", "B", false).value, 12.0);
    EXPECT_EQ(calculation.Calculate("B+1", "C", false).value, 2.0);
    // Changes row 0, A, without a new Install, and the next calculation sees it: 2*3 = 6.
    calculation.SetInstalledValue(0, 2.0);
    EXPECT_EQ(calculation.Calculate("A*3", "B", false).value, 6.0);

    const ExpressionOutcome compiled = calculation.Calculate("A*", "B", true);
    EXPECT_TRUE(compiled.failed);
    EXPECT_FALSE(compiled.message.empty());
    EXPECT_TRUE(std::isnan(compiled.value));

    // Refused with a message of its own and a NaN value, so A keeps its value.
    const ExpressionOutcome assigned = calculation.Calculate("A=1", "B", false);
    EXPECT_TRUE(assigned.failed);
    EXPECT_EQ(assigned.message, "Error: an expression can not contain the assignment operator.");
    EXPECT_TRUE(std::isnan(assigned.value));

    calculation.End();
    // Two recompiles for the whole span from Install to End, although five expressions were
    // calculated in between.
    EXPECT_EQ(recompiles, 2);
    // B was only a row, so it is gone, and A has its stored 10 again, not the 4 or 2 used
    // meanwhile.
    ASSERT_EQ(app.workspace().globalParameters().Count(), 1);
    EXPECT_EQ(app.workspace().globalParameters().values.data(), live);
    EXPECT_EQ(app.workspace().globalParameters().values[0], 10.0);
}

// A project with a formula of a graph of coordinate functions that has the
// local parameter a, and a subroutine with the local parameter s.
class ScopedExpressionTest : public ::testing::Test {
protected:
    // The locals are entered in a record before its text is compiled, because "a*X" and the body
    // of twice() refer to them by name. Both subroutines are added before the loop that compiles
    // them.
    void SetUp() override
    {
        formulaRecord.localCount = 1;
        formulaRecord.locals[0] = {"a", 3.0, ""};
        formula::CompileProgram(app.formulas(), "a*X", &formulaRecord, &formulaCode, &coordinateGraph, -1, 0);
        ASSERT_EQ(formulaRecord.errorFlag, 0) << formulaRecord.message;
        // The record says 3 and the live value 4, so a result tells which of the two was read.
        formulaCode.localValues[0] = 4.0; // what a calculation left

        Subroutines& subroutines = app.workspace().subroutines();
        formula::FUNCARGINFO formals;
        formals.count = 1;
        formals.signatures[0] = formula::kFormalReference;
        formals.formalList = "loc(v)";
        // Doubles what its argument points at, and returns its local s.
        subroutines.Add("twice", "v = v*2\r\ns", formals);
        // Never ends by itself; the break test needs a calculation that has to be stopped from
        // outside.
        subroutines.Add("endless", "i=0\r\nwhile (1) i=i+1\r\ni", {});
        subroutines.equations[0].localCount = 1;
        subroutines.equations[0].locals[0] = {"s", 5.0, ""};
        for (int k = 0; k < subroutines.Count(); ++k)
            formula::CompileProgram(app.formulas(), subroutines.texts[k], &subroutines.equations[k],
                                    &subroutines.codes[k], nullptr, k, 0);
    }

    // Points at the fixture's own record and code, so a test can see there what a calculation
    // wrote and what was put back.
    ExpressionScope FormulaScope()
    {
        ExpressionScope scope;
        scope.graph = &coordinateGraph;
        scope.graphNumber = 1;
        scope.record = &formulaRecord;
        scope.code = &formulaCode;
        scope.formula = 0;
        return scope;
    }
    // Points into the workspace's store, where twice() finds its local s, and has no graph.
    ExpressionScope SubroutineScope()
    {
        ExpressionScope scope;
        Subroutines& subroutines = app.workspace().subroutines();
        scope.record = &subroutines.equations[0];
        scope.code = &subroutines.codes[0];
        scope.subroutine = 0;
        return scope;
    }
    // Recompiles the subroutines just as SetUp does, and merely records the other two calls. The
    // hooks capture the fixture, so a calculation that holds them must not outlive it.
    ParameterCalculation::Hooks CountingHooks()
    {
        ParameterCalculation::Hooks hooks;
        hooks.recompileSubroutines = [this] {
            Subroutines& subroutines = app.workspace().subroutines();
            for (int k = 0; k < subroutines.Count(); ++k)
                formula::CompileProgram(app.formulas(), subroutines.texts[k], &subroutines.equations[k],
                                        &subroutines.codes[k], nullptr, k, 0);
        };
        hooks.refreshProgramDocuments = [this] { ++refreshes; };
        hooks.updateCurves = [this](const ExpressionChanges& changes) { updates.push_back(changes); };
        return hooks;
    }

    CGraphApp app;
    formula::FormulaGraph coordinateGraph{false, 0};
    formula::FormulaGraph timeGraph{true, 0};
    formula::EQDATA formulaRecord;
    formula::OPDATA formulaCode;
    int refreshes = 0;
    std::vector<ExpressionChanges> updates;
};

TEST_F(ScopedExpressionTest, EachDialogCalculatesInItsOwnScope)
{
    ExpressionScope time;
    time.graph = &timeGraph;
    time.graphNumber = 2;
    time.time = 2.5;
    struct Case {
        const char* name;
        ExpressionScope scope;
        // True when the rows are the program's local parameters, false when they are the global
        // ones.
        bool locals;
        std::vector<formula::PARMDATA> rows;
        const char* expression;
        double value; // NaN: refused
    } cases[] = {
        {"T in a time graph", time, false, {}, "T*2", 5.0},
        {"curGraph", time, false, {}, "curGraph", 3.0},
        {"T without a graph", {}, false, {}, "T", NAN},
        {"live local of the program (global list)", FormulaScope(), false, {}, "a+1", 5.0},
        {"working local (local list)", FormulaScope(), true, {{"a", 7.0, ""}}, "a*2", 14.0},
        // twice() returns its own s: the working one, installed in the store.
        {"working local of a subroutine", SubroutineScope(), true, {{"s", 6.0, ""}}, "twice(loc(s))", 6.0},
        {"assignment", FormulaScope(), true, {{"a", 7.0, ""}}, "a=1", NAN},
    };
    // A new calculation per case, ended before the checks, so no rows are left installed for the
    // next one. curGraph gives 3 for graph number 2, as it counts from 1. In the global list a is
    // the live 4, so a+1 is 5; in the local list the row's 7 replaces it, so a*2 is 14.
    for (const Case& c : cases) {
        ParameterCalculation calculation(app.formulas(), app.workspace(), CountingHooks(), c.locals, c.scope);
        calculation.Install(c.rows);
        const ExpressionOutcome outcome = calculation.Calculate(c.expression, "p", false);
        calculation.End();
        // NaN is not equal to itself, so a refusal can't be checked with EXPECT_EQ.
        if (std::isnan(c.value)) {
            EXPECT_TRUE(outcome.failed) << c.name;
            EXPECT_TRUE(std::isnan(outcome.value)) << c.name;
        } else {
            EXPECT_EQ(outcome.value, c.value) << c.name << ": " << outcome.message;
        }
    }
    // The program's stored records and values are as they were.
    EXPECT_EQ(formulaRecord.locals[0].value, 3.0);
    // The live value is 4 again, although two cases installed a row with a = 7.
    EXPECT_EQ(formulaCode.localValues[0], 4.0);
    EXPECT_EQ(app.workspace().subroutines().equations[0].locals[0].value, 5.0);
}

TEST_F(ScopedExpressionTest, SideEffectsReachTheRowsOrTheCurves)
{
    GlobalParameters& globals = app.workspace().globalParameters();
    globals.parameters = {{"g", 1.0, ""}};
    globals.values = {1.0};
    globals.count = 1;
    // The subroutines were compiled in SetUp, before g existed, so they are compiled again now
    // that it does.
    CountingHooks().recompileSubroutines();

    // The local list: twice() doubles the local a through its address; the
    // row takes the value, which waits for Apply.
    ParameterCalculation locals(app.formulas(), app.workspace(), CountingHooks(), true, FormulaScope());
    // Row 1 calls twice() with the address of a, so calculating it also changes row 0: 7 becomes
    // 14.
    ParameterList list({{"a", 7.0, ""}, {"r", 0.0, "twice(loc(a))"}}, true, false);
    EXPECT_TRUE(CalculateRow(list, 1, locals));
    EXPECT_EQ(list.row(0).value, 14.0);
    EXPECT_EQ(list.row(1).value, 5.0); // twice() returns its own s
    EXPECT_TRUE(updates.empty());
    // The doubled value went to the row alone; the program's live a keeps its 4, and no curve
    // update is asked for.
    EXPECT_EQ(formulaCode.localValues[0], 4.0);

    // The global list of the program's window: g doubled is a row change
    // that waits for Apply; the program's a doubled is a change of its live
    // value, whose curves are computed at once.
    ParameterCalculation global(app.formulas(), app.workspace(), CountingHooks(), false, FormulaScope());
    // r changes g, which is a row of this list, while q changes a, which belongs to the program
    // and is no row here. The two side effects therefore take different ways.
    ParameterList globalList({{"g", 1.0, ""}, {"r", 0.0, "twice(loc(g))"}, {"q", 0.0, "twice(loc(a))"}}, false, false);
    EXPECT_TRUE(CalculateRow(globalList, 1, global));
    EXPECT_EQ(globalList.row(0).value, 2.0);
    EXPECT_TRUE(updates.empty());
    CalculateRow(globalList, 2, global);
    // Stops the test if no update came, as the next lines read the first one.
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_TRUE(updates[0].locals);
    EXPECT_FALSE(updates[0].globals);
    EXPECT_FALSE(updates[0].arrays);
    // The live 4 doubled. Unlike the row values, this change stays after the calculation.
    EXPECT_EQ(formulaCode.localValues[0], 8.0);
    // The stored g is still 1, although its row now shows 2.
    EXPECT_EQ(globals.values[0], 1.0);
}

TEST_F(ScopedExpressionTest, TheStoresComeBackAfterAnErrorAndABreak)
{
    GlobalParameters& globals = app.workspace().globalParameters();
    globals.parameters = {{"g", 1.0, ""}};
    globals.values = {1.0};
    globals.count = 1;
    // The addresses of both buffers are kept, so that the checks in the loop can tell a restored
    // store from a rebuilt one.
    const double* globalValues = globals.values.data();
    Subroutines& subroutines = app.workspace().subroutines();
    const double* localValues = subroutines.codes[0].localValues.data();

    // Answers the Break dialog without a user, and keeps the former handler so that it can be put
    // back after the loop.
    formula::BreakDialogHandler previous = formula::setBreakDialogHandler([](formula::BreakCalcProgress&) {
        return true; // "Stop calculation"
    });
    // A compile error, then a calculation stopped in the Break dialog.
    for (const char* expression : {"p*", "endless()+p"}) {
        // The list holds two rows, p and s, while the subroutine's record has the single local s,
        // so a store that was not put back would show in the count as well.
        ParameterCalculation locals(app.formulas(), app.workspace(), CountingHooks(), true, SubroutineScope());
        ParameterList list({{"p", 9.0, expression}, {"s", 1.0, ""}}, true, false);
        CalculateRow(list, 0, locals);
        EXPECT_TRUE(std::isnan(list.row(0).value)) << expression;
        ParameterCalculation global(app.formulas(), app.workspace(), CountingHooks(), false, {});
        ParameterList globalList({{"p", 2.0, expression}, {"g", 1.0, ""}}, false, false);
        CalculateRow(globalList, 0, global);
        EXPECT_TRUE(std::isnan(globalList.row(0).value)) << expression;

        // Checked after the local and the global calculation, and for both expressions, so
        // leftovers of a failed compile and of a stopped run would both be found.
        EXPECT_EQ(subroutines.equations[0].localCount, 1) << expression;
        EXPECT_EQ(subroutines.equations[0].locals[0].value, 5.0) << expression;
        EXPECT_EQ(subroutines.codes[0].localValues.data(), localValues) << expression;
        EXPECT_EQ(globals.Count(), 1) << expression;
        EXPECT_EQ(globals.values.data(), globalValues) << expression;
    }
    // The loop uses EXPECT, which doesn't leave the test on a failure, so a failed check doesn't
    // skip this step and leave the handler to later tests.
    formula::setBreakDialogHandler(previous);
    // One refresh per calculated row: two expressions, each in a local and a global list, make 4,
    // so failed and stopped calculations are counted too.
    EXPECT_EQ(refreshes, 4);
}

} // namespace
} // namespace program
