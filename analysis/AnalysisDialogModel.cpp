/*
 * Runs the dialog on working copies of every graph's curve options. TakeGraph fills m_analysis,
 * the setters edit the current record there, and m_options is derived from that record for
 * display. Calculate checks the input under the data lock, writes the copies back into the graphs,
 * refreshes the points and starts one of three report routines, whose text goes out through
 * Output. The linear fit also adds a free curve, so the graph and its working copy must grow
 * together. Indexing relies on m_analysis staying parallel to m_graphs.
 */
#include "analysis/AnalysisDialogModel.h"

#include "analysis/AnalysisStrings.h"
#include "analysis/CurveRecords.h"
#include "analysis/IntegralReport.h"
#include "analysis/LinearFitReport.h"
#include "analysis/StatisticsReport.h"
#include "formula/NumericRoutines.h"
#include "graph/CurveTransferMessages.h"
#include "graph/FormatChooser.h"
#include "graph/FreeCurveCreation.h"
#include "platform/MessageBox.h"
#include "platform/RecursiveLock.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <mutex>
#include <new>

namespace analysis {
namespace {

// A negative index such as -1 would become a huge size_t, so callers must rule it out first, for
// example by testing graph().
size_t at(int i)
{
    return static_cast<size_t>(i);
}

// Only a formula can be left out: a negative abort state hides it from the curve list, while the
// other kinds pass.
bool Listed(const GraphViewState& g, CurveRef curve)
{
    return curve.kind != CurveKind::Formula || g.m_curves.formula(curve.index).code.abortState >= 0;
}

} // namespace

AnalysisDialogModel::AnalysisDialogModel(AnalysisServices& services, AnalysisSettings settings, void* owner)
    : CurveRangeDialog(services, std::move(settings), owner)
{
    RegisterCurveTransferStrings();
}

// Appends one entry per call, so it has to run once for each graph in the order of m_graphs. The
// clamp keeps the type usable as an AnalysisType later: a stored 7 becomes 2 and a stored -1
// becomes 0.
void AnalysisDialogModel::TakeGraph(GraphViewState& view, GraphSlot& slot)
{
    slot.sameRange = view.m_analysisSameRange;
    slot.closeWhenDone = view.m_analysisCloseWhenDone;
    m_analysis.push_back({CopyCurveRecords(AnalysisRecords(view.m_curves)), std::clamp(view.m_analysisType, 0, 2)});
}

// Returns curve numbers, not list positions; the two differ once the drawing order or the filter
// changes something. With two model curves and the drawing order 1, 0 the numbers are 0, 1, 3, 2.
// If number 3 is a formula that is not listed, the result is 0, 1, 2.
std::vector<int> AnalysisDialogModel::ListedCurves(const GraphViewState& view, int& selectedEntry) const
{
    // The model functions shown and the f(x=const,t) curves first, then the
    // formulas and free curves as the graph draws them.
    const CurveSet& curves = view.m_curves;
    const int modelCurves = curves.modelFunctionCount() + curves.modelCurveCount();
    std::vector<int> numbers;
    for (int number = 0; number < modelCurves; ++number)
        numbers.push_back(number);
    for (int32_t drawn : curves.curveOrder())
        numbers.push_back(modelCurves + drawn);
    std::vector<int> list;
    for (int number : numbers) {
        if (!Listed(view, CurveOfNumber(view, number)))
            continue;
        // The entry is the position among the curves kept so far, so it must be taken before the
        // push. If the graph's selected curve is filtered out, the caller's value stays as it was.
        if (number == view.m_selectedStroke)
            selectedEntry = static_cast<int>(list.size());
        list.push_back(number);
    }
    return list;
}

// The type belongs to the graph, not to the curve, so changing the curve keeps it. Only the
// visibility of the boxes has to follow; their check marks do not depend on the type.
void AnalysisDialogModel::SelectType(int type)
{
    if (graph())
        m_analysis[at(m_graph)].type = std::clamp(type, 0, 2);
    ShowOptions();
}

int AnalysisDialogModel::RecordCount(int graph) const
{
    return static_cast<int>(m_analysis[at(graph)].records.size());
}

CurveRef AnalysisDialogModel::CurveOf(int graph, int number) const
{
    return CurveOfNumber(*m_graphs[at(graph)].view, number);
}

// The qualified call is needed because this member hides the function of the same name in the
// namespace.
RangeFields AnalysisDialogModel::RangeOf(int graph, int number)
{
    return analysis::RangeOf(m_analysis[at(graph)].records[at(number)]);
}

// One point is enough for a formula, because its adaptive integral is computed from the formula
// itself and not from m_points. Any other curve needs at least two.
bool AnalysisDialogModel::CurveUsable() const
{
    return m_points.count > 1 || (m_points.count == 1 && currentCurve().kind == CurveKind::Formula);
}

// The pointer leads into the graph's records vector, so it must not be kept across AddFitCurve,
// which lengthens that vector. It is null when there is no graph.
ANALYSISOPTIONS* AnalysisDialogModel::record()
{
    return graph() ? ChosenRecord(m_analysis[at(m_graph)].records) : nullptr;
}

// The cast only reuses the lookup in record(); the result is const again, so callers can't edit
// the options through it.
const ANALYSISOPTIONS* AnalysisDialogModel::currentRecord() const
{
    return const_cast<AnalysisDialogModel*>(this)->record();
}

void AnalysisDialogModel::UpdateControls()
{
    m_curveNames = CurveNames();
    // Everything is switched off first, so that the boxes stay disabled and unchecked when
    // ShowCurve finds nothing to show.
    for (OptionControl& option : m_options)
        option.enabled = option.checked = false;
    if (ShowCurve()) {
        const ANALYSISOPTIONS& r = *record();
        // For a formula the adaptive method outranks the exponential one. With both fields set, a
        // formula shows only the adaptive box checked, while a data curve shows the exponential
        // box checked and its adaptive box is hidden by ShowOptions.
        const bool adaptive = currentCurve().kind == CurveKind::Formula && r.adaptiveIntegration != 0;
        // The order must match AnalysisOption, because the enumerator's value is the index into
        // m_options. SetOption holds the same list.
        const std::array<bool, 6> checks{
            r.fitLogarithm != 0,        r.extendFitLine != 0, r.exponentialInterpolation != 0 && !adaptive,
            r.adaptiveIntegration != 0, r.statisticsY != 0,   r.statisticsX != 0};
        for (size_t o = 0; o < checks.size(); ++o) {
            m_options[o].enabled = true;
            m_options[o].checked = checks[o];
        }
    }
    ShowOptions();
}

// Changes only the `shown` flags, so check marks survive a change of type. Without a graph the
// type counts as 0.
void AnalysisDialogModel::ShowOptions()
{
    const int type = graph() ? m_analysis[at(m_graph)].type : 0;
    const bool formula = hasCurve() && currentCurve().kind == CurveKind::Formula;
    // For type 1 a data curve gets only the exponential box, and a formula gets the adaptive box
    // as well.
    const std::array<bool, 6> shown{type == 0, type == 0, type == 1, type == 1 && formula, type == 2, type == 2};
    for (size_t o = 0; o < shown.size(); ++o)
        m_options[o].shown = shown[o];
}

AnalysisControls AnalysisDialogModel::controls() const
{
    AnalysisControls c;
    c.graphs = m_graphNames;
    c.graph = m_graph;
    // Without a graph the curve list stays empty, the curve -1 and the type 0, which also avoids
    // indexing m_analysis.
    if (graph()) {
        c.curves = m_curveNames;
        c.curve = m_entry;
        c.type = m_analysis[at(m_graph)].type;
    }
    c.range = m_range;
    c.options = m_options;
    return c;
}

// Changes the working copy only; the graph sees the new value after StoreOptionsInGraphs.
void AnalysisDialogModel::SetOption(AnalysisOption option, bool checked)
{
    ANALYSISOPTIONS* r = record();
    if (!r)
        return;
    const int value = checked ? 1 : 0;
    const bool formula = currentCurve().kind == CurveKind::Formula;
    switch (option) {
    case AnalysisOption::FitLogarithm: r->fitLogarithm = value; break;
    case AnalysisOption::ExtendFitLine: r->extendFitLine = value; break;
    // Any click here ends adaptive integration for a formula. If both fields were 1, the box was
    // shown unchecked, and checking it must make the exponential method the one in force.
    case AnalysisOption::ExponentialInterpolation:
        r->exponentialInterpolation = static_cast<int16_t>(value);
        if (formula)
            r->adaptiveIntegration = 0;
        break;
    // The exponential setting is left alone, so unchecking the adaptive box brings the earlier
    // choice back.
    case AnalysisOption::AdaptiveIntegration: r->adaptiveIntegration = static_cast<int16_t>(value); break;
    // At least one of the two statistics stays selected. With Y on and X off, unchecking Y turns X
    // on; the X case mirrors this.
    case AnalysisOption::StatisticsY:
        r->statisticsY = value;
        r->statisticsX = value == 0 ? 1 : r->statisticsX;
        break;
    case AnalysisOption::StatisticsX:
        r->statisticsX = value;
        r->statisticsY = value == 0 ? 1 : r->statisticsY;
        break;
    }
    // One click can change two fields, so all check marks are derived again from the record.
    const bool adaptive = formula && r->adaptiveIntegration != 0;
    const std::array<bool, 6> checks{
        r->fitLogarithm != 0,        r->extendFitLine != 0, r->exponentialInterpolation != 0 && !adaptive,
        r->adaptiveIntegration != 0, r->statisticsY != 0,   r->statisticsX != 0};
    for (size_t o = 0; o < checks.size(); ++o)
        m_options[o].checked = checks[o];
}

// Writes back every graph, not just the current one. Calculate calls it too, so a calculation
// already commits the options.
void AnalysisDialogModel::StoreOptionsInGraphs()
{
    for (size_t i = 0; i < m_graphs.size(); ++i) {
        GraphViewState& view = *m_graphs[i].view;
        StoreCurveRecords(AnalysisRecords(view.m_curves), m_analysis[i].records);
        view.m_analysisType = m_analysis[i].type;
        view.m_analysisSameRange = m_graphs[i].sameRange;
        view.m_analysisCloseWhenDone = m_graphs[i].closeWhenDone;
    }
}

// Returns true only if the graph asks to close the dialog when done; a missing record, refused
// input or lack of memory keeps it open.
bool AnalysisDialogModel::Calculate()
{
    GraphSlot* g = graph();
    if (!record())
        return false;
    const AnalysisType type = static_cast<AnalysisType>(m_analysis[at(m_graph)].type);
    GraphModelData& data = m_services.modelData();
    uint32_t refusal = 0;
    {
        // This lock covers only the check and ends before the refusal message, so the data is not
        // held while the user reads it.
        std::lock_guard<platform::RecursiveLock> lock(data.dataLock());
        RefreshCurveData();
        const CurveRef c = currentCurve();
        const std::string format = XFormat();
        AnalysisInput input;
        input.type = type;
        input.record = record();
        input.curve = m_points;
        input.kind = c.kind;
        input.formulaHasErrors =
            c.kind == CurveKind::Formula && g->view->m_curves.formula(c.index).eqData.errorFlag != 0;
        input.timeGraph = g->view->m_isTimeGraph != 0;
        input.xFormat = format;
        refusal = ValidateAnalysisInput(input);
    }
    if (refusal != 0) {
        Message(refusal, platform::mb::IconStop);
        m_inputError = false;
        return false;
    }
    try {
        // The data may have changed since the check released the lock, so the points are read
        // again below. As the guard lives inside the try block, it is released before the handler
        // shows the out-of-memory message.
        std::lock_guard<platform::RecursiveLock> lock(data.dataLock());
        StoreOptionsInGraphs();
        RefreshCurveData();
        switch (type) {
        case AnalysisType::LinearFit: ReportLinearFit(); break;
        case AnalysisType::Integration: ReportIntegral(); break;
        case AnalysisType::Statistics: ReportStatistics(); break;
        }
    } catch (const std::bad_alloc&) {
        Message(analysisString::OutOfMemory, platform::mb::IconStop);
        return false;
    }
    return g->closeWhenDone != 0;
}

void AnalysisDialogModel::Output(const std::string& body, bool withTimeSuffix)
{
    const GraphViewState& view = *graph()->view;
    GraphModelData& data = m_services.modelData();
    ReportFrame frame;
    frame.time = m_services.Now();
    frame.graphTitle = view.m_title;
    frame.curveName = CurveName(view, data, currentCurve());
    // Left out only for the adaptive integral; the other reports name the curve with its time
    // suffix.
    if (withTimeSuffix)
        frame.timeSuffix = TimeSuffix(view, data, currentCurve());
    frame.xMultiplier = view.m_xAxis.multiplier;
    frame.yMultiplier = view.m_yAxis.multiplier;
    frame.xFormat = m_settings.formats.of(m_points.xIsDouble);
    frame.yFormat = m_settings.formats.of(m_points.yIsDouble);
    m_services.AppendReport(FramedReport(frame, body));
}

void AnalysisDialogModel::ReportStatistics()
{
    const GraphViewState& view = *graph()->view;
    Output(StatisticsBody(m_points, *record(), view.m_xAxis.multiplier, view.m_yAxis.multiplier), true);
}

// Tries the methods in order of precedence: adaptive for formulas, then linear unless exponential
// interpolation is chosen.
void AnalysisDialogModel::ReportIntegral()
{
    GraphViewState& view = *graph()->view;
    const ANALYSISOPTIONS& r = *record();
    const double mx = view.m_xAxis.multiplier;
    const double my = view.m_yAxis.multiplier;
    const CurveRef c = currentCurve();
    if (c.kind == CurveKind::Formula && r.adaptiveIntegration != 0) {
        int status = 0;
        // The integrator gets the limits as PrintedValue returns them for the X format, while the
        // report body receives the record's own limits.
        const double lower = formula::PrintedValue(r.xMin, XFormat());
        const double upper = formula::PrintedValue(r.xMax, XFormat());
        const double integral = m_services.IntegrateFormula(view, c.index, lower, upper, status);
        std::string body = AdaptiveIntegralBody(r.xMin, r.xMax, integral, mx, my);
        // An empty text means there is nothing to report about the status. Otherwise the message
        // is shown and also added to the report, which is still written with the returned value.
        const std::string failure = IntegrationFailureText(status);
        if (!failure.empty()) {
            body += failure + "\r\n";
            platform::MessageBoxRequest request;
            request.owner = m_owner;
            request.text = failure;
            request.type = platform::mb::Ok | platform::mb::IconExclamation;
            platform::showProgramMessageBox(std::move(request));
        }
        Output(body, false);
        return;
    }
    if (r.exponentialInterpolation == 0) {
        Output(LinearIntegralBody(r, LinearIntegral(m_points, r, XFormat()), mx, my), true);
        return;
    }
    const std::vector<SignGroup> groups = ExponentialIntegral(m_points, r, XFormat());
    // No group means no integral: the user gets the message and no report is appended.
    if (groups.empty()) {
        Message(analysisString::ExponentialNotComputable, platform::mb::IconStop);
        return;
    }
    Output(ExponentialIntegralBody(r, groups, mx, my), true);
}

void AnalysisDialogModel::ReportLinearFit()
{
    GraphViewState& view = *graph()->view;
    // A copy, so the options stay the same through the refresh below and through AddFitCurve,
    // which can move the records in memory.
    const ANALYSISOPTIONS r = *record();
    FitRefusal refusal = FitRefusal::None;
    const LinearFit fit = FitStraightLine(m_points, r, refusal);
    if (refusal != FitRefusal::None) {
        Message(refusal == FitRefusal::TooFewSameSign ? analysisString::LogFitTooFewValues
                                                      : analysisString::FitRangeTooShort,
                platform::mb::IconStop);
        return;
    }
    // Must come before FitLinePoints, which takes the graph's X limits; done later, the line would
    // be built for the old ones. The refresh then brings m_points up to date with the graph.
    if (FreePlaces(view) >= 1 && view.m_xAxis.rescaleOnCurveChange != 0) {
        m_services.FitXLimitsToData(view);
        RefreshCurveData();
    }
    const FitLine line = FitLinePoints(fit, m_points, r, XFormat(), view.m_xMin, view.m_xMax);
    GraphModelData& data = m_services.modelData();
    const CurveRef c = currentCurve();
    const std::string name = FitCurvePrefix(fit.group) + CurveName(view, data, c) + TimeSuffix(view, data, c);
    const std::string body = LinearFitBody(fit, line, m_points, r, view.m_xAxis.multiplier, view.m_yAxis.multiplier);
    // NoticeHiddenCurve is asked only if the new curve is in fact hidden. The report is appended
    // after the notice in either case.
    if (AddFitCurve(line, name) && m_services.NoticeHiddenCurve(view)) {
        platform::MessageBoxRequest request;
        request.owner = m_owner;
        request.text = platform::loadString(curveString::NewCurveHidden);
        request.type = platform::mb::Ok | platform::mb::IconInformation;
        platform::showProgramMessageBox(std::move(request));
    }
    Output(body, true);
}

bool AnalysisDialogModel::AddFitCurve(const FitLine& line, const std::string& name)
{
    GraphViewState& view = *graph()->view;
    CURVEFORMAT format = view.m_defaultFormulaFormat;
    const CURVEFORMAT& analysed = view.m_curves.Format(currentCurve());
    // The fit line takes the colour of a plotted curve, and its line appearance is then chosen
    // against the shown curves of that same colour. If the analysed curve is not plotted, a
    // distinct format is picked instead. The free curve count passed here is the index the new
    // curve will get: with two free curves it is 2.
    if (analysed.IsPlotted()) {
        format.color = analysed.color;
        std::vector<CURVEFORMAT> sameColour;
        for (const CURVEFORMAT& other :
             OtherShownFormats(view, ::CurveKind::FreeCurve, view.m_curves.freeCurveCount(), {}))
            if (other.color == format.color)
                sameColour.push_back(other);
        ChooseLineAppearance(sameColour, format);
    } else {
        PickDistinctFormat(view, ::CurveKind::FreeCurve, view.m_curves.freeCurveCount(), format, {});
    }
    FreeCurveRequest request;
    request.columns.xTitle = view.m_isTimeGraph != 0 ? m_settings.timeAxisTitle : m_settings.coordinateAxisTitle;
    request.columns.names = {name};
    request.columns.x = line.x;
    request.columns.curves = {line.y};
    request.columns.points = static_cast<int64_t>(line.x.size());
    request.columns.direction = 1;
    request.format = format;
    request.formatChosen = true;
    // The working copy grows with the graph, so that storing the settings
    // and applying a range reach the new curve too.
    std::vector<ANALYSISOPTIONS>& records = m_analysis[at(m_graph)].records;
    // Room is made before the graph changes. If memory runs out here, neither side has grown;
    // after CreateFreeCurves the push needs no new allocation, so the record count can't fall
    // behind the curves.
    records.reserve(records.size() + 1);
    const FreeCurveResult result = CreateFreeCurves(view, std::move(request));
    // Free curves come last in the records, so the new curve's record belongs at the end.
    // CurveAdded runs only after both sides match again.
    records.push_back(view.m_curves.freeCurves().back().analysis);
    m_services.CurveAdded(view, result);
    return result.shown == 0;
}

} // namespace analysis
