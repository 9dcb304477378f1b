// The cost of keeping formula curves up to date over 100 subroutines and 100
// formulas: one dependency question asked of every formula (each walks its
// whole call closure), and the update pass after a user array changed, with
// curve computation and drawing left out (they are the graph's cost).
// The subroutines form a chain 0 -> 1 -> ... -> 99 with a call back from 60
// to 20; subroutine 99 reads user array 0, formula f calls subroutine f.

#include "core/CurveUpdates.h"
#include "formula/CodeDependency.h"
#include "formula/Opcodes.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <vector>

namespace {

constexpr int kSubroutines = 100;
constexpr int kFormulas = 100;
constexpr int kGraphs = 4;
constexpr int kUserArrays = 1;
constexpr int kArrays = kUserArrays + formula::kBuiltInArrayCount;

struct CallGraph {
    std::vector<formula::OPDATA> subroutines = std::vector<formula::OPDATA>(kSubroutines);
    std::deque<formula::OPDATA> formulas;
    std::deque<formula::EQDATA> records;
    formula::DependencyTables tables;

    CallGraph()
    {
        for (int s = 0; s < kSubroutines; ++s) {
            formula::OPDATA& code = subroutines[s];
            code.subDepends.assign(kSubroutines, 0);
            code.arrayRead.assign(kArrays, 0);
            if (s + 1 < kSubroutines)
                code.subDepends[s + 1] = 1;
            code.callsSubroutines = s + 1 < kSubroutines;
        }
        subroutines[60].subDepends[20] = 1;
        subroutines[kSubroutines - 1].arrayRead[0] = 1;
        subroutines[kSubroutines - 1].usesX = 1; // not folded into the callers: found by the walk
        for (int f = 0; f < kFormulas; ++f) {
            formula::OPDATA& code = formulas.emplace_back();
            code.subDepends.assign(kSubroutines, 0);
            code.subDepends[f] = 1;
            code.callsSubroutines = 1;
            code.arrayRead.assign(kArrays, 0);
            code.arrayRead[0] = 1; // the compiler folded the callees' reads in
            records.emplace_back();
        }
        tables.subroutineCount = kSubroutines;
        tables.userArrayCount = kUserArrays;
        tables.subroutineCode = [this](int s) { return &subroutines[s]; };
    }
};

// One question asked of all 100 formulas: state.range(0) is the object, 0
// the user array (answered by the formulas' own flags), 1 X (found only at
// the end of each call chain), 2 a global parameter (used nowhere: every
// closure walked to its end).
void BM_DependencyQuestionOverAllFormulas(benchmark::State& state)
{
    CallGraph graph;
    const int objects[] = {-1 - 0, kSubroutines + 1, kSubroutines + 4};
    const int object = objects[state.range(0)];
    for (auto _ : state) {
        formula::DependencyQuestion question(graph.tables, object, 0);
        int dependent = 0;
        for (const formula::OPDATA& code : graph.formulas)
            dependent += question.CodeDependsOn(code);
        benchmark::DoNotOptimize(dependent);
    }
    state.SetItemsProcessed(state.iterations() * kFormulas);
}
BENCHMARK(BM_DependencyQuestionOverAllFormulas)->DenseRange(0, 2);

// Graphs that hand out the call graph's formulas and compute nothing.
class QuietGraphs : public CurveUpdateGraphs {
public:
    explicit QuietGraphs(CallGraph& calls)
        : m_calls(calls)
    {
    }
    int graphCount() const override { return kGraphs; }
    int formulaCount(int) const override { return kFormulas / kGraphs; }
    formula::EQDATA& formulaRecord(int g, int f) override { return m_calls.records[g * (kFormulas / kGraphs) + f]; }
    formula::OPDATA& formulaCode(int g, int f) override { return m_calls.formulas[g * (kFormulas / kGraphs) + f]; }
    void compileFormula(int, int) override { }
    void evaluateFormula(int, int, int) override { }
    const std::vector<double>& formulaValues(int, int) const override { return m_none; }
    bool formulaVisible(int, int) const override { return true; }
    bool showsModelOrDataCurves(int) const override { return false; }
    void selectNoCurve(int) override { }
    void updateAfterDataChange(int, int, int, int) override { }
    void updateAfterValueChange(int) override { }
    void redrawGraph(int) override { }
    void refillDataTable(int) override { }
    void timeToSliderPos(int, double) override { }
    int currentGraph() const override { return 0; }
    void publishTimeSettings(int) override { }
    void fitTimeBar(double) override { }

private:
    CallGraph& m_calls;
    std::vector<double> m_none;
};

class BenchProject : public CurveUpdateProject {
public:
    explicit BenchProject(CallGraph& calls)
        : m_calls(calls)
    {
    }
    const formula::DependencyTables& dependencyTables() override { return m_calls.tables; }
    bool recalcAfterBuiltInArrays() const override { return true; }
    void requestSubroutineReset() override { }
    void RecompileAllSubroutines(int) override { }
    void removeSubroutine(int) override { }
    double latestStoredTime() override { return 0.0; }

private:
    CallGraph& m_calls;
};

void BM_ArrayChangeUpdate(benchmark::State& state)
{
    CallGraph calls;
    QuietGraphs graphs(calls);
    BenchProject project(calls);
    WindowState windows;
    CurveUpdates updates(windows, project, graphs);
    for (auto _ : state)
        updates.UpdateCurvesUsingArray(0);
    state.SetItemsProcessed(state.iterations() * kFormulas);
}
BENCHMARK(BM_ArrayChangeUpdate);

} // namespace

BENCHMARK_MAIN();
