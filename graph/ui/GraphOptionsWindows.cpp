#include "graph/ui/GraphOptionsWindows.h"

#include "core/FixedText.h"
#include "core/FormulaData.h"
#include "frame/ui/MainFrame.h"
#include "graph/Multipliers.h"
#include "graph/ui/GraphView.h"

bool CGraphOptionsTarget::isTimeGraph() const
{
    return m_view.m_state.m_isTimeGraph != 0;
}

std::string CGraphOptionsTarget::title() const
{
    return m_view.m_state.m_title;
}

void CGraphOptionsTarget::EndEditing()
{
    m_view.EndShapeEditing();
    m_view.ClearObjectSelection();
}

void CGraphOptionsTarget::SetFonts(const frame::GraphFontSet& fonts)
{
    const frame::GraphFontChoice& xTicks = fonts[frame::kXTickLabelFont];
    const frame::GraphFontChoice& yTicks = fonts[frame::kYTickLabelFont];
    const frame::GraphFontChoice& legend = fonts[frame::kLegendFont];
    const frame::GraphFontChoice& labels = fonts[frame::kTextLabelFont];
    SetFixedText(m_view.m_state.m_xAxis.fontName, xTicks.face);
    m_view.m_state.m_xAxis.labelFontSize = xTicks.size;
    SetFixedText(m_view.m_state.m_yAxis.fontName, yTicks.face);
    m_view.m_state.m_yAxis.labelFontSize = yTicks.size;

    m_view.m_state.m_legendFontName = legend.face.substr(0, GraphViewState::kLegendFontNameBytes - 1);
    m_view.m_state.m_legendFontSize = legend.size;
    m_view.m_state.m_legendBorder = legend.border;
    if (m_view.m_state.m_hasLegend != 0) {
        SetFixedText(m_view.m_state.m_legendRecord.faceName, legend.face);
        m_view.m_state.m_legendRecord.size = legend.size;
        m_view.m_state.m_legendRecord.border = legend.border;
        m_view.m_state.m_legendOutdated = 1;
    }
    // The legend window draws, keeps through its rebuild and saves its own
    // font: it takes the new face, size and border too.
    if (CLegend* window = m_view.legend().window()) {
        LegendFont font = window->font();
        font.face = m_view.m_state.m_legendFontName;
        font.size = legend.size;
        font.border = legend.border;
        window->SetFont(font);
    }
    for (int32_t i = 0; i < std::ssize(m_view.m_state.m_labelRecords); ++i) {
        LABELRECORD& label = m_view.m_state.m_labelRecords[static_cast<size_t>(i)];
        const LABELRECORD old = label;
        SetFixedText(label.faceName, labels.face);
        label.fontSize = labels.size;
        label.border = labels.border;
        m_view.labels().RefitLabel(i, old);
    }
}

double CGraphOptionsTarget::timeMultiplier() const
{
    return m_view.m_state.m_timeMultiplier;
}

void CGraphOptionsTarget::SetTimeMultiplier(double multiplier)
{
    m_view.m_state.m_timeMultiplier = multiplier;
    if (isTimeGraph())
        m_view.m_state.m_xAxis.multiplier = multiplier;
}

double CGraphOptionsTarget::xMultiplier() const
{
    return m_view.m_state.m_xAxis.multiplier;
}

void CGraphOptionsTarget::SetXMultiplier(double multiplier)
{
    m_view.m_state.m_xAxis.multiplier = multiplier;
}

std::string CGraphOptionsTarget::MultiplierRefusal(double xMultiplier, double timeMultiplier) const
{
    const graph::MultiplierLimits limits{m_view.m_state.m_xMin, m_view.m_state.m_xMax, m_view.m_state.m_currentTime,
                                         m_view.m_state.m_sliderMin, m_view.m_state.m_sliderMax};
    return graph::MultiplierRefusalText(graph::CheckMultipliers(limits, xMultiplier, timeMultiplier));
}

void CGraphOptionsTarget::SetSavePlotPoints(int32_t save)
{
    for (FormulaCurve& formula : m_view.m_state.m_curves.formulas())
        formula.eqData.storedValues = static_cast<uint8_t>(save);
}

void CGraphOptionsTarget::SetImportHiding(int32_t hiding)
{
    m_view.m_state.m_hideNewCurvesLimit = hiding;
}

bool CGraphOptionsTarget::showsCurveIdsInLegend() const
{
    return m_view.m_state.m_showCurveIdsInLegend != 0;
}

void CGraphOptionsTarget::SetCurveIdsInLegend(bool show)
{
    m_view.m_state.m_showCurveIdsInLegend = show ? 1 : 0;
    m_view.m_state.m_legendOutdated = 1;
}

bool CGraphOptionsTarget::showsFormulaIdsInTitles() const
{
    return m_view.m_state.m_showIdsInEditorTitle != 0;
}

void CGraphOptionsTarget::SetFormulaIdsInTitles(bool show)
{
    m_view.m_state.m_showIdsInEditorTitle = show ? 1 : 0;
    if (m_programs)
        m_programs->RetitleFormulaWindows(m_number);
}

void CGraphOptionsTarget::Redraw()
{
    m_view.RecalcPlotRect();
    m_view.repaint();
}

void CGraphOptionsTarget::SyncTimeBar()
{
    m_view.UpdateFrameTitle();
}

void CGraphOptionsTarget::RefillTable()
{
    m_view.tableLink().Refill();
}

void CGraphOptionsTarget::ShowPointAgain()
{
    m_view.ShowPointAgain();
}

GraphOptionsWindows::GraphOptionsWindows(frame::CMainFrame& frame, UserArrays& arrays, frame::OptionsPrograms* programs,
                                         frame::OptionsArrayWindows* arrayWindows)
    : m_arrays(arrays)
    , m_programs(programs)
    , m_arrayWindows(arrayWindows)
{
    for (int32_t number = 0; number < frame.graphs().graphCount(); ++number) {
        auto* view = dynamic_cast<CGraphView*>(frame.GraphView(number));
        if (!view)
            continue;
        if (number == frame.graphs().activeGraph())
            m_activeGraph = static_cast<int>(m_graphs.size());
        m_graphs.push_back(std::make_unique<CGraphOptionsTarget>(*view, number, programs));
    }
}

GraphOptionsWindows::~GraphOptionsWindows() = default;

void GraphOptionsWindows::SetArrayRecalculation(int16_t recalculate)
{
    for (ARRAYVIEWDATA& view : m_arrays.views)
        view.recalculateOnEdit = recalculate;
    if (m_arrayWindows)
        m_arrayWindows->SetRecalculation(recalculate);
}

void GraphOptionsWindows::ShowNumbersAgain()
{
    for (const std::unique_ptr<CGraphOptionsTarget>& graph : m_graphs)
        graph->ShowPointAgain();
    if (m_arrayWindows)
        m_arrayWindows->Redraw();
}

void GraphOptionsWindows::ApplyCodeEditorSettings(const PRGVIEWDATA& settings, bool allPrograms)
{
    if (m_programs)
        m_programs->ApplyCodeEditorSettings(settings, allPrograms);
}
