// fit_bench: the time of a fit.
//
// Nist/<problem>/<start>/engine fits one of NIST's nonlinear regression
// problems as the program does (its formula on the calculation worker, the
// run control, the engine) with the options a user enters for the last
// digits (PreciseNistSettings); Nist/<problem>/<start>/gsl fits it with GSL's
// trust-region Levenberg-Marquardt (gsl_multifit_nlinear, central
// differences), whose residuals come from the same objective, so both pay
// the same for an evaluation. Counters: LRE, the least log relative error
// over the parameters (0 when the fit failed), and iterations.
//
// Engine/<m>/<n> runs the engine alone, on a model of m parameters computed
// in C++ at n points (m / 2 Gaussian peaks, each with its height and width),
// for a fixed number of Levenberg-Marquardt iterations; seconds_per_iteration
// is the time of one iteration, each of which evaluates 2m + 1 parameter
// vectors and sums the m x m curvature over the points.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_multifit_nlinear.h>

#include "analysis/FitEngine.h"
#include "analysis/FitStrings.h"
#include "analysis/testing/NistFit.h"

using namespace analysis;
using namespace analysis::testing;

namespace {

double LeastLre(const std::vector<double>& values, const std::vector<double>& certified)
{
    double least = 15.0;
    for (size_t i = 0; i < certified.size(); ++i)
        least = std::min(least, i < values.size() ? LogRelativeError(values[i], certified[i]) : 0.0);
    return least;
}

// ---- NIST problems through the program's objective.

struct NistCase {
    NistProblem problem;
    int start = 1;
};

void FitWithEngine(benchmark::State& state, const NistCase& c)
{
    const NistFitSettings settings = PreciseNistSettings();
    NistFitOutcome outcome;
    for (auto _ : state) {
        NistFit fit(c.problem);
        outcome = fit.Fit(c.start, settings);
    }
    const bool failed = !outcome.ran || outcome.result > 0;
    state.counters["LRE"] = failed ? 0.0 : LeastLre(outcome.values, c.problem.certified);
    state.counters["iterations"] = outcome.iterations;
}

struct GslResiduals {
    NistFit* fit;
    const NistProblem* problem;
    std::vector<double> b, values;
};

int Residuals(const gsl_vector* x, void* params, gsl_vector* f)
{
    GslResiduals& r = *static_cast<GslResiduals*>(params);
    for (size_t i = 0; i < r.b.size(); ++i)
        r.b[i] = gsl_vector_get(x, i);
    // Where the model is not finite, GSL takes the trial as a failed step.
    if (!r.fit->ModelValues(r.b, r.values))
        r.values.assign(r.problem->y.size(), NAN);
    for (size_t i = 0; i < r.problem->y.size(); ++i)
        gsl_vector_set(f, i, r.problem->y[i] - r.values[i]);
    return GSL_SUCCESS;
}

void FitWithGsl(benchmark::State& state, const NistCase& c)
{
    const std::vector<double>& start = c.start == 1 ? c.problem.start1 : c.problem.start2;
    const size_t n = c.problem.y.size(), p = start.size();
    std::vector<double> fitted;
    size_t iterations = 0;
    int status = GSL_SUCCESS;
    for (auto _ : state) {
        NistFit fit(c.problem);
        GslResiduals residuals{&fit, &c.problem, std::vector<double>(p), {}};
        gsl_multifit_nlinear_fdf fdf = {};
        fdf.f = Residuals;
        fdf.n = n;
        fdf.p = p;
        fdf.params = &residuals;
        gsl_multifit_nlinear_parameters parameters = gsl_multifit_nlinear_default_parameters();
        parameters.fdtype = GSL_MULTIFIT_NLINEAR_CTRDIFF;
        parameters.h_df = std::cbrt(DBL_EPSILON); // the step central differences want
        gsl_multifit_nlinear_workspace* w = gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &parameters, n, p);
        gsl_vector_const_view x0 = gsl_vector_const_view_array(start.data(), p);
        int info = 0;
        status = gsl_multifit_nlinear_init(&x0.vector, &fdf, w);
        if (status == GSL_SUCCESS)
            status = gsl_multifit_nlinear_driver(10000, 1e-15, 1e-15, 0.0, nullptr, nullptr, &info, w);
        const gsl_vector* x = gsl_multifit_nlinear_position(w);
        fitted.assign(x->data, x->data + p);
        iterations = gsl_multifit_nlinear_niter(w);
        gsl_multifit_nlinear_free(w);
    }
    // A driver that ran out of progress may still sit at the minimum: its
    // position is judged like any other.
    const bool finite = std::all_of(fitted.begin(), fitted.end(), [](double v) { return std::isfinite(v); });
    state.counters["LRE"] = finite ? LeastLre(fitted, c.problem.certified) : 0.0;
    state.counters["iterations"] = static_cast<double>(iterations);
    state.counters["converged"] = status == GSL_SUCCESS ? 1 : 0;
}

// ---- The engine alone.

// m / 2 Gaussian peaks at 0, 1, 2, ... over [-1, m / 2]: height and width of
// each are the parameters.
class PeaksObjective : public FitObjective {
public:
    PeaksObjective(int m, int n)
        : m_peaks(m / 2)
    {
        for (int i = 0; i < n; ++i) {
            m_x.push_back(-1.0 + (m_peaks + 1.0) * i / (n - 1));
            m_w.push_back(1.0);
        }
        std::vector<double> truth(m);
        for (int k = 0; k < m_peaks; ++k)
            truth[2 * k] = 1.0 + 0.1 * k, truth[2 * k + 1] = 0.2 + 0.01 * k;
        Model(truth, m_y);
        for (int i = 0; i < n; ++i)
            m_y[i] += 1e-3 * std::sin(7.0 * i);
    }
    int pointCount() const override { return static_cast<int>(m_x.size()); }
    const std::vector<double>& measuredValues() const override { return m_y; }
    const std::vector<double>& errorFactors() const override { return m_w; }
    int evaluate(const std::vector<std::vector<double>>& vectors, bool derivatives, const std::vector<char>* skip,
                 FitEvaluation& out) override
    {
        out.sse.assign(vectors.size(), 0.0);
        out.sad.assign(vectors.size(), 0.0);
        out.values.resize(derivatives ? vectors.size() : 0);
        for (size_t b = 0; b < vectors.size(); ++b) {
            if (skip && (*skip)[b]) {
                out.sse[b] = out.sad[b] = DBL_MAX;
                continue;
            }
            std::vector<double>& values = derivatives ? out.values[b] : m_scratch;
            Model(vectors[b], values);
            for (size_t p = 0; p < m_x.size(); ++p) {
                const double r = m_y[p] - values[p];
                out.sse[b] += r * r;
                out.sad[b] += std::fabs(r);
            }
        }
        return EvaluationDone;
    }

private:
    void Model(const std::vector<double>& b, std::vector<double>& values) const
    {
        values.assign(m_x.size(), 0.0);
        for (size_t p = 0; p < m_x.size(); ++p)
            for (int k = 0; k < m_peaks; ++k) {
                const double d = (m_x[p] - k) / b[2 * k + 1];
                values[p] += b[2 * k] * std::exp(-0.5 * d * d);
            }
    }

    int m_peaks;
    std::vector<double> m_x, m_y, m_w, m_scratch;
};

class SilentObserver : public FitObserver {
public:
    int showMessage(const std::string&, unsigned) override { return 1; }
};

void EngineAlone(benchmark::State& state)
{
    const int m = static_cast<int>(state.range(0)), n = static_cast<int>(state.range(1));
    constexpr int kIterations = 3;
    RegisterFitStrings();
    PeaksObjective objective(m, n);
    SilentObserver observer;
    int lmIterations = 0;
    for (auto _ : state) {
        FittingState fitting;
        std::vector<PARMFITDATA> records(m, fitting.parameterTemplate());
        FitRunBlock block;
        for (int i = 0; i < m; ++i) {
            const double start = i % 2 ? 0.22 + 0.01 * (i / 2) : 1.1 + 0.1 * (i / 2);
            records[i].varied = records[i].listed = 1;
            records[i].initialValue = start;
            block.values.push_back(start);
            block.parameters.push_back({-2, i, &records[i]});
        }
        block.lmLimit = kIterations;
        FitEngine(fitting, objective, observer, {}).Run(block);
        lmIterations = fitting.state().work.lmIterations;
    }
    state.counters["seconds_per_iteration"] =
        benchmark::Counter(lmIterations, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    gsl_set_error_handler_off();
    static std::vector<NistCase> cases;
    for (const std::string& name : NistProblemNames()) {
        NistProblem problem;
        std::string error;
        if (!ReadNistProblem(std::string(CURVIDOR_NIST_DATA) + "/" + name + ".dat", problem, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        for (int start = 1; start <= 2; ++start)
            cases.push_back({problem, start});
    }
    for (const NistCase& c : cases) {
        const std::string name = "Nist/" + c.problem.name + "/" + std::to_string(c.start);
        // The evaluations run on the calculation worker: wall time, not this thread's.
        benchmark::RegisterBenchmark((name + "/engine").c_str(), FitWithEngine, c)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((name + "/gsl").c_str(), FitWithGsl, c)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("Engine", EngineAlone)
        ->ArgsProduct({{2, 6, 12, 20}, {100, 10000, 1000000}})
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
