/*
 * Runs the fit dialog's grids, parameter box and commands directly on the live fitting state, with
 * no working copy between. Open picks the current function and dataset and refreshes point ranges;
 * ParameterRows must fill m_rows before row numbers mean anything, since parameter methods resolve
 * a row through it. Commands change records and keep counters in step with them, and changes that
 * affect the fit reset it. Value edits mark the graphs they touch, so a series of cells redraws
 * them at its end. m_statusState (0, 10 or 11) decides how long an error text stays.
 */
#include "analysis/FitDialogModel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <mutex>

#include "analysis/FitDialogStrings.h"
#include "analysis/FitGraphs.h"
#include "analysis/FitMath.h"
#include "analysis/FitPoints.h"
#include "analysis/FitRangeLinks.h"
#include "analysis/FitState.h"
#include "core/FittingState.h"
#include "core/FormulaData.h"
#include "core/ModelHost.h"
#include "frame/NumberEntry.h"
#include "platform/MessageBox.h"
#include "platform/NoCase.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

namespace analysis {

namespace {

// Longest piece of a refused entry quoted in the status text, so a long paste cannot fill the
// line.
constexpr size_t kTypedTextShown = 40;

// The text of a refused cell edit, read without a field.
class TextField : public frame::NumberEditField {
public:
    explicit TextField(std::string text)
        : m_text(std::move(text))
    {
    }
    // Without a line break find_first_of returns npos, and substr then yields the whole text.
    std::string firstLine() const override { return m_text.substr(0, m_text.find_first_of("\r\n")); }
    void setText(const std::string& text) override { m_text = text; }
    void selectAllAndFocus() override { }

private:
    std::string m_text;
};

// Values of different classes count as changed. NaN is unequal to itself, so NaN over NaN also
// counts as a change.
bool ValueChanged(double before, double after)
{
    if (ClassifyDouble(before) != 0 || ClassifyDouble(after) != 0)
        return ClassifyDouble(before) != ClassifyDouble(after) || !(before == after);
    return before != after;
}

} // namespace

FitDialogModel::FitDialogModel(FittingState& fitting, GlobalParameters& globals, ModelHost& host, FitGraphs& graphs,
                               std::string numberFormat, FitDialogPorts ports, void* owner)
    : m_fitting(fitting)
    , m_host(host)
    , m_graphs(graphs)
    , m_numberFormat(std::move(numberFormat))
    , m_ports(std::move(ports))
    , m_owner(owner)
    , m_table(fitting.state(), globals, host.model(), graphs)
{
    RegisterFitDialogStrings();
}

FitState& FitDialogModel::state()
{
    return m_fitting.state();
}

bool FitDialogModel::TimeGraph(int graph) const
{
    return m_graphs.isTimeGraph(graph);
}

// Chooses what the dialog shows first, then brings the ranges of the datasets up to date, since
// the graphs and stored times may have changed since they were last worked out.
void FitDialogModel::Open()
{
    FitState& s = state();
    // The first function with datasets, and from it on the first with one in use.
    m_function = -1;
    // Two passes: with function 0 empty, 1 holding unused datasets and 2 holding used ones, this
    // loop stops at 1 and the next moves on to 2. If nothing is in use, 1 stays current.
    for (int k = 0; k < static_cast<int>(s.functions.size()); ++k)
        if (!s.functions[static_cast<size_t>(k)].datasets.empty()) {
            m_function = k;
            break;
        }
    // max keeps the start index from being negative; the test of m_function skips the loop when no
    // function has datasets.
    for (int k = std::max(m_function, 0); m_function >= 0 && k < static_cast<int>(s.functions.size()); ++k)
        if (s.functions[static_cast<size_t>(k)].datasetsInUse > 0) {
            m_function = k;
            break;
        }
    m_dataset = m_function >= 0 && !s.functions[static_cast<size_t>(m_function)].datasets.empty() ? 0 : -1;
    m_row = -1;
    for (int k = 0; k < static_cast<int>(s.functions.size()); ++k) {
        FitFunction& function = s.functions[static_cast<size_t>(k)];
        for (int a = 0; a < static_cast<int>(function.datasets.size()); ++a) {
            // The linked range must be set before the point range is worked out from it.
            UpdateFitRangeFromLinks(s, k, function.datasets[static_cast<size_t>(a)], m_graphs, m_host);
            RecomputeDatasetRange(s, k, a, m_graphs, m_host, m_numberFormat);
        }
    }
    // Read before the call below, which can fill the list. Only a list that was empty before is
    // remembered as merely offered.
    const bool hadModelParms = !s.modelParms.empty();
    m_table.PrepareModelParameters(m_host.modelBound(), m_fitting.parameterTemplate());
    m_offeredModelParms.clear();
    if (!hadModelParms)
        m_offeredModelParms = s.modelParms;
    // One mark per graph; max turns a negative count into an empty list.
    m_graphMarks.assign(static_cast<size_t>(std::max(m_graphs.graphCount(), 0)), 0);
    m_recomputeCurves = true;
    m_statusState = 0;
}

// Takes back the model parameters that Open offered if they are still exactly as offered. One
// changed record keeps the whole list.
void FitDialogModel::Close()
{
    FitState& s = state();
    if (!m_offeredModelParms.empty() && s.modelParms == m_offeredModelParms)
        s.modelParms.clear();
    m_offeredModelParms.clear();
}

// Leaves m_dataset alone, so it can point past the new function's datasets until DatasetGrid sets
// it again.
void FitDialogModel::SetCurrentFunction(int k)
{
    m_function = k >= 0 && k < static_cast<int>(state().functions.size()) ? k : -1;
}

// The index is judged against the current function, so SetCurrentFunction has to come first.
void FitDialogModel::SetCurrentDataset(int a)
{
    const bool valid = m_function >= 0 && a >= 0 &&
        a < static_cast<int>(state().functions[static_cast<size_t>(m_function)].datasets.size());
    m_dataset = valid ? a : -1;
}

// Valid rows depend on the list that ParameterRows last built; anything else becomes -1, no
// current row.
void FitDialogModel::SetCurrentRow(int row)
{
    m_row = row >= 0 && row < parameterRowCount() ? row : -1;
}

// Returns the box's answer. A captionId of 0 leaves the request's caption as it is.
int FitDialogModel::Ask(uint32_t textId, uint32_t captionId, unsigned type)
{
    platform::MessageBoxRequest request;
    request.owner = m_owner;
    request.text = platform::loadString(textId);
    if (captionId)
        request.caption = platform::loadString(captionId);
    request.type = type;
    // Set for as long as the box is open, so that code run meanwhile can tell that a question is
    // pending.
    m_boxUp = true;
    const int answer = platform::showProgramMessageBox(std::move(request));
    m_boxUp = false;
    return answer;
}

void FitDialogModel::Inform(const std::string& text, unsigned type)
{
    platform::MessageBoxRequest request;
    request.owner = m_owner;
    request.text = text;
    request.type = type;
    m_boxUp = true;
    platform::showProgramMessageBox(std::move(request));
    m_boxUp = false;
}

// True means the command must stop, and the user has already been told. Both the dialog's own flag
// and the host's count as a running fit.
bool FitDialogModel::RefuseWhileFitting()
{
    if (!m_fitRunning && !m_host.fitRunning())
        return false;
    Inform(platform::loadString(fitDialogString::RefusedWhileFitting),
           platform::mb::Ok | platform::mb::IconInformation);
    return true;
}

void FitDialogModel::ResetFit()
{
    ResetFitting(state(), true, false);
    // The flag tells the receiver whether the status line is free: it is false while an error text
    // is held, in states 10 and 11.
    if (m_ports.fitReset)
        m_ports.fitReset(m_statusState < 10);
}

// ---- Grid contents.

std::string FitDialogModel::FunctionName(int k) const
{
    const FitState& s = m_fitting.state();
    // An index out of range gives an empty name rather than an error.
    if (k < 0 || k >= static_cast<int>(s.functions.size()))
        return std::string();
    const FitFunction& function = s.functions[static_cast<size_t>(k)];
    if (function.isFormula())
        return m_graphs.formula(function.graph, function.curve).name;
    return m_graphs.modelFunctionName(TimeGraph(function.graph), function.modelFunction());
}

// Needs a valid k. A function counts as used as soon as one of its datasets is in use.
FitFunctionRow FitDialogModel::FunctionRow(int k) const
{
    const FitFunction& function = m_fitting.state().functions[static_cast<size_t>(k)];
    return {platform::formatText("%d", {k + 1}), m_graphs.graphTitle(function.graph), FunctionName(k),
            function.datasetsInUse > 0};
}

std::vector<FitFunctionRow> FitDialogModel::FunctionRows() const
{
    std::vector<FitFunctionRow> rows;
    for (int k = 0; k < static_cast<int>(m_fitting.state().functions.size()); ++k)
        rows.push_back(FunctionRow(k));
    return rows;
}

// Gives four cells for a time graph and six otherwise, matching the headers of DatasetGrid without
// the use column.
std::vector<std::string> FitDialogModel::DatasetCells(int k, int a, bool timeGraph)
{
    FitState& s = state();
    FitFunction& function = s.functions[static_cast<size_t>(k)];
    // Refreshes firstPoint and lastPoint before they are read below; this is why building cells
    // can change the state.
    RecomputeDatasetRange(s, k, a, m_graphs, m_host, m_numberFormat);
    const DATASETFITDATA& d = function.datasets[static_cast<size_t>(a)];
    const bool hasPoints = d.lastPoint >= d.firstPoint && d.rangeEnd >= d.rangeStart;
    const std::string none = "--";
    std::vector<std::string> cells{platform::formatText("%d", {a + 1})};
    if (d.dataset < 0) {
        const FitCurveData curve = m_graphs.freeCurve(function.graph, -(d.dataset + 1));
        cells.push_back(curve.name);
        // The point numbers are tested against the curve as it is now, so a curve that has become
        // shorter shows dashes instead of being read past its end.
        const bool inCurve = hasPoints && curve.x && d.firstPoint >= 0 && d.lastPoint < curve.count;
        cells.push_back(inCurve ? ShortNumber(curve.x[d.firstPoint]) : none);
        cells.push_back(inCurve ? ShortNumber(curve.x[d.lastPoint]) : none);
        if (!timeGraph) {
            // A free curve of an f(x) graph belongs to a single time, which therefore fills both
            // the tMin and the tMax cell.
            cells.push_back(ShortNumber(d.freeCurveTime));
            cells.push_back(ShortNumber(d.freeCurveTime));
        }
        return cells;
    }
    cells.push_back(m_graphs.modelFunctionName(timeGraph, d.dataset));
    if (!timeGraph) {
        // An unlimited or reversed x range has no numbers worth showing and gets dashes.
        const bool proper = d.xMin <= d.xMax && d.xMin > -DBL_MAX && d.xMax < DBL_MAX;
        cells.push_back(proper ? ShortNumber(d.xMin) : none);
        cells.push_back(proper ? ShortNumber(d.xMax) : none);
    }
    // The stored times are read under the host's data lock, held until the cells are returned, so
    // the array cannot change between the test and the reads by code that takes the same lock.
    std::lock_guard<platform::RecursiveLock> guard(m_host.dataLock());
    const HOSTSERVICES& services = m_host.model().services;
    // The smaller count is the usable one: with nTimes 10 and count 8, point 7 is the last that
    // may be read.
    const int stored = std::min(services.nTimes, services.times.count);
    const bool inStore = d.lastPoint >= d.firstPoint && d.firstPoint >= 0 && d.lastPoint < stored;
    cells.push_back(inStore ? ShortNumber(services.times.data[d.firstPoint]) : none);
    cells.push_back(inStore ? ShortNumber(services.times.data[d.lastPoint]) : none);
    return cells;
}

// Builds the headers, cells and use flags together, and settles which dataset is current.
FitDatasetGrid FitDialogModel::DatasetGrid(bool rebuild)
{
    using namespace fitDialogString;
    FitDatasetGrid grid;
    FitState& s = state();
    const bool valid = m_function >= 0 && m_function < static_cast<int>(s.functions.size());
    // Without a function the headers take the layout of a time graph.
    const bool timeGraph = !valid || TimeGraph(s.functions[static_cast<size_t>(m_function)].graph);
    std::vector<uint32_t> headers = {NumberColumn, fitDialogString::DatasetName};
    // The x columns go in ahead of the t columns, the order in which DatasetCells adds its cells.
    if (!timeGraph)
        headers.insert(headers.end(), {DatasetXMin, DatasetXMax});
    headers.insert(headers.end(), {DatasetTMin, DatasetTMax, UseColumn});
    for (uint32_t id : headers)
        grid.headers.push_back(platform::loadString(id));
    grid.label = valid ? platform::formatText(platform::loadString(DatasetsLabelNumbered), {m_function + 1})
                       : platform::loadString(DatasetsLabel);
    if (!valid) {
        m_dataset = -1;
        return grid;
    }
    FitFunction& function = s.functions[static_cast<size_t>(m_function)];
    // Recounted from the flags, so that the function's own use mark below is right.
    function.RecountDatasets();
    for (int a = 0; a < static_cast<int>(function.datasets.size()); ++a) {
        grid.cells.push_back(DatasetCells(m_function, a, timeGraph));
        grid.use.push_back(function.datasets[static_cast<size_t>(a)].inUse ? 1 : 0);
    }
    grid.functionUse = function.datasetsInUse > 0;
    // A rebuilt grid starts at the first dataset in use, or at none. A plain refresh keeps the
    // current one if it still exists.
    if (rebuild) {
        const auto first = std::find(grid.use.begin(), grid.use.end(), 1);
        m_dataset = first == grid.use.end() ? -1 : static_cast<int>(first - grid.use.begin());
    } else {
        SetCurrentDataset(m_dataset);
    }
    return grid;
}

// Finds the record behind a row through the identity stored in m_rows. A row out of range gives an
// empty result, which callers detect with valid().
FitParameterOfRow FitDialogModel::ParameterOfRow(int row)
{
    if (row < 0 || row >= parameterRowCount())
        return {};
    return GetParameterOfRow(state(), row, m_rows[static_cast<size_t>(row)].identity);
}

FitParameterOfRow FitDialogModel::Current()
{
    return ParameterOfRow(m_row);
}

// A row whose parameter can no longer be found is returned with default contents.
FitParameterGridRow FitDialogModel::ParameterRow(int row)
{
    FitParameterGridRow shown;
    const FitParameterOfRow p = ParameterOfRow(row);
    if (!p.valid())
        return shown;
    const FitParameterTable::Row& r = m_rows[static_cast<size_t>(row)];
    shown.identity = r.identity;
    shown.number = platform::formatText(" %d ", {row + 1});
    shown.name = m_table.Name(p);
    shown.kind = r.kind;
    shown.value = m_table.ValueText(p);
    shown.vary = p.record->varied != 0;
    shown.uncertainty = m_table.UncertaintyText(*p.record);
    return shown;
}

std::vector<FitParameterGridRow> FitDialogModel::ParameterRows()
{
    // Must come first: ParameterRow and ParameterOfRow look rows up in this list.
    m_rows = m_table.ListedRows();
    state().globalRows = m_table.ListedGlobalCount();
    std::vector<FitParameterGridRow> rows;
    for (int row = 0; row < parameterRowCount(); ++row)
        rows.push_back(ParameterRow(row));
    // The count is left alone during a fit.
    if (!m_fitRunning)
        CountVaried();
    // The list may have become shorter, so the current row is checked against it again.
    SetCurrentRow(m_row);
    return rows;
}

// Counts from the records. The commands adjust m_varied by one instead, so they must do so exactly
// when a flag changes.
void FitDialogModel::CountVaried()
{
    m_varied = 0;
    for (int row = 0; row < parameterRowCount(); ++row) {
        const FitParameterOfRow p = ParameterOfRow(row);
        m_varied += p.valid() && p.record->varied ? 1 : 0;
    }
}

// Fills the box for the current row and ages the status text. clearStatus tells the caller that
// the text has to go.
FitParameterBox FitDialogModel::CurrentBox(bool editSeriesRunning, bool& clearStatus)
{
    using namespace fitDialogString;
    clearStatus = false;
    // A new error text (10) survives the first refresh after it and becomes 11. It is cleared when
    // another row is shown, but not in the middle of an edit series.
    if (m_statusState == 10) {
        m_statusState = 11;
    } else if (m_statusState > 10 && m_row != m_lastShownRow && !editSeriesRunning) {
        clearStatus = true;
        m_statusState = 0;
    }
    m_lastShownRow = m_row;
    FitParameterBox box;
    const FitParameterOfRow p = Current();
    if (!p.valid()) {
        box.title = platform::loadString(CurrentParameter);
        box.removeText = platform::loadString(RemoveButton);
        return box;
    }
    box.valid = true;
    // Only a local parameter belongs to a graph and formula, so the others leave those fields out.
    box.localFields = p.kind == FitParameterKind::Local;
    box.checksEnabled = !m_fitRunning;
    const uint32_t title = p.kind == FitParameterKind::Global ? CurrentGlobal
        : p.kind == FitParameterKind::Model                   ? CurrentModel
                                                              : CurrentLocal;
    box.title = platform::formatText(platform::loadString(title), {m_row + 1});
    box.name = m_table.Name(p);
    if (box.localFields) {
        box.graph = m_graphs.graphTitle(p.graph);
        box.formula = m_graphs.formula(p.graph, p.formula).name;
    }
    const PARMFITDATA& r = *p.record;
    box.value = r.undefined ? std::string("--") : ShortNumber(m_table.Value(p));
    box.vary = r.varied != 0;
    box.normalize = r.normalized != 0;
    // The extremes stand for no bound and are shown as an empty field.
    box.lower = r.lowerBound == -DBL_MAX ? std::string() : ShortNumber(r.lowerBound);
    box.upper = r.upperBound == DBL_MAX ? std::string() : ShortNumber(r.upperBound);
    box.initial = ShortNumber(r.initialValue);
    box.removeText = platform::formatText(platform::loadString(RemoveRowButton), {m_row + 1});
    return box;
}

// ---- Commands.

bool FitDialogModel::AddFunction(int graph, int curve)
{
    // A negative curve names a model function, which has no formula and so no local parameters.
    const FitFormula formula = curve >= 0 ? m_graphs.formula(graph, curve) : FitFormula();
    const int localCount = formula.eq ? std::max(formula.eq->localCount, 0) : 0;
    bool appended = false;
    // The lambda supplies the present value of local parameter p. appended tells whether a new
    // entry was made or an existing one was chosen.
    const int k = ChooseFitFunction(
        state(), graph, curve, localCount,
        [&](int p) {
            return m_table.Value({FitParameterKind::Local, p, -1, graph, curve});
        },
        m_fitting.parameterTemplate(), appended);
    m_function = k;
    // A new function starts without a current dataset.
    if (appended)
        m_dataset = -1;
    return appended;
}

// parametersGone becomes true when listed parameters went with the function, so the parameter rows
// have to be built again.
bool FitDialogModel::RemoveFunction(bool& parametersGone)
{
    parametersGone = false;
    if (RefuseWhileFitting() || m_function < 0)
        return false;
    const int listed = RemoveFitFunction(state(), m_function, [this](int g) { return TimeGraph(g); });
    if (m_ports.fitReset)
        m_ports.fitReset(m_statusState < 10);
    const int count = static_cast<int>(state().functions.size());
    // The next function moves into the gap. Removing index 2 of three gives min(2, 1) = 1, and
    // removing the last one left gives -1.
    m_function = std::min(m_function, count - 1);
    if (listed > 0) {
        parametersGone = true;
        m_row = -1;
    }
    return true;
}

// The result of AddFitDataset becomes the current dataset; a negative one is reported as false.
bool FitDialogModel::AddDataset(int reference)
{
    if (m_function < 0)
        return false;
    m_dataset = AddFitDataset(state(), m_function, reference, m_fitting.fittedDatasetTemplate(), m_graphs, m_host,
                              m_numberFormat);
    ResetFit();
    return m_dataset >= 0;
}

bool FitDialogModel::RemoveDataset()
{
    if (RefuseWhileFitting() || m_function < 0 || m_dataset < 0)
        return false;
    FitFunction& function = state().functions[static_cast<size_t>(m_function)];
    if (m_dataset >= static_cast<int>(function.datasets.size()))
        return false;
    RemoveFitDataset(state(), m_function, m_dataset, [this](int g) { return TimeGraph(g); });
    if (m_ports.fitReset)
        m_ports.fitReset(m_statusState < 10);
    // Keeps the position, or steps back at the end of the list; an empty list gives -1.
    m_dataset = std::min(m_dataset, static_cast<int>(function.datasets.size()) - 1);
    return true;
}

// Takes the parameter off the list while its record stays in the state. It must stop varying
// first, so that the fit does not go on adjusting a parameter that is no longer shown.
bool FitDialogModel::RemoveParameter(int row)
{
    if (RefuseWhileFitting())
        return false;
    const FitParameterOfRow p = ParameterOfRow(row);
    if (!p.valid())
        return false;
    if (p.record->varied) {
        p.record->varied = 0;
        --m_varied;
        ResetFit();
    }
    p.record->listed = 0;
    if (p.kind == FitParameterKind::Global)
        --state().globalRows;
    // Later rows move up by one. A current row past the end becomes the last row, or -1 when the
    // list is empty.
    m_rows.erase(m_rows.begin() + row);
    if (m_row >= parameterRowCount())
        m_row = parameterRowCount() - 1;
    return true;
}

bool FitDialogModel::RemoveAllParameters()
{
    if (RefuseWhileFitting())
        return false;
    // m_rows stays whole during the loop because ParameterOfRow reads it; it is cleared
    // afterwards.
    for (int row = parameterRowCount() - 1; row >= 0; --row) {
        const FitParameterOfRow p = ParameterOfRow(row);
        if (p.valid() && p.record->varied) {
            p.record->varied = 0;
            ResetFit();
        }
        if (p.valid())
            p.record->listed = 0;
    }
    m_rows.clear();
    m_row = -1;
    m_varied = 0;
    state().globalRows = 0;
    return true;
}

// One click acts on the whole function: with one of three datasets in use it switches them all
// off, and the next click switches all three on. A function without datasets is left alone.
bool FitDialogModel::ToggleFunctionUse(int k)
{
    FitState& s = state();
    if (m_fitRunning || k < 0 || k >= static_cast<int>(s.functions.size()))
        return false;
    FitFunction& function = s.functions[static_cast<size_t>(k)];
    if (function.datasets.empty())
        return false;
    const bool use = function.datasetsInUse == 0;
    for (DATASETFITDATA& d : function.datasets)
        d.inUse = use ? 1 : 0;
    function.datasetsInUse = use ? static_cast<int32_t>(function.datasets.size()) : 0;
    ResetFit();
    return true;
}

// The count moves by one together with the flag, which saves a recount.
bool FitDialogModel::ToggleDatasetUse(int a)
{
    if (m_fitRunning || m_function < 0)
        return false;
    FitFunction& function = state().functions[static_cast<size_t>(m_function)];
    if (a < 0 || a >= static_cast<int>(function.datasets.size()))
        return false;
    DATASETFITDATA& d = function.datasets[static_cast<size_t>(a)];
    d.inUse = d.inUse ? 0 : 1;
    function.datasetsInUse += d.inUse ? 1 : -1;
    ResetFit();
    return true;
}

// During a fit the click is ignored without a message, unlike the commands that call
// RefuseWhileFitting.
bool FitDialogModel::ToggleVary(int row)
{
    const FitParameterOfRow p = ParameterOfRow(row);
    if (m_fitRunning || !p.valid())
        return false;
    p.record->varied = p.record->varied ? 0 : 1;
    m_varied += p.record->varied ? 1 : -1;
    ResetFit();
    return true;
}

void FitDialogModel::SetVary(bool vary)
{
    const FitParameterOfRow p = Current();
    // Setting the present state again does nothing; otherwise m_varied would be counted twice and
    // the fit reset for no change.
    if (!p.valid() || (p.record->varied != 0) == vary)
        return;
    ResetFit();
    p.record->varied = vary ? 1 : 0;
    m_varied += vary ? 1 : -1;
}

void FitDialogModel::SetNormalize(bool normalize)
{
    const FitParameterOfRow p = Current();
    if (!p.valid())
        return;
    p.record->normalized = normalize ? 1 : 0;
    ResetFit();
}

void FitDialogModel::SetInitialValue(double value)
{
    const FitParameterOfRow p = Current();
    if (!p.valid())
        return;
    p.record->initialValue = value;
    // The fit is reset only for a normalized parameter with at least one bound missing. With both
    // bounds set, or without normalization, the new start value leaves the fit as it is.
    if (p.record->normalized && (p.record->lowerBound == -DBL_MAX || p.record->upperBound == DBL_MAX))
        ResetFit();
}

void FitDialogModel::SetLowerBound(double value)
{
    const FitParameterOfRow p = Current();
    if (!p.valid())
        return;
    p.record->lowerBound = value;
    ResetFit();
}

void FitDialogModel::SetUpperBound(double value)
{
    const FitParameterOfRow p = Current();
    if (!p.valid())
        return;
    p.record->upperBound = value;
    ResetFit();
}

// Also fits the list to the present number of graphs.
void FitDialogModel::ClearMarks()
{
    m_graphMarks.assign(static_cast<size_t>(std::max(m_graphs.graphCount(), 0)), 0);
}

void FitDialogModel::UpdateMarkedGraphs()
{
    for (size_t g = 0; g < m_graphMarks.size(); ++g)
        if (m_graphMarks[g]) {
            // Cleared before the update, so a second call redraws nothing twice.
            m_graphMarks[g] = 0;
            m_graphs.updateGraph(static_cast<int>(g));
        }
}

// Notes which graphs show the parameter, for UpdateMarkedGraphs to redraw later. Model parameters
// mark none here; SetParameterValue recomputes the graphs for them.
void FitDialogModel::MarkGraphsOf(const FitParameterOfRow& p)
{
    // Graphs may have been added since the marks were made. The list only grows here, so marks
    // already set are kept.
    if (m_graphMarks.size() < static_cast<size_t>(std::max(m_graphs.graphCount(), 0)))
        m_graphMarks.resize(static_cast<size_t>(m_graphs.graphCount()), 0);
    auto mark = [this](int g) {
        if (g >= 0 && static_cast<size_t>(g) < m_graphMarks.size())
            m_graphMarks[static_cast<size_t>(g)] = 1;
    };
    if (p.kind == FitParameterKind::Local) {
        // A formula with errors is not marked for redrawing.
        if (!m_graphs.formula(p.graph, p.formula).hasErrors())
            mark(p.graph);
        return;
    }
    if (p.kind != FitParameterKind::Global)
        return;
    for (int g : GraphsReadingGlobals(m_graphs))
        mark(g);
}

// Writes one value and marks its graphs, but neither redraws nor resets the fit, so a caller can
// store many rows and do both once. Returns 1 only when the value changed.
int FitDialogModel::StoreParameterValue(int row, double value, bool useInitial)
{
    const FitParameterOfRow p = ParameterOfRow(row);
    if (!p.valid())
        return 0;
    if (useInitial) {
        // Restoring drops the standard error even if the value already equals the initial one.
        p.record->standardError = -1.0;
        value = p.record->initialValue;
    }
    if (!ValueChanged(m_table.Value(p), value))
        return 0;
    m_table.Write(p, value);
    MarkGraphsOf(p);
    // The error belonged to the former value and no longer holds for the new one.
    p.record->standardError = -1.0;
    return 1;
}

// Sets one value with its consequences and returns 1 if it changed. A model parameter may cost the
// stored model data, so the user is asked first. redraw is false for the cells of a series before
// its last.
int FitDialogModel::SetParameterValue(int row, double value, bool updateEdit, bool redraw)
{
    const FitParameterOfRow p = ParameterOfRow(row);
    if (!p.valid())
        return 0;
    if (p.kind == FitParameterKind::Model) {
        const std::string before = p.record->undefined ? std::string("--") : ShortNumber(m_table.Value(p));
        // Compared as shown, so a difference too small to appear in the text does not put the
        // model data at stake.
        if (platform::EqualNoCase(ShortNumber(value), before))
            return 0;
        // A port that is not set counts as no.
        const bool dataExist = m_ports.modelDataExist && m_ports.modelDataExist();
        const bool running = m_ports.simulationRunning && m_ports.simulationRunning();
        if (dataExist || running) {
            const int answer = Ask(fitDialogString::ModelParameterQuestion, fitDialogString::DeleteModelDataCaption,
                                   platform::mb::YesNo | platform::mb::IconExclamation);
            if (answer != platform::answer::Yes) {
                if (row == m_row && updateEdit && m_ports.restoreValueField)
                    m_ports.restoreValueField(before);
                // Remembers the refusal, so the remaining cells of the series are skipped instead
                // of asking again for each.
                if (!redraw)
                    m_refusedDeletion = true;
                return 0;
            }
        }
        if (m_ports.deleteModelData)
            m_ports.deleteModelData();
        // In a series the curves are recomputed at the first changed model parameter and at the
        // last cell; those between skip it.
        if (m_recomputeCurves || redraw)
            m_graphs.recomputeFromModelData();
        m_recomputeCurves = false;
    }
    int changed = 0;
    if (StoreParameterValue(row, value, false)) {
        if (redraw)
            UpdateMarkedGraphs();
        ResetFit();
        changed = 1;
    }
    if (row == m_row && updateEdit && m_editPending && m_ports.focusValueField)
        m_ports.focusValueField();
    return changed;
}

// Handles one cell of an edit series. On a bad entry the value stays as it was, and the result
// carries a text that says why.
FitCellEdit FitDialogModel::CellEdited(int row, const std::string& text, bool endsSeries, bool firstOfSeries)
{
    using namespace fitDialogString;
    FitCellEdit result;
    // A new series starts clean: marks, an earlier refusal and an old error text are forgotten.
    if (firstOfSeries) {
        result.clearStatus = true;
        if (m_statusState >= 10)
            m_statusState = 0;
        ClearMarks();
        m_refusedDeletion = false;
        m_recomputeCurves = true;
    }
    if (m_refusedDeletion || m_fitRunning)
        return result;
    const FitParameterOfRow p = ParameterOfRow(row);
    if (!p.valid())
        return result;
    TextField field(text);
    double value = 0.0;
    std::string reason;
    // The entry is read with limits of -1e150 and 1e150; reason receives the explanation for the
    // status text.
    const int code = frame::ReadNumberFromEdit(nullptr, &field, value, std::string(), 0, -1e150, "-1e150", 0, 1e150,
                                               "1e150", platform::languageStrings().get(), 0, 0, 0, 0, &reason);
    if (code != frame::entry::Ok) {
        const std::string name = m_table.Name(p);
        const std::string restored = platform::loadString(IllegalRestored);
        const std::string head = platform::formatText(
            "%s \"%s\" %s ", {platform::loadString(IllegalParameter), name, platform::loadString(IllegalAssigned)});
        // The message is built in steps: the project's number format formats
        // the typed value alone, never as part of a larger format.
        if (code == frame::entry::FormatErrorSilent) {
            result.status =
                head + platform::formatText("\"%s\". %s %s", {text.substr(0, kTypedTextShown), reason, restored});
        } else {
            std::string typed = text;
            // A decimal comma is turned into a point before parsing, so "3,5" is shown as 3.5 in
            // the project's format.
            std::replace(typed.begin(), typed.end(), ',', '.');
            // "1.#INF" names the infinity the entry read, not 1.
            double shown = value;
            platform::parseDecimal(typed, shown, {.infNanSuffixes = true});
            result.status = head + platform::formatDouble(shown, m_numberFormat) +
                platform::formatText(". %s %s", {reason, restored});
        }
        // Marks the text as new, so that CurrentBox keeps it through the next refresh.
        m_statusState = 10;
        return result;
    }
    // Only the last cell redraws; the cells before it leave their marks standing.
    result.accepted = SetParameterValue(row, value, false, endsSeries) == 1;
    return result;
}

// Draws the marks that are left when the last cell was refused or unchanged, since
// SetParameterValue redraws only after a change. If nothing is marked, it does nothing.
void FitDialogModel::SeriesEnded()
{
    UpdateMarkedGraphs();
}

bool FitDialogModel::RestoreInitialValues()
{
    if (RefuseWhileFitting())
        return false;
    if (Ask(fitDialogString::RestoreInitialQuestion, 0, platform::mb::YesNo | platform::mb::IconQuestion) !=
        platform::answer::Yes)
        return false;
    ClearMarks();
    // The 0.0 is a placeholder: with useInitial set, the record's own initial value is used.
    for (int row = 0; row < parameterRowCount(); ++row)
        StoreParameterValue(row, 0.0, true);
    // One reset and one round of redrawing serve all rows together.
    ResetFit();
    UpdateMarkedGraphs();
    return true;
}

// Makes the present values the new initial values, for parameters that are not listed as well as
// for listed ones.
bool FitDialogModel::ReplaceInitialValues()
{
    if (RefuseWhileFitting())
        return false;
    if (Ask(fitDialogString::ReplaceInitialQuestion, 0, platform::mb::YesNo | platform::mb::IconQuestion) !=
        platform::answer::Yes)
        return false;
    FitState& s = state();
    for (int i = 0; i < static_cast<int>(s.globalParms.size()); ++i)
        s.globalParms[static_cast<size_t>(i)].initialValue = m_table.Value({FitParameterKind::Global, i});
    for (int k = 0; k < static_cast<int>(s.functions.size()); ++k) {
        FitFunction& function = s.functions[static_cast<size_t>(k)];
        // Model functions have no local values to read, so the loop ends at once for them.
        for (int p = 0; function.isFormula() && p < static_cast<int>(function.localParms.size()); ++p) {
            const double value = m_table.Value({FitParameterKind::Local, p, k, function.graph, function.curve});
            // A value that is not an ordinary number would be useless as a starting point, so the
            // former initial value stays.
            if (ClassifyDouble(value) == 0)
                function.localParms[static_cast<size_t>(p)].initialValue = value;
        }
    }
    for (int f = 0; f < static_cast<int>(s.modelParms.size()); ++f) {
        const double value = m_table.Value({FitParameterKind::Model, f});
        if (ClassifyDouble(value) == 0)
            s.modelParms[static_cast<size_t>(f)].record.initialValue = value;
    }
    ResetFit();
    return true;
}

void FitDialogModel::ApplyParameterChoice(const FitParameterChoice& choice)
{
    // The qualified name is needed: inside the class the member hides the free function of the
    // same name.
    if (analysis::ApplyParameterChoice(state(), choice, m_table.modelRows(), m_table))
        ResetFit();
    // The choice can change which rows are listed, so the old row number no longer identifies a
    // parameter.
    m_row = -1;
}

} // namespace analysis
