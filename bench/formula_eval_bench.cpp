// Evaluations per second of the formula evaluator against muparser on the
// same expressions: two formulas and a short program with a loop (muparser
// has no loops; its row computes the same sum as one expression).

#include "formula/Compiler.h"
#include "formula/EvalEnvironment.h"
#include "formula/Evaluator.h"
#include "formula/FormulaContext.h"

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <string>
#include <vector>

namespace {

class BenchContext : public formula::FormulaContext {
public:
    std::vector<std::string> names{"a", "b"};
    std::vector<double> globals{1.5, 3.0};
    std::vector<double> system = std::vector<double>(formula::kSystemVariableCount, 0.0);
    int ftTotal() const override { return 0; }
    int fxTotal() const override { return 0; }
    int globalParameterCount() const override { return 2; }
    std::string globalParameterName(int i) const override { return names[i]; }
    double* globalParameterValues() override { return globals.data(); }
    double* systemValues() override { return system.data(); }
    int initialiserDimensionCount() const override { return 0; }
    std::string initialiserIndexNames() const override { return {}; }
    int subroutineCount() const override { return 0; }
    std::string subroutineName(int) const override { return {}; }
    formula::FUNCARGINFO subroutineArguments(int) const override { return {}; }
    bool subroutineHasErrors(int) const override { return false; }
    const formula::OPDATA* subroutineCode(int) const override { return nullptr; }
    int dllFunctionCount() const override { return 0; }
    std::string dllFunctionName(int) const override { return {}; }
    int dllArgumentCount(int) const override { return 0; }
    bool dllFunctionBound(int) const override { return false; }
    int userArrayCount() const override { return 0; }
    std::string arrayName(int index) const override { return std::string(formula::kBuiltInArrayNames[index]); }
    int arrayDimensionCount(int) const override { return 1; }
};

const char* const kFormulas[] = {
    "sin(X)*exp(-X^2)+X^3",
    "(a^2/sin(2*pi/b))-a/2",
    "s=0\r\ni=1\r\nwhile (i<=10) {\r\ns=s+X*i\r\ni=i+1\r\n}\r\ns",
};
const char* const kMuparser[] = {
    "sin(x)*exp(-x^2)+x^3",
    "(a^2/sin(2*_pi/b))-a/2",
    "x*1+x*2+x*3+x*4+x*5+x*6+x*7+x*8+x*9+x*10",
};

void Curvidor(benchmark::State& state) {
    BenchContext context;
    formula::FormulaGraph graph;
    formula::EQDATA eq;
    formula::OPDATA code;
    std::string text = kFormulas[state.range(0)];
    if (state.range(0) == 1) text = "pi=3.14159265358979\r\n" + text;
    formula::CompileProgram(context, text, &eq, &code, &graph, -1, 0);
    if (eq.errorFlag) {
        state.SkipWithError(eq.message.c_str());
        return;
    }
    formula::EvalEnvironment environment;
    formula::Evaluator evaluator(environment);
    formula::EvalRequest request;
    request.code = &code;
    request.equation = &eq;
    request.graph = &graph;
    double x = 0;
    for (auto _ : state) {
        request.x = x;
        x += 1e-6;
        evaluator.Evaluate(request);
        benchmark::DoNotOptimize(request.result);
    }
    state.counters["evaluations/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void Muparser(benchmark::State& state) {
    mu::Parser parser;
    double x = 0, a = 1.5, b = 3.0;
    parser.DefineVar("x", &x);
    parser.DefineVar("a", &a);
    parser.DefineVar("b", &b);
    parser.SetExpr(kMuparser[state.range(0)]);
    parser.Eval();
    for (auto _ : state) {
        x += 1e-6;
        benchmark::DoNotOptimize(parser.Eval());
    }
    state.counters["evaluations/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(Curvidor)->DenseRange(0, 2);
BENCHMARK(Muparser)->DenseRange(0, 2);

} // namespace

BENCHMARK_MAIN();
