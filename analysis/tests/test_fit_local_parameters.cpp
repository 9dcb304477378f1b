// A fit that varies a local parameter of a formula: the run control varies
// the value in the formula's own array of live values, which its code reads.
// A fit of a global parameter draws anew every graph whose formulas read one.
#include "analysis/FitRunControl.h"
#include "analysis/testing/FakeFitGraphs.h"
#include "analysis/testing/FitTestDoubles.h"
#include "core/GraphApp.h"
#include "formula/Compiler.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace analysis {
namespace {

// One graph of f(x): formula F1 and its data as free curve 1.
class OneGraph : public FitGraphSource {
public:
    OneGraph(formula::EQDATA& eq, formula::OPDATA& code)
        : m_eq(eq)
        , m_code(code)
    {
    }
    bool isTimeGraph(int) const override { return false; }
    FitCurveData freeCurve(int graph, int curve) const override
    {
        return graph == 0 && curve == 0 ? FitCurveData{x.data(), y.data(), static_cast<int>(x.size()), 0, "data"}
                                        : FitCurveData();
    }
    FitCurveData xDataset(int graph, int dataset) const override
    {
        return graph == 0 && dataset == 0 ? FitCurveData{x.data(), nullptr, static_cast<int>(x.size()), -1, {}}
                                          : FitCurveData();
    }
    FitFormula formula(int graph, int index) override
    {
        return graph == 0 && index == 0 ? FitFormula{&m_code, &m_eq, &m_graph, nullptr, 0, "F1"} : FitFormula();
    }

    void refreshGraph(int graph) override { refreshed.push_back(graph); }

    std::vector<double> x = {1, 2, 3, 4, 5};
    std::vector<double> y = {2.5, 5, 7.5, 10, 12.5};
    std::vector<int> refreshed;

private:
    formula::EQDATA& m_eq;
    formula::OPDATA& m_code;
    formula::FormulaGraph m_graph{false, 1};
};

// Formula 0 of graph 0 as the fitting function of free curve 0 (five points).
FitFunction FreeCurveFunction(const FittingState& fitting)
{
    FitFunction function;
    DATASETFITDATA dataset = fitting.fittedDatasetTemplate();
    dataset.dataset = -1;
    dataset.weightingDataset = -1;
    dataset.lastPoint = 4;
    function.datasets.push_back(dataset);
    function.datasetsInUse = 1;
    return function;
}

// Starts a fit of at most 100 iterations and waits for its end.
void RunFit(CGraphApp& app, FitGraphSource& graphs)
{
    testing::NoWindowThread windowThread;
    testing::WaitingObserver observer;
    FitRunControl control(
        {app.fitting(), app.workspace(), app.host(), app.formulas(), graphs, windowThread, observer, "%-.14g"});
    ASSERT_TRUE(control.StartFitting(100, 0));
    observer.ended.wait();
    control.OnFitEnded();
}

TEST(FitLocalParameters, AFittedLocalParameterConvergesInTheFormulasArray)
{
    CGraphApp app;
    formula::EQDATA eq;
    eq.localCount = 1;
    eq.locals[0] = {"a", 1.0, ""};
    formula::OPDATA code;
    const formula::FormulaGraph graph{false, 1};
    formula::CompileProgram(app.formulas(), "a*X", &eq, &code, &graph, -1, 0);
    ASSERT_EQ(eq.errorFlag, 0) << eq.message;
    ASSERT_EQ(code.localValues.count(), 1);
    EXPECT_EQ(code.localValues[0], 1.0); // the record's value

    FitState& state = app.fitting().state();
    FitFunction function = FreeCurveFunction(app.fitting());
    PARMFITDATA local = app.fitting().parameterTemplate();
    local.varied = local.listed = 1;
    local.initialValue = 1.0;
    function.localParms.push_back(local);
    state.functions.push_back(function);

    OneGraph graphs(eq, code);
    ASSERT_NO_FATAL_FAILURE(RunFit(app, graphs));
    EXPECT_NEAR(code.localValues[0], 2.5, 1e-9);
    // The code read the varied value: its curve now meets the data, and the
    // graph is computed anew with it.
    EXPECT_NEAR(state.results.sse, 0.0, 1e-12);
    EXPECT_EQ(graphs.refreshed, std::vector<int>{0});
}

TEST(FitLocalParameters, AFittedGlobalRedrawsEveryGraphWhoseFormulasReadGlobals)
{
    CGraphApp app;
    GlobalParameters& globals = app.workspace().globalParameters();
    globals.parameters.push_back({"A", 1.0, ""});
    globals.values.push_back(1.0);
    globals.count = 1;
    FakeFitGraphs graphs;
    for (const char* title : {"Fitted", "Other", "Without globals"}) {
        FakeFitGraphs::Graph& graph = graphs.AddGraph(false, title);
        graph.xDatasets = {{1, 2, 3, 4, 5}};
        graph.graph = {false, 1};
    }
    graphs.graphs[0].curves.push_back({"data", {2.5, 5, 7.5, 10, 12.5}, 0});
    const char* texts[] = {"A*X", "A+X", "2*X"};
    for (int g = 0; g < 3; ++g) {
        FakeFitGraphs::Formula& f = graphs.AddFormula(g, "F1");
        formula::CompileProgram(app.formulas(), texts[g], &f.eq, &f.code, &graphs.graphs[g].graph, -1, 0);
        ASSERT_EQ(f.eq.errorFlag, 0) << f.eq.message;
    }
    FitState& state = app.fitting().state();
    state.globalParms.assign(1, app.fitting().parameterTemplate());
    state.globalParms[0].varied = state.globalParms[0].listed = 1;
    state.functions.push_back(FreeCurveFunction(app.fitting()));

    ASSERT_NO_FATAL_FAILURE(RunFit(app, graphs));
    EXPECT_NEAR(globals.values[0], 2.5, 1e-9);
    std::sort(graphs.updated.begin(), graphs.updated.end());
    EXPECT_EQ(graphs.updated, (std::vector<int>{0, 1}));
}

// Which formulas a start takes: those whose code reads a varied parameter,
// by name or by its address handed to a subroutine; the others are left out
// before their compile errors count (a formula that does not compile reads
// nothing), and a start left with none says why.
TEST(FitLocalParameters, AStartTakesTheFormulasThatReadVariedParameters)
{
    const char* const withoutFormulas = "Formula parameters can not be optimized, because there are errors in some of "
                                        "the used formulas, or there are no formulas among the fitting functions.";
    struct Case {
        std::vector<const char*> formulas; // each fitted to the data, with a local parameter p
        bool varyGlobal, varyLocal;
        const char* refusal; // empty: the fit starts
    } cases[] = {
        {{"2*X"}, true, false, withoutFormulas},
        {{"A*X"},
         false,
         false,
         "Fitting is not possible, because the number of varied parameters or fitted points is zero."},
        {{"s(loc(A))*X"}, true, false, ""},
        {{"A*X", "2*X +"}, true, false, ""},
        {{"A*X +"}, true, false, withoutFormulas},
        {{"p*X +"}, false, true, "There are errors in some formulas that are used as fitting functions."},
    };
    for (const Case& c : cases) {
        CGraphApp app;
        GlobalParameters& globals = app.workspace().globalParameters();
        globals.parameters.push_back({"A", 1.0, ""});
        globals.values.push_back(1.0);
        globals.count = 1;
        formula::FUNCARGINFO byAddress;
        byAddress.count = 1;
        byAddress.signatures[0] = formula::kFormalReference;
        byAddress.formalList = "loc(r)";
        Subroutines& subroutines = app.workspace().subroutines();
        subroutines.Add("s", "r", byAddress);
        formula::CompileProgram(app.formulas(), "r", &subroutines.equations[0], &subroutines.codes[0], nullptr, 0, 0);
        ASSERT_EQ(subroutines.equations[0].errorFlag, 0) << subroutines.equations[0].message;

        FakeFitGraphs graphs;
        FakeFitGraphs::Graph& graph = graphs.AddGraph(false, "Graph");
        graph.xDatasets = {{1, 2, 3, 4, 5}};
        graph.graph = {false, 1};
        graph.curves.push_back({"data", {2.5, 5, 7.5, 10, 12.5}, 0});
        FitState& state = app.fitting().state();
        state.globalParms.assign(1, app.fitting().parameterTemplate());
        state.globalParms[0].varied = c.varyGlobal ? 1 : 0;
        for (int j = 0; j < static_cast<int>(c.formulas.size()); ++j) {
            FakeFitGraphs::Formula& f = graphs.AddFormula(0, "F", {"p"});
            formula::CompileProgram(app.formulas(), c.formulas[j], &f.eq, &f.code, &graphs.graphs[0].graph, -1, 0);
            FitFunction function = FreeCurveFunction(app.fitting());
            function.curve = j;
            function.localParms.assign(1, app.fitting().parameterTemplate());
            function.localParms[0].varied = c.varyLocal ? 1 : 0;
            state.functions.push_back(function);
        }

        testing::NoWindowThread windowThread;
        testing::WaitingObserver observer;
        FitRunControl control(
            {app.fitting(), app.workspace(), app.host(), app.formulas(), graphs, windowThread, observer, "%-.14g"});
        const bool started = control.StartFitting(100, 0);
        EXPECT_EQ(started, *c.refusal == 0) << c.formulas[0];
        if (started) {
            observer.ended.wait();
            control.OnFitEnded();
            EXPECT_NEAR(globals.values[0], 2.5, 1e-9) << c.formulas[0];
        } else {
            EXPECT_EQ(observer.messages, std::vector<std::string>{c.refusal}) << c.formulas[0];
        }
    }
}

} // namespace
} // namespace analysis
