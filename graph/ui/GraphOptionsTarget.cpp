/*
 * Carries the choices of the options dialogs into one graph's state and, where a window keeps its
 * own copy of a value, into that window too. The multiplier, plot-point and import setters only
 * store their value; repainting, refilling the table and syncing the time bar are separate calls
 * for the caller to make afterwards. SetFonts and the two id switches reach further, to the legend
 * window, the labels or the formula windows. The window port is owned here, while the programs
 * pointer is not and may be null.
 */
#include "graph/ui/GraphOptionsTarget.h"

#include "core/FixedText.h"
#include "core/FormulaData.h"
#include "graph/GraphTableLink.h"
#include "graph/GraphViewState.h"
#include "graph/Multipliers.h"
#include "graph/ui/Legend.h"

CGraphOptionsTarget::CGraphOptionsTarget(std::unique_ptr<OptionsTargetWindow> window, int number,
                                         frame::OptionsPrograms* programs)
    : m_window(std::move(window))
    , m_number(number)
    , m_programs(programs)
{
}

CGraphOptionsTarget::~CGraphOptionsTarget() = default;

bool CGraphOptionsTarget::isTimeGraph() const
{
    return State().m_isTimeGraph != 0;
}

std::string CGraphOptionsTarget::title() const
{
    return State().m_title;
}

void CGraphOptionsTarget::EndEditing()
{
    m_window->EndEditing();
}

void CGraphOptionsTarget::SetFonts(const frame::GraphFontSet& fonts)
{
    const frame::GraphFontChoice& xTicks = fonts[frame::kXTickLabelFont];
    const frame::GraphFontChoice& yTicks = fonts[frame::kYTickLabelFont];
    const frame::GraphFontChoice& legend = fonts[frame::kLegendFont];
    const frame::GraphFontChoice& labels = fonts[frame::kTextLabelFont];
    GraphViewState& state = State();
    SetFixedText(state.m_xAxis.fontName, xTicks.face);
    state.m_xAxis.labelFontSize = xTicks.size;
    SetFixedText(state.m_yAxis.fontName, yTicks.face);
    state.m_yAxis.labelFontSize = yTicks.size;

    // One byte of the limit is left for the terminating zero, so a limit of 32 would keep 31
    // characters.
    state.m_legendFontName = legend.face.substr(0, GraphViewState::kLegendFontNameBytes - 1);
    state.m_legendFontSize = legend.size;
    state.m_legendBorder = legend.border;
    // Without a legend only the three fields above change; the record and the outdated mark belong
    // to a legend the graph has.
    if (state.m_hasLegend != 0) {
        SetFixedText(state.m_legendRecord.faceName, legend.face);
        state.m_legendRecord.size = legend.size;
        state.m_legendRecord.border = legend.border;
        state.m_legendOutdated = 1;
    }
    // The legend window draws, keeps through its rebuild and saves its own
    // font: it takes the new face, size and border too.
    if (CLegend* window = m_window->legendWindow()) {
        // Starts from the window's present font so that fields not set here keep their values.
        LegendFont font = window->font();
        font.face = state.m_legendFontName;
        font.size = legend.size;
        font.border = legend.border;
        window->SetFont(font);
    }
    for (int32_t i = 0; i < std::ssize(state.m_labelRecords); ++i) {
        LABELRECORD& label = state.m_labelRecords[static_cast<size_t>(i)];
        // The old record is kept because RefitLabel is called after the change and is given both:
        // the index for the new look and this copy for the previous one.
        const LABELRECORD old = label;
        SetFixedText(label.faceName, labels.face);
        label.fontSize = labels.size;
        label.border = labels.border;
        m_window->RefitLabel(i, old);
    }
}

double CGraphOptionsTarget::timeMultiplier() const
{
    return State().m_timeMultiplier;
}

void CGraphOptionsTarget::SetTimeMultiplier(double multiplier)
{
    State().m_timeMultiplier = multiplier;
    // A time graph's X axis shows time, so both multipliers must stay equal there: setting 60
    // makes both 60. In other graphs the axis keeps its own.
    if (isTimeGraph())
        State().m_xAxis.multiplier = multiplier;
}

double CGraphOptionsTarget::xMultiplier() const
{
    return State().m_xAxis.multiplier;
}

void CGraphOptionsTarget::SetXMultiplier(double multiplier)
{
    State().m_xAxis.multiplier = multiplier;
}

std::string CGraphOptionsTarget::MultiplierRefusal(double xMultiplier, double timeMultiplier) const
{
    // Nothing is stored, so the caller can ask before using the setters. Both proposed values are
    // checked against the present X range, current time and slider range.
    const GraphViewState& state = State();
    const graph::MultiplierLimits limits{state.m_xMin, state.m_xMax, state.m_currentTime, state.m_sliderMin,
                                         state.m_sliderMax};
    return graph::MultiplierRefusalText(graph::CheckMultipliers(limits, xMultiplier, timeMultiplier));
}

void CGraphOptionsTarget::SetSavePlotPoints(int32_t save)
{
    // Applies to every formula curve of the graph. The value is cut to one byte, so 256 would be
    // stored as 0.
    for (FormulaCurve& formula : State().m_curves.formulas())
        formula.eqData.storedValues = static_cast<uint8_t>(save);
}

void CGraphOptionsTarget::SetImportHiding(int32_t hiding)
{
    State().m_hideNewCurvesLimit = hiding;
}

bool CGraphOptionsTarget::showsCurveIdsInLegend() const
{
    return State().m_showCurveIdsInLegend != 0;
}

void CGraphOptionsTarget::SetCurveIdsInLegend(bool show)
{
    State().m_showCurveIdsInLegend = show ? 1 : 0;
    // Marked before the rebuild is asked for, so the legend counts as outdated when RebuildLegend
    // runs.
    State().m_legendOutdated = 1;
    m_window->RebuildLegend();
}

bool CGraphOptionsTarget::showsFormulaIdsInTitles() const
{
    return State().m_showIdsInEditorTitle != 0;
}

void CGraphOptionsTarget::SetFormulaIdsInTitles(bool show)
{
    State().m_showIdsInEditorTitle = show ? 1 : 0;
    // Without programs only the state changes and open formula windows keep their titles; m_number
    // tells the programs which graph is meant.
    if (m_programs)
        m_programs->RetitleFormulaWindows(m_number);
}

void CGraphOptionsTarget::Redraw()
{
    m_window->Redraw();
}

void CGraphOptionsTarget::SyncTimeBar()
{
    m_window->SyncTimeBar();
}

void CGraphOptionsTarget::RefillTable()
{
    m_window->tableLink().Refill();
}

void CGraphOptionsTarget::ShowPointAgain()
{
    m_window->ShowPointAgain();
}
