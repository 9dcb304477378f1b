/*
 * Keeps the derived parts of a graph's state in step with its curves, limits and window size:
 * stroke and formula counts, plot frame and pixel scale. Changes to the curves are made by
 * m_curves; the methods here then adjust the counts, the selection and the flags for rebuilding
 * strokes and legend. The geometry is taken from the margins and limits as they stand, so it has
 * to be computed again after one of them changes.
 */
#include "graph/GraphViewState.h"

#include <algorithm>
#include <limits>

GraphViewState::GraphViewState()
    : m_defaultModelFormat(DefaultModelFormat())
    , m_defaultFormulaFormat(DefaultFormulaFormat())
    , m_defaultFreeCurveFormat(DefaultFreeCurveFormat())
{
    m_layerMaxPoints.fill(kDefaultMaxPoints);
    // Reads m_defaultModelFormat, which the initialiser list has already set.
    InitModelSlots(0);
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
    // Each X dataset has a visible range of its own, which would otherwise keep indices into the
    // old data.
    for (XDataset& set : m_curves.xDatasets()) {
        set.firstVisible = -1;
        set.lastVisible = -1;
    }
}

void GraphViewState::SetTitle(std::string_view title)
{
    // A title of 1200 bytes keeps its first 999; a shorter one is taken whole.
    m_title.assign(title.substr(0, kTitleBytes - 1));
}

void GraphViewState::CountStrokes()
{
    // Set first because the total below includes it: 5 curve strokes, 2 straight lines and 1 free
    // line make 8.
    m_freeLineCount = static_cast<int32_t>(m_freeLineRecords.size());
    m_curveCount = m_curves.curveStrokeCount() + static_cast<int32_t>(m_straightLineRecords.size()) + m_freeLineCount;
}

void GraphViewState::InitModelSlots(int first)
{
    m_curves.ResetModelLooks(first, m_defaultModelFormat);
}

TimeGraphTest GraphViewState::KindsOfGraphs(const TimeGraphTest& timeGraphs) const
{
    if (timeGraphs)
        return timeGraphs;
    // Number and kind are captured by value, so the test does not follow later changes of this
    // graph. Every other graph number gives false.
    return
        [number = m_windowNumber, timeGraph = m_isTimeGraph != 0](int graph) { return graph == number && timeGraph; };
}

CurveRemoval GraphViewState::DeleteCurve(int32_t stroke, FitState* fit, AdditionalTimes* additionalTimes,
                                         const TimeGraphTest& timeGraphs)
{
    // The additional times are handed on only by a graph of time functions; a coordinate graph
    // passes null.
    const CurveRemoval result = m_curves.DeleteCurve(
        stroke, {m_windowNumber, fit, m_isTimeGraph != 0 ? additionalTimes : nullptr, KindsOfGraphs(timeGraphs)});
    // A stroke that removed no curve leaves counts and selection as they were.
    if (!result.removed)
        return result;
    --m_curveCount;
    m_selectedStroke = kNothingSelected;
    if (result.formulaOrFreeCurve)
        CountFormulas();
    return result;
}

bool GraphViewState::ClearModelCurves(FitState* fit, const TimeGraphTest& timeGraphs)
{
    const int32_t removed = m_curves.ClearModelCurves({m_windowNumber, fit, nullptr, KindsOfGraphs(timeGraphs)});
    if (removed == 0)
        return false;
    m_curveCount -= removed;
    m_selectedStroke = kNothingSelected;
    m_rebuildStrokes = 1;
    // Without a legend there is nothing to mark as outdated.
    if (m_hasLegend != 0)
        m_legendOutdated = 1;
    return true;
}

int32_t GraphViewState::AppendFormula(FormulaCurve curve, bool shown)
{
    const int32_t j = m_curves.AppendFormula(std::move(curve), shown);
    CountFormulas();
    CountStrokes();
    m_rebuildStrokes = 1;
    // The free curves behind it take new curve numbers, which the legend's
    // rows hold.
    if (m_hasLegend != 0)
        m_legendOutdated = 1;
    return j;
}

void GraphViewState::UpdatePlotLayout(int clientWidth, int clientHeight, bool normalWindow)
{
    if (normalWindow)
        m_normalClientRect = {0, 0, clientWidth, clientHeight};
    RecalcPlotFrame(clientWidth, clientHeight);
    // Each step uses the one before: the rectangle is rounded from the frame, and the edge bands
    // lie along the rectangle. RecalcPlotFrame alone leaves both of these unchanged.
    m_plotRect = RoundPlotFrame(m_plotFrame);
    m_edgeBands = EdgeBands(m_plotRect, m_edgeBandHalfWidth);
}

void GraphViewState::RecalcPlotFrame(int clientWidth, int clientHeight)
{
    m_plotFrame = ComputePlotFrame(clientWidth, clientHeight, {m_xAxis.margin1, m_xAxis.margin2},
                                   {m_yAxis.margin1, m_yAxis.margin2});
    m_pixelsPerUnit[0] = PixelsPerUnit(m_plotFrame.right - m_plotFrame.left, m_xMin, m_xMax);
    // With m_logAbsY set the vertical scale comes from the separate logarithmic limits; m_yMin and
    // m_yMax keep their values but do not count.
    const double yMin = m_logAbsY != 0 ? m_logYLimits[0] : m_yMin;
    const double yMax = m_logAbsY != 0 ? m_logYLimits[1] : m_yMax;
    m_pixelsPerUnit[1] = PixelsPerUnit(m_plotFrame.bottom - m_plotFrame.top, yMin, yMax);
}

GraphViewState::PointPlacement GraphViewState::pointPlacement() const
{
    PointPlacement p;
    p.limits = {m_xMin, m_xMax, m_yMin, m_yMax, m_logYLimits[0], m_logYLimits[1]};
    p.multipliers = {m_xAxis.multiplier, m_yAxis.multiplier};
    p.logAbsY = m_logAbsY;
    // A time graph's points do not depend on the current time, so a fixed 0.0 keeps two placements
    // equal while that time moves.
    p.profileTime = m_isTimeGraph != 0 ? 0.0 : m_currentTime;
    return p;
}

void GraphViewState::CountFormulas()
{
    // Counted from zero each time, so repeated calls do not add up: own point counts of 0, 50 and
    // 101 give 2.
    m_ownGridFormulaCount = 0;
    for (const FormulaCurve& f : m_curves.formulas())
        if (f.eqData.ownPointCount > 0)
            ++m_ownGridFormulaCount;
}
