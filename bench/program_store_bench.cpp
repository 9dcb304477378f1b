// The cost of inserting one subroutine among 200 that call each other in
// chains, with 100 formulas calling into them: the store renumbers the
// compiled code of every program in place, against compiling every
// subroutine and formula anew after the insertion.
// Subroutine k (k > 0) calls subroutine k - 1 with its one formal parameter;
// formula f calls subroutine 2 f + 1; one user array follows the subroutines.

#include "core/GraphApp.h"
#include "formula/Compiler.h"
#include "program/SubroutineStore.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <string>

namespace {

constexpr int kSubroutines = 200;
constexpr int kFormulas = 100;

struct Project {
    std::unique_ptr<CGraphApp> app = std::make_unique<CGraphApp>();
    std::deque<formula::EQDATA> formulaRecords;
    std::deque<formula::OPDATA> formulaCodes;
    std::vector<std::string> formulaTexts;
    formula::FormulaGraph graph{false, 0};
    double element = 1.0;

    Project()
    {
        formula::ARRAYDATA array = app->workspace().arrayTemplate();
        std::snprintf(array.name, sizeof array.name, "Arr");
        array.dimensionCount = 1;
        array.extents[0] = 1;
        array.strides[0] = 1;
        array.data = &element;
        UserArrays& arrays = app->workspace().userArrays();
        arrays.arrays.insert(arrays.arrays.begin(), array);
        arrays.views.emplace_back();
        arrays.count = 1;

        Subroutines& subroutines = this->subroutines();
        for (int k = 0; k < kSubroutines; ++k) {
            formula::FUNCARGINFO formals;
            formals.count = 1;
            formals.formalList = "x";
            const std::string text = k == 0 ? "x*2+Arr[1]" : "s" + std::to_string(k - 1) + "(x)+1";
            subroutines.Add("s" + std::to_string(k), text, formals);
        }
        CompileSubroutines();
        for (int f = 0; f < kFormulas; ++f) {
            formulaTexts.push_back("s" + std::to_string(2 * f + 1) + "(X)*Arr[1]");
            formulaRecords.emplace_back();
            formulaCodes.emplace_back();
        }
        CompileFormulas();
    }
    Subroutines& subroutines() { return app->workspace().subroutines(); }
    void CompileSubroutines()
    {
        Subroutines& s = subroutines();
        for (int k = 0; k < s.Count(); ++k)
            formula::CompileProgram(app->formulas(), s.texts[k], &s.equations[k], &s.codes[k], nullptr, k, 1);
    }
    void CompileFormulas()
    {
        for (int f = 0; f < kFormulas; ++f)
            formula::CompileProgram(app->formulas(), formulaTexts[f], &formulaRecords[f], &formulaCodes[f], &graph, -1,
                                    0);
    }
    program::SubroutineStore Store()
    {
        return program::SubroutineStore(subroutines(), [this](const std::function<void(formula::OPDATA&)>& visit) {
            for (formula::OPDATA& code : formulaCodes)
                visit(code);
        });
    }
};

// Insertion at the front (every program renumbered) and its removal again.
void BM_InsertAndRemoveWithRenumbering(benchmark::State& state)
{
    Project project;
    program::SubroutineStore store = project.Store();
    for (auto _ : state) {
        program::NewSubroutine added;
        added.equation.name = "FUNC1";
        store.Insert(0, std::move(added));
        store.RemoveUncalled(0);
    }
    state.counters["programs"] = kSubroutines + kFormulas;
}
BENCHMARK(BM_InsertAndRemoveWithRenumbering)->Unit(benchmark::kMicrosecond);

// The same insertion followed by compiling every subroutine and formula
// anew, as a store without renumbering would have to.
void BM_InsertAndRecompileEverything(benchmark::State& state)
{
    Project project;
    program::SubroutineStore store = project.Store();
    for (auto _ : state) {
        program::NewSubroutine added;
        added.equation.name = "FUNC1";
        store.Insert(0, std::move(added));
        project.CompileSubroutines();
        project.CompileFormulas();
        state.PauseTiming();
        store.RemoveUncalled(0);
        state.ResumeTiming();
    }
    state.counters["programs"] = kSubroutines + kFormulas;
}
BENCHMARK(BM_InsertAndRecompileEverything)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
