/*
 * Edits fitted dataset settings on working copies and spreads one row's settings to others when
 * the dialog is accepted. The constructor flattens functions and their datasets into rows, and a
 * row index resolves through m_rows to a record in m_work. The control methods change the selected
 * record, View turns it into texts and flags without storing anything, and Ok validates, copies by
 * scope, refreshes linked ranges and writes back. Where both run, ApplyLinks goes before
 * Recompute, because the links set the range that the point range is then worked out from.
 */
#include "analysis/FitDatasetOptions.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "analysis/FitDialogStrings.h"
#include "analysis/FitGraphs.h"
#include "analysis/FitParameterTable.h"
#include "analysis/FitPoints.h"
#include "analysis/FitRangeLinks.h"
#include "core/FittingState.h"
#include "frame/FrameStrings.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

namespace analysis {

namespace {

// A range counts as unlimited only when both ends hold the exact extremes. With start -DBL_MAX and
// end 5 the answer is false, and the range is treated as a limited one.
bool Open(double start, double end)
{
    return start == -DBL_MAX && end == DBL_MAX;
}

// Toggles a scope byte: choosing the chosen one again clears it.
void Choose(uint8_t& byte, int scope)
{
    // With 2 stored, choosing 2 stores 0 and choosing 3 stores 3, so at most one scope of a group
    // is set.
    byte = static_cast<uint8_t>(byte == scope ? 0 : scope);
}

} // namespace

FitDatasetOptions::FitDatasetOptions(FittingState& fitting, FitGraphs& graphs, ModelHost& host,
                                     std::string numberFormat, bool readOnly, void* owner)
    : m_fitting(fitting)
    , m_graphs(graphs)
    , m_host(host)
    , m_numberFormat(std::move(numberFormat))
    , m_readOnly(readOnly)
    , m_owner(owner)
{
    RegisterFitDialogStrings();
    frame::RegisterFrameStrings();
    const FitState& state = fitting.state();
    // Only the functions and options are copied. Code that is handed m_work finds the other
    // members of FitState at their defaults.
    m_work.functions = state.functions;
    m_work.options = state.options;
    // The scopes are edited in this separate array, and Ok writes back this array rather than the
    // copy inside m_work.options.
    m_applyTo = state.options.applyTo;
    for (int k = 0; k < static_cast<int>(m_work.functions.size()); ++k) {
        FitFunction& function = m_work.functions[static_cast<size_t>(k)];
        // One empty entry per dataset keeps nodeRanges and datasets aligned by index.
        function.nodeRanges.assign(function.datasets.size(), {});
        for (int a = 0; a < static_cast<int>(function.datasets.size()); ++a)
            m_rows.push_back({k, a});
    }
    // -1 stands for no selection. The methods that work on the selected row test for it, because a
    // negative index must not reach m_rows.
    m_selected = m_rows.empty() ? -1 : 0;
}

// Searches the rows in order and returns -1 when no row has this pair of function and dataset.
int FitDatasetOptions::RowOf(int function, int dataset) const
{
    for (int i = 0; i < rowCount(); ++i)
        if (m_rows[static_cast<size_t>(i)].function == function && m_rows[static_cast<size_t>(i)].dataset == dataset)
            return i;
    return -1;
}

// Does no range check: i must be from 0 to rowCount() - 1. The reference points into m_work, so
// changes made through it stay private until Ok.
FitFunction& FitDatasetOptions::FunctionOf(int i)
{
    return m_work.functions[static_cast<size_t>(m_rows[static_cast<size_t>(i)].function)];
}

const FitFunction& FitDatasetOptions::FunctionOf(int i) const
{
    return m_work.functions[static_cast<size_t>(m_rows[static_cast<size_t>(i)].function)];
}

bool FitDatasetOptions::TimeGraphOf(int i) const
{
    return m_graphs.isTimeGraph(FunctionOf(i).graph);
}

// The kind follows from the graph's type together with the sign and number of the dataset, so two
// rows of the same graph can differ in kind.
FitDatasetKind FitDatasetOptions::KindOf(int i) const
{
    const DATASETFITDATA& d = FunctionOf(i).datasets[static_cast<size_t>(m_rows[static_cast<size_t>(i)].dataset)];
    return DatasetKind(TimeGraphOf(i), d.dataset);
}

// Without a selection the answer falls back to FtDataset, so a caller gets a usable kind even when
// there are no rows.
FitDatasetKind FitDatasetOptions::kind() const
{
    return m_selected >= 0 ? KindOf(m_selected) : FtDataset;
}

// Needs a selected row; callers check m_selected first.
DATASETFITDATA& FitDatasetOptions::selectedDataset()
{
    return FunctionOf(m_selected).datasets[static_cast<size_t>(m_rows[static_cast<size_t>(m_selected)].dataset)];
}

// The order of the cells matters: View takes the dataset's name from index 3 to build the f(t)
// link entries.
std::vector<std::string> FitDatasetOptions::RowCells(int i) const
{
    const FitFunction& function = FunctionOf(i);
    const DATASETFITDATA& d = function.datasets[static_cast<size_t>(m_rows[static_cast<size_t>(i)].dataset)];
    const bool timeGraph = TimeGraphOf(i);
    const std::string functionName = function.isFormula()
        ? m_graphs.formula(function.graph, function.curve).name
        : m_graphs.modelFunctionName(timeGraph, function.modelFunction());
    // Negative dataset numbers name free curves through -(n + 1): -1 is curve 0 and -3 is curve 2.
    // Numbers from 0 up are model functions.
    const std::string datasetName = d.dataset < 0 ? m_graphs.freeCurve(function.graph, -(d.dataset + 1)).name
                                                  : m_graphs.modelFunctionName(timeGraph, d.dataset);
    return {platform::formatText(" %d ", {i + 1}), m_graphs.graphTitle(function.graph), functionName, datasetName};
}

bool FitDatasetOptions::RowUse(int i) const
{
    return FunctionOf(i).datasets[static_cast<size_t>(m_rows[static_cast<size_t>(i)].dataset)].inUse != 0;
}

// An index out of range leaves the former selection in place.
void FitDatasetOptions::Select(int i)
{
    if (i >= 0 && i < rowCount())
        m_selected = i;
}

// The position in this list is the entry number that ChooseTAxisGraph takes, while the stored
// value is the graph's own number. With time graphs 1 and 4, entry 1 means graph 4.
std::vector<int> FitDatasetOptions::TimeGraphs() const
{
    std::vector<int> graphs;
    for (int g = 0; g < m_graphs.graphCount(); ++g)
        if (m_graphs.isTimeGraph(g))
            graphs.push_back(g);
    return graphs;
}

// Keeps the row order, so an entry number shown by View finds the same dataset again in
// ChooseFtEntry.
std::vector<FitDatasetOptions::Row> FitDatasetOptions::FtRows() const
{
    std::vector<Row> rows;
    for (int i = 0; i < rowCount(); ++i)
        if (TimeGraphOf(i))
            rows.push_back(m_rows[static_cast<size_t>(i)]);
    return rows;
}

// The sign of the reference picks the list to look in: below zero it is a formula, otherwise a
// curve or function of the same sort as the fitted dataset. An empty text means no row is
// selected.
std::string FitDatasetOptions::WeightingName() const
{
    if (m_selected < 0)
        return std::string();
    const FitFunction& function = FunctionOf(m_selected);
    const DATASETFITDATA& d = function.datasets[static_cast<size_t>(m_rows[static_cast<size_t>(m_selected)].dataset)];
    const int w = d.weightingDataset;
    // The label counts from 1 and the index from 0: -3 is shown as F3 and read from formula 2.
    if (w < 0)
        return platform::formatText("F%d : %s", {-w, m_graphs.formula(function.graph, -(w + 1)).name});
    if (d.dataset < 0)
        return platform::formatText("FC%d : %s", {w + 1, m_graphs.freeCurve(function.graph, w).name});
    const bool timeGraph = TimeGraphOf(m_selected);
    return platform::formatText(timeGraph ? "FT%d : %s" : "FX%d : %s",
                                {w + 1, m_graphs.modelFunctionName(timeGraph, w)});
}

// Only reads the working copy. The limits shown for an unlimited range are looked up for display,
// and the record keeps its open ends. With no selection the defaults of FitDatasetView are
// returned.
FitDatasetView FitDatasetOptions::View() const
{
    using namespace fitDialogString;
    FitDatasetView v;
    if (m_selected < 0)
        return v;
    const FitFunction& function = FunctionOf(m_selected);
    const DATASETFITDATA& d = function.datasets[static_cast<size_t>(m_rows[static_cast<size_t>(m_selected)].dataset)];
    const bool timeGraph = TimeGraphOf(m_selected);
    const FitDatasetKind k = KindOf(m_selected);
    // Ranges and times use the project's number format, while the error factors below go through
    // ShortNumber.
    auto number = [this](double x) { return platform::formatDouble(x, m_numberFormat); };
    v.rangeGroup = platform::formatText(platform::loadString(FittingRangeGroup), {m_selected + 1});
    v.axisLinkText = platform::loadString(timeGraph ? RangeIsTAxisRange : RangeIsXAxisRange);
    v.startLabel = platform::loadString(timeGraph ? RangeStartT : RangeStartX);
    v.endLabel = platform::loadString(timeGraph ? RangeEndT : RangeEndX);
    const bool fxt = k == FxtDataset;
    // An f(x,t) dataset keeps its x range in xMin and xMax, because rangeStart and rangeEnd hold
    // its t range. The other kinds have one range, in rangeStart and rangeEnd.
    const double start = fxt ? d.xMin : d.rangeStart;
    const double end = fxt ? d.xMax : d.rangeEnd;
    if (Open(start, end)) {
        v.entireCurve = true;
        if (d.dataset < 0) {
            const FitCurveData curve = m_graphs.freeCurve(function.graph, -(d.dataset + 1));
            if (curve.count > 0 && curve.x) {
                // The first and last points stand for the ends of the curve; an empty curve leaves
                // both texts blank.
                v.rangeStart = number(curve.x[0]);
                v.rangeEnd = number(curve.x[curve.count - 1]);
            }
        } else if (!fxt) {
            // Starting with last below first makes an empty interval, so the test below fails
            // unless the call supplies a real one.
            double first = 0.0, last = -1.0;
            StoredTimeRange(m_host, first, last);
            if (last >= first) {
                v.rangeStart = number(first);
                v.rangeEnd = number(last);
            }
        } else if (d.xExtentMax >= d.xExtentMin && std::isfinite(d.xExtentMin) && std::isfinite(d.xExtentMax)) {
            // The extents are shown only when they are finite and in order; otherwise both fields
            // stay blank.
            v.rangeStart = number(d.xExtentMin);
            v.rangeEnd = number(d.xExtentMax);
        }
    } else {
        v.rangeStart = number(start);
        v.rangeEnd = number(end);
        // A linked range follows the axis, so its fields are locked. The link is looked at only
        // for a limited range.
        v.axisLink = d.rangeGraph >= 0;
        v.rangeEditable = !v.axisLink;
    }
    // The string ids must stay consecutive, three per kind and in the order of the kind's values.
    // A kind with value 1 reads ScopeFtFunction + 3 to + 5.
    for (int s = 0; s < 3; ++s)
        v.scopeTexts.push_back(platform::loadString(ScopeFtFunction + 3 * static_cast<uint32_t>(k) + s));
    // The kind's value picks the slot of its range scope; slot 3 belongs to the error factors.
    v.scope = m_applyTo[static_cast<size_t>(k)];
    if (fxt) {
        v.tGroup = true;
        const std::vector<int> timeGraphs = TimeGraphs();
        v.tAxisLinkEnabled = !timeGraphs.empty();
        const std::vector<Row> ftRows = FtRows();
        v.ftLinkEnabled = !ftRows.empty();
        if (Open(d.rangeStart, d.rangeEnd)) {
            v.allTimes = true;
            double first = 0.0, last = -1.0;
            StoredTimeRange(m_host, first, last);
            if (last >= first) {
                v.tStart = number(first);
                v.tEnd = number(last);
            }
        } else {
            v.tStart = number(d.rangeStart);
            v.tEnd = number(d.rangeEnd);
            // The t range can follow a graph's time axis or an f(t) dataset. Either link locks the
            // fields.
            v.tAxisLink = d.timeRangeGraph >= 0;
            v.ftLink = d.rangeFunction >= 0;
            v.tEditable = !v.tAxisLink && !v.ftLink;
        }
        for (size_t i = 0; i < timeGraphs.size(); ++i) {
            v.tAxisGraphs.push_back(
                platform::formatText("%d: %s", {timeGraphs[i] + 1, m_graphs.graphTitle(timeGraphs[i])}));
            // The view needs the position in the list, not the graph number. The choice stays -1
            // when the linked graph is not listed or there is no link.
            if (timeGraphs[i] == d.timeRangeGraph)
                v.tAxisGraphChoice = static_cast<int>(i);
        }
        for (size_t i = 0; i < ftRows.size(); ++i) {
            // Entries carry the number from the main dataset list, so the filtered list can read
            // 2, 5, 6 rather than 1, 2, 3.
            const int row = RowOf(ftRows[i].function, ftRows[i].dataset);
            v.ftEntries.push_back(platform::formatText("%d: %s", {row + 1, RowCells(row)[3]}));
            if (ftRows[i].function == d.rangeFunction && ftRows[i].dataset == d.rangeDataset)
                v.ftChoice = static_cast<int>(i);
        }
    }
    if (k == FxDataset) {
        v.timeGroup = true;
        v.time = number(d.freeCurveTime);
        // For an f(x) free curve timeRangeGraph means that the time follows the current time of a
        // graph. For an f(x,t) dataset the same member links the t range to a time axis.
        v.currentTime = d.timeRangeGraph >= 0;
        v.timeEditable = !v.currentTime;
    }
    v.rule = d.errorRule;
    v.eMode = d.eMode;
    // f takes part in rules 1 and 2 only, so its field is blank under the others.
    if (d.errorRule == 1 || d.errorRule == 2)
        v.f = ShortNumber(d.f);
    // Rule 3 weights by another dataset, so it shows a name and leaves the factor scope disabled.
    // The other rules show e in one of two fields, picked by eMode, and the other field stays
    // blank.
    if (d.errorRule == 3) {
        v.z = WeightingName();
    } else {
        (d.eMode == 0 ? v.eConstant : v.eFactor) = ShortNumber(d.e);
        v.factorScope = m_applyTo[3];
        v.factorScopeEnabled = true;
    }
    v.divide = d.divideByPoints != 0;
    return v;
}

// ---- Controls.

void FitDatasetOptions::ApplyLinks(int i)
{
    // The record passed on is the one in m_work, so a linked range lands in the working copy.
    DATASETFITDATA& d = FunctionOf(i).datasets[static_cast<size_t>(m_rows[static_cast<size_t>(i)].dataset)];
    UpdateFitRangeFromLinks(m_work, m_rows[static_cast<size_t>(i)].function, d, m_graphs, m_host);
}

void FitDatasetOptions::Recompute(int i)
{
    RecomputeDatasetRange(m_work, m_rows[static_cast<size_t>(i)].function, m_rows[static_cast<size_t>(i)].dataset,
                          m_graphs, m_host, m_numberFormat);
}

// Switches between an unlimited range and explicit limits. Going to explicit limits fills in the
// real ends of the data, so the user starts from numbers that cover the whole curve.
void FitDatasetOptions::ToggleEntireCurve()
{
    if (m_readOnly || m_selected < 0)
        return;
    DATASETFITDATA& d = selectedDataset();
    const bool fxt = kind() == FxtDataset;
    // References let one body serve both pairs of limits and write straight into the record.
    double& start = fxt ? d.xMin : d.rangeStart;
    double& end = fxt ? d.xMax : d.rangeEnd;
    if (!Open(start, end)) {
        start = -DBL_MAX;
        end = DBL_MAX;
        // An unlimited range cannot also follow an axis, so the link is dropped with the limits.
        d.rangeGraph = -1;
        Recompute(m_selected);
        return;
    }
    // This call still sees the open range; the one at the end sees the limits set in between. When
    // no data supply limits, the range stays open.
    Recompute(m_selected);
    if (d.dataset < 0) {
        const FitCurveData curve = m_graphs.freeCurve(FunctionOf(m_selected).graph, -(d.dataset + 1));
        if (curve.count > 0 && curve.x) {
            start = curve.x[0];
            end = curve.x[curve.count - 1];
        }
    } else if (!fxt) {
        double first = 0.0, last = -1.0;
        StoredTimeRange(m_host, first, last);
        if (last >= first) {
            start = first;
            end = last;
        }
    } else if (d.xExtentMax >= d.xExtentMin) {
        start = d.xExtentMin;
        end = d.xExtentMax;
    }
    Recompute(m_selected);
}

// The order is essential: the links set the range first, and the point range is then worked out
// from it.
void FitDatasetOptions::Relink()
{
    ApplyLinks(m_selected);
    Recompute(m_selected);
}

// The member pointer lets the same steps serve rangeGraph and timeRangeGraph. Clearing a link
// keeps the numbers it last supplied, so editing goes on from them.
void FitDatasetOptions::ToggleOwnGraphLink(int32_t DATASETFITDATA::*link)
{
    if (m_readOnly || m_selected < 0)
        return;
    DATASETFITDATA& d = selectedDataset();
    if (d.*link >= 0) {
        d.*link = -1;
        return;
    }
    d.*link = FunctionOf(m_selected).graph;
    Relink();
}

void FitDatasetOptions::ToggleAxisLink()
{
    ToggleOwnGraphLink(&DATASETFITDATA::rangeGraph);
}

// Stores the number unchecked and leaves the point range alone, so a half-finished pair such as a
// start above its end is allowed while typing. CommitSelectedDataset checks the order of the
// limits and recomputes.
void FitDatasetOptions::SetField(FitDatasetField field, double value)
{
    if (m_readOnly || m_selected < 0)
        return;
    DATASETFITDATA& d = selectedDataset();
    const bool fxt = kind() == FxtDataset;
    switch (field) {
    case FitDatasetField::RangeStart: (fxt ? d.xMin : d.rangeStart) = value; break;
    case FitDatasetField::RangeEnd: (fxt ? d.xMax : d.rangeEnd) = value; break;
    // These are the members that RangeStart and RangeEnd use for the other kinds; only for an
    // f(x,t) dataset are the two pairs distinct.
    case FitDatasetField::TStart: d.rangeStart = value; break;
    case FitDatasetField::TEnd: d.rangeEnd = value; break;
    case FitDatasetField::Time: d.freeCurveTime = value; break;
    case FitDatasetField::E: d.e = value; break;
    case FitDatasetField::F: d.f = value; break;
    }
}

// The scope is stored per kind, not per row, so rows of the same kind share the choice.
void FitDatasetOptions::ChooseScope(int scope)
{
    if (!m_readOnly && m_selected >= 0)
        Choose(m_applyTo[static_cast<size_t>(kind())], scope);
}

// Needs no selection, since slot 3 does not depend on a row's kind.
void FitDatasetOptions::ChooseFactorScope(int scope)
{
    if (!m_readOnly)
        Choose(m_applyTo[3], scope);
}

// Switches the t range between unlimited and the stored times. If no times are stored, it stays
// unlimited.
void FitDatasetOptions::ToggleAllTimes()
{
    if (m_readOnly || m_selected < 0)
        return;
    DATASETFITDATA& d = selectedDataset();
    if (Open(d.rangeStart, d.rangeEnd)) {
        Recompute(m_selected);
        double first = 0.0, last = -1.0;
        StoredTimeRange(m_host, first, last);
        if (last >= first) {
            d.rangeStart = first;
            d.rangeEnd = last;
        }
        return;
    }
    d.rangeStart = -DBL_MAX;
    d.rangeEnd = DBL_MAX;
    // Both ways of linking the t range are dropped, because a link would replace the open range at
    // the next refresh.
    d.timeRangeGraph = d.rangeFunction = d.rangeDataset = -1;
    Recompute(m_selected);
}

// Clearing the link leaves the range as it was. Setting it starts with the first time graph and
// does nothing when there is none.
void FitDatasetOptions::ToggleTAxisLink()
{
    if (m_readOnly || m_selected < 0)
        return;
    DATASETFITDATA& d = selectedDataset();
    if (d.timeRangeGraph >= 0) {
        d.timeRangeGraph = -1;
        return;
    }
    const std::vector<int> graphs = TimeGraphs();
    if (graphs.empty())
        return;
    // The f(t) link has to go first: the t range follows one source at a time.
    d.rangeFunction = d.rangeDataset = -1;
    d.timeRangeGraph = graphs.front();
    Relink();
}

// entry is a position in the list from TimeGraphs, as in the view's tAxisGraphs.
void FitDatasetOptions::ChooseTAxisGraph(int entry)
{
    const std::vector<int> graphs = TimeGraphs();
    if (m_readOnly || m_selected < 0 || entry < 0 || entry >= static_cast<int>(graphs.size()))
        return;
    selectedDataset().timeRangeGraph = graphs[static_cast<size_t>(entry)];
    Relink();
}

void FitDatasetOptions::ToggleFtLink()
{
    if (m_readOnly || m_selected < 0)
        return;
    DATASETFITDATA& d = selectedDataset();
    if (d.rangeFunction >= 0) {
        d.rangeFunction = d.rangeDataset = -1;
        return;
    }
    // The mirror of ToggleTAxisLink: the axis link gives way, and the first f(t) dataset becomes
    // the source.
    d.timeRangeGraph = -1;
    ChooseFtEntry(0);
}

// The source is kept as a function and dataset pair rather than a row number, which is the form
// that RowOf and the fitting state use.
void FitDatasetOptions::ChooseFtEntry(int entry)
{
    const std::vector<Row> rows = FtRows();
    if (m_readOnly || m_selected < 0 || entry < 0 || entry >= static_cast<int>(rows.size()))
        return;
    DATASETFITDATA& d = selectedDataset();
    d.rangeFunction = rows[static_cast<size_t>(entry)].function;
    d.rangeDataset = rows[static_cast<size_t>(entry)].dataset;
    Relink();
}

void FitDatasetOptions::ToggleCurrentTime()
{
    ToggleOwnGraphLink(&DATASETFITDATA::timeRangeGraph);
}

// Rule 0 needs e, rule 1 needs f, rule 2 needs at least one of them, and rule 3 takes a weighting
// dataset. Other numbers are ignored.
void FitDatasetOptions::SetRule(int rule)
{
    if (!m_readOnly && m_selected >= 0 && rule >= 0 && rule <= 3)
        selectedDataset().errorRule = rule;
}

void FitDatasetOptions::SetEMode(int mode)
{
    if (!m_readOnly && m_selected >= 0 && (mode == 0 || mode == 1))
        selectedDataset().eMode = mode;
}

void FitDatasetOptions::ToggleDivide()
{
    if (m_readOnly || m_selected < 0)
        return;
    DATASETFITDATA& d = selectedDataset();
    // Only switching on is refused; switching off stays possible. The test reads the live options,
    // not the copy taken when the dialog was built.
    if (!d.divideByPoints && m_fitting.state().options.errorsAreSd) {
        platform::MessageBoxRequest request;
        request.owner = m_owner;
        request.text = platform::loadString(fitDialogString::DivideBySdRefused);
        request.type = platform::mb::Ok | platform::mb::IconInformation;
        platform::showProgramMessageBox(std::move(request));
        return;
    }
    d.divideByPoints = d.divideByPoints ? 0 : 1;
}

// Takes the coding that WeightingName reads: below zero a formula, from 0 up a curve or function.
void FitDatasetOptions::SetWeighting(int reference)
{
    if (!m_readOnly && m_selected >= 0)
        selectedDataset().weightingDataset = reference;
}

// Works on row i, which need not be the selected one. The function's count moves with the flag by
// one, so the two must be changed together.
void FitDatasetOptions::ToggleUse(int i)
{
    if (m_readOnly || i < 0 || i >= rowCount())
        return;
    FitFunction& function = FunctionOf(i);
    DATASETFITDATA& d = function.datasets[static_cast<size_t>(m_rows[static_cast<size_t>(i)].dataset)];
    d.inUse = d.inUse ? 0 : 1;
    function.datasetsInUse += d.inUse ? 1 : -1;
}

// ---- OK.

void FitDatasetOptions::Refuse(const std::string& text)
{
    platform::MessageBoxRequest request;
    request.owner = m_owner;
    request.text = text;
    request.type = platform::mb::Ok | platform::mb::IconStop;
    platform::showProgramMessageBox(std::move(request));
}

// Needs a selected row. The checks come before the first change to another row, so a refusal
// leaves the other rows as they were.
FitOptionsRefusal FitDatasetOptions::CommitSelectedDataset()
{
    using namespace fitDialogString;
    DATASETFITDATA& d = selectedDataset();
    if (d.errorRule == 0 && d.e == 0.0) {
        Refuse(platform::loadString(ZeroE));
        return FitOptionsRefusal::EField;
    }
    if (d.errorRule == 1 && d.f == 0.0) {
        Refuse(platform::loadString(ZeroF));
        return FitOptionsRefusal::FField;
    }
    // One of the two factors may be zero under this rule, but not both.
    if (d.errorRule == 2 && d.e == 0.0 && d.f == 0.0) {
        Refuse(platform::loadString(ZeroEAndF));
        return FitOptionsRefusal::EField;
    }
    const bool timeGraph = TimeGraphOf(m_selected);
    const FitDatasetKind k = kind();
    const std::string greater = platform::loadString(frame::ids::CanNotBeGreater);
    // Equal ends pass, and so does an unlimited range, since -DBL_MAX is below DBL_MAX.
    if (k != FxtDataset && d.rangeEnd < d.rangeStart) {
        Refuse(timeGraph ? platform::formatText(greater, {"tMin", "tMax"})
                         : platform::formatText(greater, {"xMin", "xMax"}));
        return FitOptionsRefusal::Range;
    }
    if (k == FxtDataset && d.xMax < d.xMin) {
        Refuse(platform::formatText(greater, {"xMin", "xMax"}));
        return FitOptionsRefusal::Range;
    }
    if (k == FxtDataset && d.rangeEnd < d.rangeStart) {
        Refuse(platform::loadString(TMinAboveTMax));
        return FitOptionsRefusal::Range;
    }
    Recompute(m_selected);
    // Taken after Recompute, so the other rows receive the settings in their final form.
    const DATASETFITDATA source = d;
    const Row self = m_rows[static_cast<size_t>(m_selected)];
    const int ownGraph = FunctionOf(m_selected).graph;
    const int factorScope = m_applyTo[3];
    const int rangeScope = m_applyTo[static_cast<size_t>(k)];
    for (int i = 0; i < rowCount(); ++i) {
        if (i == m_selected)
            continue;
        const Row r = m_rows[static_cast<size_t>(i)];
        FitFunction& function = FunctionOf(i);
        DATASETFITDATA& target = function.datasets[static_cast<size_t>(r.dataset)];
        // Here 1 means all rows and 2 the rows of the same function, whatever their kind. Rule 3
        // is not spread, because a weighting reference is resolved against the graph of its own
        // row.
        if (source.errorRule < 3 && (factorScope == 1 || (factorScope == 2 && r.function == self.function))) {
            target.errorRule = source.errorRule;
            target.eMode = source.eMode;
            target.e = source.e;
            target.f = source.f;
            target.divideByPoints = source.divideByPoints;
        }
        // The numbering differs from the factor scope: 1 is the same function, 2 the same graph
        // and 3 all rows. Scope 0 matches nothing.
        const bool inScope = rangeScope == 3 || (rangeScope == 2 && function.graph == ownGraph) ||
            (rangeScope == 1 && r.function == self.function);
        // The limits mean different things for different kinds, so they go only to rows of the
        // same kind.
        if (!inScope || KindOf(i) != k)
            continue;
        const bool targetTimeGraph = TimeGraphOf(i);
        // A link is passed on as a link: the target follows the axis of its own graph, not the
        // source's graph or its current numbers.
        if (source.rangeGraph >= 0) {
            target.rangeGraph = function.graph;
            if (targetTimeGraph)
                ApplyLinks(i);
        } else {
            target.rangeGraph = -1;
            if (k == FxtDataset) {
                target.xMin = source.xMin;
                target.xMax = source.xMax;
            } else {
                target.rangeStart = source.rangeStart;
                target.rangeEnd = source.rangeEnd;
            }
        }
        // Rows outside time graphs also have time settings. Their links are applied below, once
        // both the range link and the time links are in place.
        if (!targetTimeGraph) {
            target.timeRangeGraph = source.timeRangeGraph;
            target.rangeFunction = source.rangeFunction;
            target.rangeDataset = source.rangeDataset;
            if (k == FxDataset && source.timeRangeGraph < 0)
                target.freeCurveTime = source.freeCurveTime;
            // The t limits are copied as numbers only when no link supplies them.
            if (k == FxtDataset && source.timeRangeGraph < 0 && source.rangeFunction < 0) {
                target.rangeStart = source.rangeStart;
                target.rangeEnd = source.rangeEnd;
            }
            if (target.rangeGraph >= 0 || target.timeRangeGraph >= 0 || target.rangeFunction >= 0)
                ApplyLinks(i);
        }
        Recompute(i);
    }
    return FitOptionsRefusal::None;
}

// Returns false only for a refusal, and the live state is untouched then. In read-only mode it
// reports success without writing, so the dialog can close.
bool FitDatasetOptions::Ok(FitOptionsRefusal& refusal)
{
    refusal = FitOptionsRefusal::None;
    if (m_readOnly)
        return true;
    if (m_selected >= 0) {
        refusal = CommitSelectedDataset();
        if (refusal != FitOptionsRefusal::None)
            return false;
        // The factor scope does not apply to a weighting dataset, so no such choice is stored.
        if (selectedDataset().errorRule == 3)
            m_applyTo[3] = 0;
    }
    FitState& state = m_fitting.state();
    for (int i = 0; i < rowCount(); ++i) {
        const Row r = m_rows[static_cast<size_t>(i)];
        // The f(t) dataset that a row follows may have got a new range in this dialog, so these
        // rows are refreshed before they are written back.
        if (i != m_selected && FunctionOf(i).datasets[static_cast<size_t>(r.dataset)].rangeFunction >= 0) {
            ApplyLinks(i);
            Recompute(i);
        }
    }
    // Only the dataset members go back, so changes made elsewhere to a function's parameters
    // survive. Functions are matched by index, within the shorter of the two lists.
    for (size_t k = 0; k < m_work.functions.size() && k < state.functions.size(); ++k) {
        FitFunction& target = state.functions[k];
        FitFunction& work = m_work.functions[k];
        target.datasets = work.datasets;
        target.nodeRanges = work.nodeRanges;
        target.datasetsInUse = work.datasetsInUse;
    }
    state.options.applyTo = m_applyTo;
    return true;
}

} // namespace analysis
