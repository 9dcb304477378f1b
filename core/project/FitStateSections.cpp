#include "core/project/FitStateSections.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>

#include "platform/RecordIO.h"

namespace {

// The options and results in M3: the five words, the two words after the
// apply-to flags and the ten values, in file order.
enum FitOptionWord { IterationsWord, ResultWord, PointCountWord, ParmCountWord, ErrorsAreSdWord };
enum FitOptionValue {
    TotalSecondsValue,
    SseValue,
    SsePerDfValue,
    RelStepValue,
    MinRelParmChangeValue,
    MinRelSseChangeLmValue,
    MinAbsSseChangeLmValue,
    MinRelSseChangeSimplexValue,
    MinAbsSseChangeSimplexValue,
    AbsStepValue,
};
constexpr size_t kGlobalRowsWord = 0;

// The work's vectors, each with its bit in the summary's word of the
// vectors the engine has filled: the tables hold every vector at its full
// size, and a vector not filled yet comes back empty.
template <typename Work> auto WorkVectors(Work& w)
{
    return std::array{&w.rawSteps,  &w.normSteps, &w.tried,       &w.saved,    &w.accepted,
                      &w.gradient,  &w.centroid,  &w.reflected,   &w.expanded, &w.contracted,
                      &w.vertexSse, &w.curvature, &w.rawCurvature};
}
constexpr int32_t kVerticesFilled = 1 << 13;

int32_t FilledVectors(const FitWork& w)
{
    int32_t filled = w.vertices.empty() ? 0 : kVerticesFilled;
    const auto vectors = WorkVectors(w);
    for (size_t i = 0; i < vectors.size(); ++i)
        filled |= vectors[i]->empty() ? 0 : 1 << i;
    return filled;
}

void EmptyUnfilledVectors(FitWork& w, int32_t filled)
{
    if (!(filled & kVerticesFilled))
        w.vertices.clear();
    const auto vectors = WorkVectors(w);
    for (size_t i = 0; i < vectors.size(); ++i)
        if (!(filled & (1 << i)))
            vectors[i]->clear();
}

// Whether the engine can go on from a work read from a file: its phase is
// one of the engine's, the simplex indices name vertices, and the vectors
// the phase goes on with are there (the engine fills the others before it
// uses them). A file may hold anything; what fails here is dropped and the
// next fit starts from the current values.
bool EngineCanContinue(const FitWork& w)
{
    const auto vertex = [&w](int32_t k) { return k >= -1 && k <= w.m; };
    if (w.phase < FitWork::LevenbergMarquardt || w.phase > FitWork::FinalCurves || !vertex(w.best) ||
        !vertex(w.worst) || !vertex(w.secondWorst))
        return false;
    const bool simplex = w.phase > FitWork::InIteration && w.phase != FitWork::BuildingSimplex;
    std::vector<const std::vector<double>*> needed = {&w.tried, &w.saved, &w.accepted};
    if (w.phase <= FitWork::InIteration)
        needed.insert(needed.end(), {&w.curvature, &w.rawCurvature, &w.gradient});
    if (simplex)
        needed.push_back(&w.vertexSse);
    if (simplex && w.stepPending) // a pending step goes on from its centroid and reflected point
        needed.insert(needed.end(), {&w.centroid, &w.reflected});
    return std::none_of(needed.begin(), needed.end(), [](const std::vector<double>* v) { return v->empty(); }) &&
        !(simplex && w.vertices.empty());
}

// One layout of the summary (M5) for the writer and the reader: the engine's
// counters and values, then the results that M3 does not hold. The number of
// parameters stays at byte 4, where the project file takes the size of the
// tables from.
template <typename Io, typename State> void VisitFitSummary(Io& io, State& state, int32_t& parameters, int32_t& filled)
{
    auto& w = state.work;
    auto& r = state.results;
    io(w.phase);
    io(parameters);
    for (auto* word : {&w.lmIterations, &w.lmNoChange, &w.rejections, &w.best, &w.worst, &w.secondWorst,
                       &w.simplexIterations, &w.simplexNoChange})
        io(*word);
    int32_t stepPending = w.stepPending ? 1 : 0;
    io(stepPending);
    if constexpr (!std::is_const_v<State>)
        w.stepPending = stepPending != 0;
    io(filled);
    for (auto* value :
         {&w.lambda, &w.acceptedSse, &w.acceptedSsePerN, &w.relSseChange, &w.absSseChange, &w.maxRelParmChange,
          &w.reflectedSse, &w.expandedSse, &w.contractedSse, &w.previousBest, &r.df, &r.chi2P, &r.timeLimit})
        io(*value);
    io(r.stageTicks);
    io(r.ticksPerSecond);
}

// The tables after the summary, for p parameters: per parameter its steps,
// the tried, saved and accepted values, the step direction (always +1), the
// gradient and the simplex's centroid, reflected and expanded points; the
// 2p + 1 evaluation rows of p values and two sums, of which the engine keeps
// between runs only the simplex vertices' SSE (rows 0 to p, first sum) and
// the contracted point (row p + 1); the p + 1 simplex vertices; the
// curvature in normalized and in raw units, element by element.
template <typename Io, typename Work> void VisitFitTables(Io& io, Work& w, int32_t p)
{
    const size_t n = static_cast<size_t>(p);
    for (size_t i = 0; i < n; ++i) {
        for (auto* vector : {&w.rawSteps, &w.normSteps, &w.tried, &w.saved, &w.accepted})
            io.element(*vector, i);
        int32_t direction = 1;
        io(direction);
        for (auto* vector : {&w.gradient, &w.centroid, &w.reflected, &w.expanded})
            io.element(*vector, i);
    }
    for (size_t row = 0; row < 2 * n + 1; ++row) {
        for (size_t i = 0; i < n; ++i)
            if (row == n + 1)
                io.element(w.contracted, i);
            else
                io.zero();
        if (row <= n)
            io.element(w.vertexSse, row);
        else
            io.zero();
        io.zero();
    }
    for (size_t row = 0; row < n + 1; ++row)
        for (size_t i = 0; i < n; ++i)
            io.element(w.vertices[row], i);
    for (size_t i = 0; i < n * n; ++i) {
        io.element(w.curvature, i);
        io.element(w.rawCurvature, i);
    }
}

class FitSectionWriter {
public:
    void operator()(int32_t value) { m_out.writeInt32(value); }
    void operator()(int64_t value) { m_out.writeInt64(value); }
    void operator()(double value) { m_out.writeDouble(value); }
    // A vector the engine has not filled yet writes zeros.
    void element(const std::vector<double>& vector, size_t i)
    {
        m_out.writeDouble(i < vector.size() ? vector[i] : 0.0);
    }
    void zero() { m_out.writeDouble(0.0); }
    std::vector<uint8_t> take() { return m_out.take(); }

private:
    platform::RecordWriter m_out;
};

class FitSectionReader {
public:
    explicit FitSectionReader(const uint8_t* data, size_t size)
        : m_in(data, size)
    {
    }
    void operator()(int32_t& value) { m_in.readInt32(value); }
    void operator()(int64_t& value) { m_in.readInt64(value); }
    void operator()(double& value) { m_in.readDouble(value); }
    void element(std::vector<double>& vector, size_t i) { m_in.readDouble(vector.at(i)); }
    void zero() { m_in.skip(sizeof(double)); }

private:
    platform::RecordReader m_in;
};

FitResultSection CaptureFitResult(const FitState& state)
{
    FitResultSection section;
    const FitWork& w = state.work;
    int32_t p = w.exists ? w.m : 0;
    int32_t filled = FilledVectors(w);
    FitSectionWriter summary;
    VisitFitSummary(summary, state, p, filled);
    const std::vector<uint8_t> bytes = summary.take();
    std::copy(bytes.begin(), bytes.end(), section.summary.data());
    FitWork padded = w;
    padded.vertices.resize(static_cast<size_t>(p) + 1);
    FitSectionWriter tables;
    VisitFitTables(tables, std::as_const(padded), p);
    section.tables = tables.take();
    return section;
}

void RestoreFitResult(const FitResultSection& section, FitState& state)
{
    int32_t p = 0, filled = 0;
    FitSectionReader summary(section.summary.data(), section.summary.size());
    VisitFitSummary(summary, state, p, filled);
    FitWork& w = state.work;
    if (p < 1 || section.tables.size() != FitResultSection::TableBytes(p)) {
        w = FitWork();
        return;
    }
    const size_t n = static_cast<size_t>(p);
    w.exists = true;
    w.m = p;
    for (std::vector<double>* vector : WorkVectors(w))
        vector->assign(n, 0.0);
    w.vertexSse.assign(n + 1, 0.0);
    w.vertices.assign(n + 1, std::vector<double>(n, 0.0));
    w.curvature.assign(n * n, 0.0);
    w.rawCurvature.assign(n * n, 0.0);
    FitSectionReader tables(section.tables.data(), section.tables.size());
    VisitFitTables(tables, w, p);
    EmptyUnfilledVectors(w, filled);
    if (!EngineCanContinue(w))
        w = FitWork();
}

// Whether a result or the engine's work is worth keeping: a fit was run.
bool HasFitResult(const FitState& state)
{
    return (state.work.exists && state.work.m >= 1) || state.results.iterations != 0 || state.results.sse >= 0.0;
}

FitOptionsSection CaptureFitOptions(const FitState& state)
{
    FitOptionsSection s;
    const FitOptions& o = state.options;
    const FitResults& r = state.results;
    s.options[IterationsWord] = r.iterations;
    s.options[ResultWord] = r.result;
    s.options[PointCountWord] = r.pointCount;
    s.options[ParmCountWord] = r.parmCount;
    s.options[ErrorsAreSdWord] = o.errorsAreSd;
    s.resultFlag = HasFitResult(state) ? 1 : 0;
    s.flags = o.applyTo;
    s.words[kGlobalRowsWord] = state.globalRows;
    s.values = {r.totalSeconds,
                r.sse,
                r.ssePerDf,
                o.relStep,
                o.minRelParmChange,
                o.minRelSseChangeLm,
                o.minAbsSseChangeLm,
                o.minRelSseChangeSimplex,
                o.minAbsSseChangeSimplex,
                o.absStep};
    return s;
}

void RestoreFitOptions(const FitOptionsSection& s, FitState& state)
{
    FitOptions& o = state.options;
    FitResults& r = state.results;
    r.iterations = s.options[IterationsWord];
    r.result = s.options[ResultWord];
    r.pointCount = s.options[PointCountWord];
    r.parmCount = s.options[ParmCountWord];
    o.errorsAreSd = s.options[ErrorsAreSdWord];
    o.applyTo = s.flags;
    state.globalRows = s.words[kGlobalRowsWord];
    r.totalSeconds = s.values[TotalSecondsValue];
    r.sse = s.values[SseValue];
    r.ssePerDf = s.values[SsePerDfValue];
    o.relStep = s.values[RelStepValue];
    o.minRelParmChange = s.values[MinRelParmChangeValue];
    o.minRelSseChangeLm = s.values[MinRelSseChangeLmValue];
    o.minAbsSseChangeLm = s.values[MinAbsSseChangeLmValue];
    o.minRelSseChangeSimplex = s.values[MinRelSseChangeSimplexValue];
    o.minAbsSseChangeSimplex = s.values[MinAbsSseChangeSimplexValue];
    o.absStep = s.values[AbsStepValue];
}

FitFunction RestoreFitFunction(const FittedFunctionEntry& entry)
{
    FitFunction f;
    f.graph = entry.graph;
    f.curve = entry.formula;
    f.localParms = entry.locals;
    f.datasets = entry.datasets;
    // The node tables are the fitting's own; their words mean nothing in a file.
    for (DATASETFITDATA& d : f.datasets)
        d.firstNodeIndexWord = d.lastNodeIndexWord = 0;
    f.RecountDatasets();
    f.nodeRanges.resize(f.datasets.size());
    return f;
}

} // namespace

FittingSections CaptureFitState(const FitState& state, size_t globalParameters, const PARMFITDATA& parameterTemplate)
{
    FittingSections s;
    s.globalParameters = state.globalParms;
    s.globalParameters.resize(globalParameters, parameterTemplate);
    for (const FitFunction& f : state.functions) {
        FittedFunctionEntry entry;
        entry.graph = f.graph;
        entry.formula = f.curve;
        if (f.isFormula())
            entry.locals = f.localParms;
        entry.secondDatasetCount = f.datasetsInUse;
        entry.datasets = f.datasets;
        s.functions.push_back(std::move(entry));
    }
    s.options = CaptureFitOptions(state);
    for (const FitModelParameter& p : state.modelParms)
        s.modelParameters.push_back({p.record, {p.layer, p.index}});
    if (s.options.resultFlag >= 1)
        s.result = CaptureFitResult(state);
    return s;
}

FitState FitStateOfSections(const FittingSections& sections)
{
    FitState state;
    RestoreFitOptions(sections.options, state);
    if (sections.options.resultFlag >= 1)
        RestoreFitResult(sections.result, state);
    state.globalParms = sections.globalParameters;
    for (const FittedFunctionEntry& entry : sections.functions)
        state.functions.push_back(RestoreFitFunction(entry));
    for (const FittedModelParameter& p : sections.modelParameters)
        state.modelParms.push_back({p.record, p.words[0], p.words[1]});
    return state;
}
