/*
 * Runs a reference problem through the program's own fitting code without any window. Project
 * builds an application holding one compiled formula, the global parameters it uses and one
 * function to fit, and ProblemGraph presents formula and data as graph 0. From there two paths
 * lead on: SseAt and ModelValues evaluate a lazily built objective at given parameters, while Fit
 * resets the fitting state and drives the run control until the fit ends. Both paths use the same
 * parameter values and records in the Project.
 */
#include "analysis/testing/NistFit.h"

#include <chrono>
#include <cmath>

#include "analysis/FitEvaluator.h"
#include "analysis/FitRunControl.h"
#include "analysis/testing/FitTestDoubles.h"
#include "core/GraphApp.h"
#include "formula/Compiler.h"
#include "platform/Event.h"
#include "platform/TextFormat.h"

namespace analysis::testing {

namespace {

// Turns each line feed into a carriage return and line feed, as in "a\nb" to "a\r\nb". The input
// must have bare line feeds, since an existing pair would gain a second carriage return.
std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// One graph of f(x) with the problem's formula and its data as free curve 1.
class ProblemGraph : public FitGraphSource {
public:
    // Keeps references only, so the problem, formula record, code and graph must outlive this
    // object.
    ProblemGraph(const NistProblem& problem, formula::EQDATA& eq, formula::OPDATA& code,
                 const formula::FormulaGraph& graph)
        : m_problem(problem)
        , m_eq(eq)
        , m_code(code)
        , m_graph(graph)
    {
    }
    bool isTimeGraph(int) const override { return false; }
    FitCurveData freeCurve(int graph, int curve) const override
    {
        if (graph != 0 || curve != 0)
            return {};
        return {m_problem.x.data(), m_problem.y.data(), static_cast<int>(m_problem.x.size()), 0, m_problem.name};
    }
    FitCurveData xDataset(int graph, int dataset) const override
    {
        return graph == 0 && dataset == 0
            ? FitCurveData{m_problem.x.data(), nullptr, static_cast<int>(m_problem.x.size()), -1, {}}
            : FitCurveData();
    }
    FitFormula formula(int graph, int index) override
    {
        if (graph != 0 || index != 0)
            return {};
        return {&m_code, &m_eq, &m_graph, nullptr, 0, "F1"};
    }

private:
    const NistProblem& m_problem;
    formula::EQDATA& m_eq;
    formula::OPDATA& m_code;
    const formula::FormulaGraph& m_graph;
};

} // namespace

// Its members refer to one another, graphs to the problem, eq, code and graph declared above it,
// so the order of declaration matters and a Project must stay at one address; NistFit therefore
// holds it by pointer.
struct NistFit::Project {
    // A reference to the caller's problem, which must live as long as the NistFit.
    const NistProblem& problem;
    std::unique_ptr<CGraphApp> app = std::make_unique<CGraphApp>();
    formula::EQDATA eq;
    formula::OPDATA code;
    formula::FormulaGraph graph{false, 1};
    ProblemGraph graphs{problem, eq, code, graph};
    NoWindowThread windowThread;
    WaitingObserver observer;

    explicit Project(const NistProblem& p)
        : problem(p)
    {
        GlobalParameters& globals = app->workspace().globalParameters();
        // The parameters b1, b2, ... are entered before the formula is compiled, because the
        // formula uses these names. Definitions and values are parallel lists and grow together.
        for (size_t i = 0; i < problem.certified.size(); ++i) {
            globals.parameters.push_back({platform::formatText("b%d", {static_cast<int>(i + 1)}), 0.0, ""});
            globals.values.push_back(0.0);
        }
        globals.count = static_cast<int32_t>(globals.parameters.size());
        formula::CompileProgram(app->formulas(), WithCrLf(problem.formula), &eq, &code, &graph, -1, 0);

        FitState& state = app->fitting().state();
        state.globalParms.assign(problem.certified.size(), app->fitting().parameterTemplate());
        FitFunction function;
        function.graph = 0;
        function.curve = 0;
        DATASETFITDATA dataset = app->fitting().fittedDatasetTemplate();
        dataset.dataset = -1;
        dataset.weightingDataset = -1;
        // An inclusive index from 0: 14 points give 13.
        dataset.lastPoint = static_cast<int32_t>(problem.x.size()) - 1;
        function.datasets.push_back(dataset);
        function.datasetsInUse = 1;
        state.functions.push_back(function);
    }

    FitRunControl::Parts parts()
    {
        return {app->fitting(), app->workspace(), app->host(), app->formulas(),
                graphs,         windowThread,     observer,    "%-.14g"};
    }
};

// Trades time for digits: the limits on relative change are 0, the simplex phase gets no
// iterations, and a run that ends at its limit may be started again, up to 20 starts in all.
NistFitSettings PreciseNistSettings()
{
    NistFitSettings settings;
    settings.lmLimit = 1000;
    settings.simplexLimit = 0;
    settings.starts = 20;
    settings.options.relStep = 1e-5;
    settings.options.absStep = 1e-12;
    settings.options.minRelParmChange = 0.0;
    settings.options.minRelSseChangeLm = 0.0;
    return settings;
}

NistFit::NistFit(const NistProblem& problem)
    : m_project(std::make_unique<Project>(problem))
{
}

// Defined here, where Project is complete, as the unique_ptr needs its full type to delete it.
NistFit::~NistFit() = default;

// Builds the objective on first use and keeps it. If the points cannot be collected it returns
// null and stores nothing, so the next call tries again.
FitEvaluator* NistFit::Objective()
{
    Project& p = *m_project;
    if (m_objective)
        return m_objective.get();
    FitState& state = p.app->fitting().state();
    FitSlot slot;
    slot.function = 0;
    slot.datasets = {0};
    slot.formula = p.graphs.formula(0, 0);
    std::vector<FitSlot> slots = {slot};
    FitPoints points;
    std::string refused;
    FitPointSources sources{state, p.graphs, p.app->host(), "%-.14g"};
    if (!CollectFitPoints(sources, slots, points, refused))
        return nullptr;
    // Addresses of elements in the parameter values and fitting records. Neither vector may be
    // resized while the objective exists; Fit assigns to their elements in place.
    std::vector<double*> targets;
    std::vector<PARMFITDATA*> records;
    for (size_t i = 0; i < p.problem.certified.size(); ++i) {
        targets.push_back(&p.app->workspace().globalParameters().values[i]);
        records.push_back(&state.globalParms[i]);
    }
    m_objective = std::make_unique<FitEvaluator>(p.app->fitting(), sources, p.app->formulas(), slots, points, targets,
                                                 records, 0, nullptr);
    return m_objective.get();
}

double NistFit::SseAt(const std::vector<double>& b)
{
    FitEvaluator* objective = Objective();
    FitEvaluation out;
    // One parameter set is passed as a batch of one, so its sum is element 0.
    if (!objective || objective->evaluate({b}, false, nullptr, out) != EvaluationDone)
        return NAN;
    return out.sse[0];
}

// Asks the objective for the model's values as well as the sum. On failure `values` is left as it
// was.
bool NistFit::ModelValues(const std::vector<double>& b, std::vector<double>& values)
{
    FitEvaluator* objective = Objective();
    FitEvaluation out;
    if (!objective || objective->evaluate({b}, true, nullptr, out) != EvaluationDone)
        return false;
    values = std::move(out.values[0]);
    return true;
}

NistFitOutcome NistFit::Fit(int start, const NistFitSettings& settings)
{
    Project& p = *m_project;
    FitState& state = p.app->fitting().state();
    // Every start other than 1 selects the second set.
    const std::vector<double>& values = start == 1 ? p.problem.start1 : p.problem.start2;
    state.options = settings.options;
    // Clears what an earlier Fit on this object left behind, so that the two starts do not
    // influence each other.
    state.results = FitResults();
    state.work = FitWork();
    for (size_t i = 0; i < values.size(); ++i) {
        p.app->workspace().globalParameters().values[i] = values[i];
        PARMFITDATA& record = state.globalParms[i];
        record = p.app->fitting().parameterTemplate();
        record.varied = record.listed = 1;
        record.normalized = settings.normalize ? 1 : 0;
        record.initialValue = values[i];
    }
    NistFitOutcome outcome;
    FitRunControl control(p.parts());
    const auto started = std::chrono::steady_clock::now();
    // Repeats only while a run ends at its limits. The start values are set once above the loop
    // and are not restored between runs.
    for (int press = 0; press < settings.starts; ++press) {
        outcome.ran = control.StartFitting(settings.lmLimit, settings.simplexLimit);
        if (!outcome.ran)
            return outcome;
        // The event resets itself once the wait is over, so each run waits for its own end.
        // OnFitEnded must come before the result is read.
        p.observer.ended.wait();
        control.OnFitEnded();
        if (state.results.result != FitLimitsOrStopped)
            break;
    }
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    outcome.result = state.results.result;
    outcome.iterations = state.results.iterations;
    outcome.sse = state.results.sse;
    outcome.values = p.app->workspace().globalParameters().values;
    return outcome;
}

} // namespace analysis::testing
