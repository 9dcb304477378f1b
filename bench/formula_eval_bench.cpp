// Evaluations per second of the formula evaluator against muparser on the
// same expressions: two formulas and a short program with a loop (muparser
// has no loops; its row computes the same sum as one expression), and the
// first formula compiled as C++ (Compiled), the floor of both. Single
// evaluations (Curvidor, Muparser) and million-point curves (CurvidorCurve
// through the evaluator's curve path, MuparserBulk through muparser's bulk
// mode on one thread), the curves reported as time per point. LongCurveJob
// is a curve of 20 million points as a graph has it computed: through the
// calculation worker, its inputs copied into the job and its values back.

#include "formula/CalculationWorker.h"
#include "formula/Compiler.h"
#include "formula/EvalEnvironment.h"
#include "formula/Evaluator.h"
#include "formula/FormulaContext.h"
#include "formula/testing/BenchFormulaContext.h"

#include <benchmark/benchmark.h>
#include <muParser.h>
#include <omp.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Two global parameters for the second formula.
struct BenchContext : BenchFormulaContext {
    BenchContext()
    {
        names = {"a", "b"};
        globals = {1.5, 3.0};
    }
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

constexpr std::size_t kCurvePoints = 1000000;

// One formula compiled as the formula of a coordinate graph.
struct CompiledFormula {
    BenchContext context;
    formula::FormulaGraph graph;
    formula::EQDATA eq;
    formula::OPDATA code;
    formula::EvalEnvironment environment;
    formula::Evaluator evaluator{environment};
    formula::EvalRequest request;

    explicit CompiledFormula(int index)
    {
        std::string text = kFormulas[index];
        if (index == 1)
            text = "pi=3.14159265358979\r\n" + text;
        formula::CompileProgram(context, text, &eq, &code, &graph, -1, 0);
        request.code = &code;
        request.equation = &eq;
        request.graph = &graph;
    }
};

std::vector<double> curveAbscissas()
{
    std::vector<double> xs(kCurvePoints);
    for (std::size_t i = 0; i < xs.size(); ++i)
        xs[i] = static_cast<double>(i) * 1e-6;
    return xs;
}

// The abscissas of single evaluations walk the curve's points over and over,
// so that every run, however many iterations it takes, evaluates the same
// range of X (further out, exp(-X^2) would underflow into the slow path).
double singleAbscissa(std::size_t& point)
{
    point = point + 1 == kCurvePoints ? 0 : point + 1;
    return static_cast<double>(point) * 1e-6;
}

void reportPoints(benchmark::State& state, std::size_t pointsPerIteration)
{
    const double points = static_cast<double>(state.iterations()) * static_cast<double>(pointsPerIteration);
    state.counters["evaluations/s"] = benchmark::Counter(points, benchmark::Counter::kIsRate);
    state.counters["s/point"] = benchmark::Counter(points, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Curvidor(benchmark::State& state)
{
    CompiledFormula formula(static_cast<int>(state.range(0)));
    if (formula.eq.errorFlag) {
        state.SkipWithError(formula.eq.message.c_str());
        return;
    }
    std::size_t point = 0;
    for (auto _ : state) {
        formula.request.x = singleAbscissa(point);
        formula.evaluator.Evaluate(formula.request);
        benchmark::DoNotOptimize(formula.request.result);
    }
    reportPoints(state, 1);
}

void CurvidorCurve(benchmark::State& state)
{
    CompiledFormula formula(static_cast<int>(state.range(0)));
    if (formula.eq.errorFlag) {
        state.SkipWithError(formula.eq.message.c_str());
        return;
    }
    const std::vector<double> xs = curveAbscissas();
    std::vector<double> values(xs.size());
    for (auto _ : state) {
        formula.evaluator.EvaluateSequence(formula.request, xs.data(), values.data(), xs.size());
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    reportPoints(state, xs.size());
}

void Muparser(benchmark::State& state)
{
    mu::Parser parser;
    double x = 0, a = 1.5, b = 3.0;
    parser.DefineVar("x", &x);
    parser.DefineVar("a", &a);
    parser.DefineVar("b", &b);
    parser.SetExpr(kMuparser[state.range(0)]);
    parser.Eval();
    std::size_t point = 0;
    for (auto _ : state) {
        x = singleAbscissa(point);
        benchmark::DoNotOptimize(parser.Eval());
    }
    reportPoints(state, 1);
}

// The first formula written in C++ and compiled: what its math library calls
// and arithmetic cost without any evaluator, the floor of both rows above.
void Compiled(benchmark::State& state)
{
    std::size_t point = 0;
    for (auto _ : state) {
        const double x = singleAbscissa(point);
        benchmark::DoNotOptimize(std::sin(x) * std::exp(-(x * x)) + x * x * x);
    }
    reportPoints(state, 1);
}

// muparser's bulk mode reads every variable as an array indexed by the point.
void MuparserBulk(benchmark::State& state)
{
    std::vector<double> x = curveAbscissas();
    std::vector<double> a(x.size(), 1.5), b(x.size(), 3.0), values(x.size());
    mu::Parser parser;
    parser.DefineVar("x", x.data());
    parser.DefineVar("a", a.data());
    parser.DefineVar("b", b.data());
    parser.SetExpr(kMuparser[state.range(0)]);
    for (auto _ : state) {
        parser.Eval(values.data(), static_cast<int>(values.size()));
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    reportPoints(state, values.size());
}

void LongCurveJob(benchmark::State& state)
{
    constexpr std::size_t kPoints = 20000000;
    CompiledFormula formula(0);
    formula::CalculationWorker worker(formula.environment);
    std::vector<double> xs(kPoints), values(kPoints);
    for (std::size_t i = 0; i < xs.size(); ++i)
        xs[i] = static_cast<double>(i) / kPoints;
    formula::SEQUENCEJOB sequence;
    sequence.count = static_cast<std::int32_t>(kPoints);
    sequence.xDouble = xs.data();
    sequence.values = values.data();
    formula::CalcJobs jobs;
    jobs.sequence = &sequence;
    jobs.systemValues = formula.context.systemValues();
    formula::CALCCONTEXT context;
    context.pCode = &formula.code;
    context.pEqData = &formula.eq;
    context.pGraph = &formula.graph;
    for (auto _ : state) {
        worker.RunCalculationAndWait(context, jobs, nullptr);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    reportPoints(state, kPoints);
}

BENCHMARK(Curvidor)->DenseRange(0, 2);
BENCHMARK(Muparser)->DenseRange(0, 2);
BENCHMARK(Compiled);
BENCHMARK(CurvidorCurve)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(MuparserBulk)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(LongCurveJob)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // muparser's bulk mode spreads the points over OpenMP threads; one
    // thread keeps the comparison per point.
    omp_set_num_threads(1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
