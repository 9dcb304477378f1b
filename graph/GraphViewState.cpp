#include "graph/GraphViewState.h"

#include <algorithm>
#include <limits>

GraphViewState::GraphViewState()
    : m_modelFuncs(kMaxCurves, 0)
    , m_modelFormats(kMaxCurves)
    , m_modelAnalysis(kMaxCurves)
    , m_modelSmoothing(kMaxCurves)
    , m_modelStroke(kMaxCurves, kNoStroke)
    , m_defaultModelFormat(DefaultModelFormat())
    , m_defaultFormulaFormat(DefaultFormulaFormat())
    , m_defaultFreeCurveFormat(DefaultFreeCurveFormat())
{
    m_layerMaxPoints.fill(kDefaultMaxPoints);
    InitModelSlots(0, {}, {});
    ResetDataExtents();
}

void GraphViewState::ResetDataExtents()
{
    const double largest = std::numeric_limits<double>::max();
    m_dataExtents = {0.0, 0.0, -largest, largest};
    m_currentTimeIndex = -1;
    m_neighbourTimeIndex = -1;
    m_firstVisibleTime = -1;
    m_lastVisibleTime = -1;
    m_pointWindow = 0;
    for (size_t k = 0; k < m_xDatasetFirstVisible.size(); ++k) {
        m_xDatasetFirstVisible[k] = -1;
        m_xDatasetLastVisible[k] = -1;
    }
}

void GraphViewState::SizeFormulaWork()
{
    const size_t formulas = static_cast<size_t>(std::max(m_formulaCount, 0));
    m_formulaHasData.resize(formulas, 0);
    m_formulaTimeIndex.resize(formulas, -1);
    m_freeCurveFlags.resize(static_cast<size_t>(std::max(m_freeCurveCount, 0)), 0);
}

void GraphViewState::SetTitle(std::string_view title)
{
    m_title.assign(title.substr(0, kTitleBytes - 1));
}

void GraphViewState::CountStrokes()
{
    m_freeLineCount = static_cast<int32_t>(m_freeLineRecords.size());
    m_curveCount = m_modelFuncCount + m_xtCount + m_formulaCount + m_freeCurveCount +
        static_cast<int32_t>(m_straightLineRecords.size()) + m_freeLineCount;
}

void GraphViewState::InitModelSlots(int first, const ANALYSISOPTIONS& analysis, const SMOOTHINGOPTIONS& smoothing)
{
    for (int f = std::max(first, 0); f < kMaxCurves; ++f) {
        const size_t i = static_cast<size_t>(f);
        m_modelFormats[i] = m_defaultModelFormat;
        m_modelFormats[i].number = f;
        m_modelAnalysis[i] = analysis;
        m_modelSmoothing[i] = smoothing;
        m_modelStroke[i] = kNoStroke;
    }
}

void GraphViewState::UpdatePlotLayout(int clientWidth, int clientHeight, bool normalWindow)
{
    if (normalWindow)
        m_normalClientRect = {0, 0, clientWidth, clientHeight};
    RecalcPlotFrame(clientWidth, clientHeight);
    m_plotRect = RoundPlotFrame(m_plotFrame);
    m_edgeBands = EdgeBands(m_plotRect, m_edgeBandHalfWidth);
}

void GraphViewState::RecalcPlotFrame(int clientWidth, int clientHeight)
{
    m_plotFrame = ComputePlotFrame(clientWidth, clientHeight, {m_xAxis.margin1, m_xAxis.margin2},
                                   {m_yAxis.margin1, m_yAxis.margin2});
    m_pixelsPerUnit[0] = PixelsPerUnit(m_plotFrame.right - m_plotFrame.left, m_xMin, m_xMax);
    const double yMin = m_logAbsY != 0 ? m_logYLimits[0] : m_yMin;
    const double yMax = m_logAbsY != 0 ? m_logYLimits[1] : m_yMax;
    m_pixelsPerUnit[1] = PixelsPerUnit(m_plotFrame.bottom - m_plotFrame.top, yMin, yMax);
}

void GraphViewState::CountFormulas()
{
    m_ownGridFormulaCount = 0;
    m_ownGridDependentCount = 0;
    m_allFormulasOnModelX = 1;
    m_someFormulaOnModelX = 0;
    m_someFormulaUsesTime = 0;
    for (size_t j = 0; j < static_cast<size_t>(m_formulaCount); ++j) {
        const formula::EQDATA& eq = m_formulaEqData[j];
        const formula::OPDATA& code = m_formulaCode[j];
        const bool usesTime = code.usesFt != 0 || code.usesT != 0;
        if (eq.ownPointCount > 0) {
            ++m_ownGridFormulaCount;
            if (code.usesFx != 0 || usesTime)
                ++m_ownGridDependentCount;
        }
        if (m_isTimeGraph != 0 || eq.errorFlag != 0)
            continue;
        const bool linked = eq.xDatasetLink >= 0 || eq.modelLink >= 0;
        if (code.usesFx != 0 || (eq.ownPointCount < 0 && linked))
            m_someFormulaOnModelX = 1;
        else
            m_allFormulasOnModelX = 0;
        if (usesTime)
            m_someFormulaUsesTime = 1;
    }
}
