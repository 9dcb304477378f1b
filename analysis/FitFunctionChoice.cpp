/*
 * Builds and edits the lists a fit is set up from: the fitting functions, their datasets and the
 * parameters offered for varying. Functions are found or appended by graph and curve. A dataset is
 * appended first and then takes its range and error factors from an earlier dataset of the same
 * kind, as far as the options allow. Parameter choices are read out as flags and applied back by
 * position, so both directions need the same model rows. The rest formats list entries and
 * shortens them to a given width.
 */
#include "analysis/FitFunctionChoice.h"

#include "analysis/FitGraphs.h"
#include "analysis/FitParameterTable.h"
#include "analysis/FitPoints.h"
#include "analysis/FitRangeLinks.h"
#include "platform/TextFormat.h"

namespace analysis {

namespace {

// The range, its links and the error factors of `from`, taken into `to`, a
// dataset of a function in `graph`.
void TakeSettings(DATASETFITDATA& to, const DATASETFITDATA& from, int graph, bool range, bool factors)
{
    // Range and error factors are taken independently, because the caller may find them in two
    // different datasets.
    if (range) {
        to.rangeStart = from.rangeStart;
        to.rangeEnd = from.rangeEnd;
        to.xMin = from.xMin;
        to.xMax = from.xMax;
        to.freeCurveTime = from.freeCurveTime;
        // A link to a graph's axis range is a link to the dataset's own graph.
        to.rangeGraph = from.rangeGraph >= 0 ? graph : -1;
        to.timeRangeGraph = from.timeRangeGraph;
        to.rangeFunction = from.rangeFunction;
        to.rangeDataset = from.rangeDataset;
    }
    // Rules from 3 up are not carried over; the new dataset then keeps the factors it has.
    if (factors && from.errorRule < 3) {
        to.errorRule = from.errorRule;
        to.eMode = from.eMode;
        to.e = from.e;
        to.f = from.f;
        to.divideByPoints = from.divideByPoints;
    }
}

// The first dataset of `kind` within `scope` (1 the function itself, 2 also
// the other functions of its graph, 3 also those of graphs of its kind);
// null when there is none.
const DATASETFITDATA* FirstOfKind(const FitState& state, int k, FitDatasetKind kind, int scope, FitGraphs& graphs)
{
    // Scope 0 turns the search off, so the new dataset keeps its template settings.
    if (scope <= 0)
        return nullptr;
    const FitFunction& own = state.functions[static_cast<size_t>(k)];
    const bool timeGraph = graphs.isTimeGraph(own.graph);
    auto search = [&](const FitFunction& function) -> const DATASETFITDATA* {
        for (const DATASETFITDATA& d : function.datasets)
            if (DatasetKind(timeGraph, d.dataset) == kind)
                return &d;
        return nullptr;
    };
    // The new dataset is the function's last one.
    for (size_t a = 0; a + 1 < own.datasets.size(); ++a)
        if (DatasetKind(timeGraph, own.datasets[a].dataset) == kind)
            return &own.datasets[a];
    // Widens the search step by step, so a dataset in the same graph wins over one elsewhere.
    // Scope 2 runs only the first pass; scope 3 adds graphs of the same kind. The pointer returned
    // leads into the state and holds only until its lists change.
    for (int pass = 2; pass <= scope; ++pass)
        for (int f = 0; f < static_cast<int>(state.functions.size()); ++f) {
            const FitFunction& other = state.functions[static_cast<size_t>(f)];
            if (f == k ||
                (pass == 2 ? other.graph != own.graph
                           : other.graph == own.graph || graphs.isTimeGraph(other.graph) != timeGraph))
                continue;
            if (const DATASETFITDATA* found = search(other))
                return found;
        }
    return nullptr;
}

// The longest start of `text` (whole UTF-8 characters) for which `fits` holds.
std::string LongestFitting(const std::string& text, const std::function<bool(const std::string&)>& fits)
{
    std::string best;
    for (size_t end = 1; end <= text.size(); ++end) {
        // The next byte continues a UTF-8 character, so a cut here would split it.
        if (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            continue;
        const std::string start = text.substr(0, end);
        // Stops at the first start that is too wide, taking longer starts to be no narrower. If
        // even the first character fails, the result is empty.
        if (!fits(start))
            break;
        best = start;
    }
    return best;
}

} // namespace

// Returns the index of the function for this graph and curve, so a pair is not appended twice.
// Appending can move the list, so references to its elements taken before the call must not be
// used afterwards.
int ChooseFitFunction(FitState& state, int graph, int curve, int localCount,
                      const std::function<double(int)>& localValue, const PARMFITDATA& recordTemplate, bool& appended)
{
    appended = false;
    for (int k = 0; k < static_cast<int>(state.functions.size()); ++k)
        if (state.functions[static_cast<size_t>(k)].graph == graph &&
            state.functions[static_cast<size_t>(k)].curve == curve)
            return k;
    FitFunction function;
    function.graph = graph;
    function.curve = curve;
    // Only formulas, with a curve of 0 or more, get local parameter records; they start neither
    // listed nor varied.
    if (curve >= 0)
        for (int p = 0; p < localCount; ++p) {
            PARMFITDATA record = recordTemplate;
            record.listed = record.varied = 0;
            record.initialValue = localValue ? localValue(p) : 0.0;
            function.localParms.push_back(record);
        }
    state.functions.push_back(std::move(function));
    appended = true;
    return static_cast<int>(state.functions.size()) - 1;
}

// In a time graph the reference makes no difference. The kind also serves as an index into the
// applyTo options.
FitDatasetKind DatasetKind(bool timeGraph, int reference)
{
    if (timeGraph)
        return FtDataset;
    return reference >= 0 ? FxtDataset : FxDataset;
}

// Returns the index of the new dataset within function k, or -1 when there is no such function.
// The counters and node ranges of the function are kept in step with its dataset list.
int AddFitDataset(FitState& state, int k, int reference, const DATASETFITDATA& datasetTemplate, FitGraphs& graphs,
                  ModelHost& host, const std::string& numberFormat)
{
    if (k < 0 || k >= static_cast<int>(state.functions.size()))
        return -1;
    FitFunction& function = state.functions[static_cast<size_t>(k)];
    const bool timeGraph = graphs.isTimeGraph(function.graph);
    DATASETFITDATA d = datasetTemplate;
    d.dataset = reference;
    d.weightingDataset = OwnWeighting(reference);
    d.inUse = 1;
    if (reference < 0 && !timeGraph)
        d.timeRangeGraph = function.graph;
    // Must come before the searches below: FirstOfKind leaves out the function's last dataset,
    // taking it to be the new one.
    function.datasets.push_back(d);
    function.nodeRanges.resize(function.datasets.size());
    ++function.datasetsInUse;
    if (reference >= 0)
        ++function.modelDatasetCount;
    const int a = static_cast<int>(function.datasets.size()) - 1;
    const FitDatasetKind kind = DatasetKind(timeGraph, reference);
    const int rangeScope = state.options.applyTo[static_cast<size_t>(kind)];
    // For ranges the option is itself the search scope. The entry for error factors is coded
    // differently and is translated below: 1 becomes scope 3, 2 becomes scope 1, anything else 0.
    const int factorScope = state.options.applyTo[3];
    // The settings are gathered in a copy, which is written back before the range is recomputed
    // from the state.
    DATASETFITDATA added = function.datasets.back();
    // Error factors: 1 all datasets, 2 those of the same function.
    const int factorSearch = factorScope == 1 ? 3 : factorScope == 2 ? 1 : 0;
    if (const DATASETFITDATA* from = FirstOfKind(state, k, kind, rangeScope, graphs))
        TakeSettings(added, *from, function.graph, true, false);
    // Only the first dataset of the kind is considered. If its error rule is one that is not taken
    // over, no other is tried.
    if (const DATASETFITDATA* from = FirstOfKind(state, k, kind, factorSearch, graphs))
        TakeSettings(added, *from, function.graph, false, true);
    // The links just taken over may lead to other limits for this dataset, so they are resolved
    // before the range is computed.
    UpdateFitRangeFromLinks(state, k, added, graphs, host);
    state.functions[static_cast<size_t>(k)].datasets[static_cast<size_t>(a)] = added;
    RecomputeDatasetRange(state, k, a, graphs, host, numberFormat);
    return a;
}

// The lists functions and locals run in parallel. Functions without local parameters are left out,
// so each entry records its function index.
FitParameterChoice CurrentParameterChoice(const FitState& state, const std::vector<int>& modelRows)
{
    FitParameterChoice choice;
    for (const PARMFITDATA& r : state.globalParms)
        choice.globals.push_back(r.listed ? 1 : 0);
    for (int k = 0; k < static_cast<int>(state.functions.size()); ++k) {
        const FitFunction& function = state.functions[static_cast<size_t>(k)];
        if (!function.isFormula() || function.localParms.empty())
            continue;
        choice.functions.push_back(k);
        std::vector<char> flags;
        for (const PARMFITDATA& r : function.localParms)
            flags.push_back(r.listed ? 1 : 0);
        choice.locals.push_back(std::move(flags));
    }
    for (int f : modelRows)
        choice.models.push_back(state.modelParms[static_cast<size_t>(f)].record.listed ? 1 : 0);
    return choice;
}

// Returns whether any varied flag changed; a change in the listed flag alone does not count. The
// choice must have been made with the same modelRows, since model flags are matched by position.
bool ApplyParameterChoice(FitState& state, const FitParameterChoice& choice, const std::vector<int>& modelRows,
                          const FitParameterTable& table)
{
    bool varyChanged = false;
    auto apply = [&](PARMFITDATA& r, bool chosen, const FitParameterOfRow& of) {
        const int32_t varied = r.varied;
        if (chosen) {
            // A newly listed parameter is varied at once, while one already listed keeps its own
            // varied flag.
            if (!r.listed)
                r.listed = r.varied = 1;
            // A stored value of exactly -2 is replaced by -1, and the initial value is then taken
            // from the table. This also happens to parameters that were listed before.
            if (r.standardError == -2.0) {
                r.standardError = -1.0;
                r.initialValue = table.Value(of);
            }
        } else {
            // A parameter that is not listed cannot stay varied.
            r.listed = r.varied = 0;
        }
        varyChanged = varyChanged || r.varied != varied;
    };
    for (size_t i = 0; i < choice.globals.size() && i < state.globalParms.size(); ++i)
        apply(state.globalParms[i], choice.globals[i] != 0, {FitParameterKind::Global, static_cast<int>(i)});
    for (size_t s = 0; s < choice.functions.size(); ++s) {
        const int k = choice.functions[s];
        // Skips an entry whose function index lies outside the current list.
        if (k < 0 || k >= static_cast<int>(state.functions.size()))
            continue;
        FitFunction& function = state.functions[static_cast<size_t>(k)];
        for (size_t p = 0; p < choice.locals[s].size() && p < function.localParms.size(); ++p)
            apply(function.localParms[p], choice.locals[s][p] != 0,
                  {FitParameterKind::Local, static_cast<int>(p), k, function.graph, function.curve});
    }
    for (size_t i = 0; i < choice.models.size() && i < modelRows.size(); ++i) {
        const int f = modelRows[i];
        apply(state.modelParms[static_cast<size_t>(f)].record, choice.models[i] != 0, {FitParameterKind::Model, f});
    }
    return varyChanged;
}

// Shows the zero-based index counted from one: index 0 with the name Sum gives 1, a tab and Sum.
std::string TabbedEntry(int index, const std::string& name)
{
    return platform::formatText("%d\t%s", {index + 1, name});
}

std::string ColonEntry(int index, const std::string& name)
{
    return platform::formatText("%d:   %s", {index + 1, name});
}

// Returns title and name joined, cut with dots where they are too wide. The width function
// measures each candidate, so the cut follows the text as measured and not its length.
std::string ShortenedFormulaEntry(const std::string& title, const std::string& name, int dropWidth,
                                  const std::function<int(const std::string&)>& width)
{
    const std::string full = title + " - " + name;
    // Allows nine percent more than the given width: 200 gives a limit of 218 and halves of 109.
    const double limit = 1.09 * dropWidth;
    if (width(full) <= limit)
        return full;
    const std::string titlePart = title + " -";
    const std::string namePart = " " + name;
    const double half = limit / 2;
    auto within = [&](double room) { return [&width, room](const std::string& t) { return width(t) <= room; }; };
    auto cutTitle = [&](double room) {
        return LongestFitting(title, [&](const std::string& t) { return within(room)(t + "... -"); });
    };
    auto cutName = [&](double room) {
        return LongestFitting(name, [&](const std::string& n) { return within(room)(" " + n + "..."); });
    };
    const bool titleWide = width(titlePart) > half;
    const bool nameWide = width(namePart) > half;
    std::string t, n;
    // When both parts exceed half, each is cut to its half. Otherwise only one is cut and gets all
    // the room the other leaves: a name part of 60 leaves 158 of 218 for the title.
    if (titleWide && nameWide) {
        t = cutTitle(half);
        n = cutName(half);
    } else if (titleWide) {
        t = cutTitle(limit - width(namePart));
        if (!t.empty())
            return t + "... -" + namePart;
    } else {
        // Also reached when neither part exceeds half although the joined text was too wide; the
        // name is cut then.
        n = cutName(limit - width(titlePart));
        if (!n.empty())
            return titlePart + " " + n + "...";
    }
    if (!t.empty() && !n.empty())
        return t + "... - " + n + "...";
    // One part alone does not fit even shortened: the other one alone.
    if (!t.empty() || (t = cutTitle(limit)).size())
        return t + "... -";
    if (!(n = cutName(limit)).empty())
        return " " + n + "...";
    // Last resort: at least the dots are returned, so the entry is never empty.
    return LongestFitting(title, [&](const std::string& s) { return within(limit)(s + "..."); }) + "...";
}

} // namespace analysis
