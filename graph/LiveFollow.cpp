#include "graph/LiveFollow.h"

#include "graph/AxisLimits.h"
#include "graph/FormulaPoints.h"
#include "graph/LiveRanges.h"

#include <algorithm>
#include <mutex>

namespace {

size_t at(int32_t i)
{
    return static_cast<size_t>(i);
}

// Code that reads model data or the time gives other values after new data.
bool dependsOnModel(const formula::OPDATA& code)
{
    return code.usesModelData != 0 || code.usesFx != 0 || code.usesFt != 0 || code.usesT != 0;
}

bool hasError(const formula::EQDATA& eq)
{
    return eq.errorFlag != 0 || eq.status == 2;
}

// Formulas whose update word is set are compiled from their text again and
// computed anew.
void EvaluateUpdatedFormulas(CurvePipeline& pipeline)
{
    GraphViewState& s = pipeline.state();
    for (int32_t j = 0; j < s.m_curves.formulaCount(); ++j) {
        if (s.m_curves.formula(j).eqData.updateWord != 0)
            pipeline.RecompileAndEvaluate(j);
    }
}

// Formulas that may give other values now: those with errors, on the model's
// grid or reading model data (with `onGrid`), computed anew.
void ReevaluateFormulas(CurvePipeline& pipeline, bool onGrid)
{
    GraphViewState& s = pipeline.state();
    for (int32_t j = 0; j < s.m_curves.formulaCount(); ++j) {
        if (s.m_curves.formula(j).code.abortState < 0)
            continue;
        const bool grid = onGrid && pipeline.OnModelGrid(j);
        if (grid || hasError(s.m_curves.formula(j).eqData) || dependsOnModel(s.m_curves.formula(j).code))
            pipeline.EvaluateFormula(j);
    }
}

// A time graph's f(x=const,t) curves and the formulas on the stored times:
// computed anew after a change, else extended by the points from `first`.
void UpdateTimeGraphCurves(CurvePipeline& pipeline, const frame::ModelDataTakeOver& update)
{
    GraphViewState& s = pipeline.state();
    GraphModelData& data = pipeline.data();
    if (update.first < 0 || update.dataChanged) {
        for (int32_t k = 0; k < s.m_curves.modelCurveCount(); ++k)
            pipeline.LoadModelCurve(k);
        if (update.computeFormulas)
            ReevaluateFormulas(pipeline, true);
        return;
    }
    std::vector<int32_t> onGrid;
    {
        std::lock_guard<platform::RecursiveLock> guard(data.dataLock());
        const int32_t n = data.TimeCount();
        for (int32_t k = 0; k < s.m_curves.modelCurveCount(); ++k) {
            // Curves that missed points before (a busy tick) catch up too.
            for (auto i = std::min(update.first, static_cast<int32_t>(s.m_curves.modelCurve(k).values.size())); i < n;
                 ++i)
                pipeline.AppendModelCurvePoint(k, i);
        }
        if (!update.computeFormulas)
            return;
        for (int32_t j = 0; j < s.m_curves.formulaCount(); ++j) {
            const formula::EQDATA& eq = s.m_curves.formula(j).eqData;
            if (!pipeline.OnModelGrid(j) || eq.updateWord != 0 || hasError(eq) ||
                s.m_curves.formula(j).code.abortState < 0) {
                onGrid.push_back(-1);
                continue;
            }
            for (auto i = static_cast<int32_t>(s.m_curves.formula(j).y.size()); i < n; ++i)
                pipeline.AppendFormulaPoint(j, i);
            onGrid.push_back(j);
        }
    }
    for (int32_t j = 0; j < s.m_curves.formulaCount(); ++j) {
        if (onGrid[at(j)] >= 0 || s.m_curves.formula(j).code.abortState < 0)
            continue;
        if (hasError(s.m_curves.formula(j).eqData) || dependsOnModel(s.m_curves.formula(j).code))
            pipeline.EvaluateFormula(j);
    }
}

// A time graph's window that followed the newest time from `before`: the
// formulas on the graph's own grid that the update did not compute already
// (those with errors or reading model data) are computed over the new window.
void FollowMovedWindow(CurvePipeline& pipeline, AxisLimits before)
{
    GraphViewState& s = pipeline.state();
    if (!LimitsMoved(before, {s.m_xMin, s.m_xMax}))
        return;
    for (const int32_t j : FormulasOnOwnGrid(s)) {
        if (!hasError(s.m_curves.formula(j).eqData) && !dependsOnModel(s.m_curves.formula(j).code))
            pipeline.EvaluateFormula(j);
    }
}

// The run goes on beyond the window's right edge of a time graph that does
// not follow it: the curve had left the window before these points came.
bool RunPassedTheWindow(const GraphViewState& s, const GraphModelData& data, const frame::ModelDataTakeOver& update)
{
    const int32_t n = data.TimeCount();
    if (n == 0)
        return true;
    if (update.first < 1)
        return false;
    const int32_t j = std::min(update.first, n);
    const double* t = data.Times();
    if (!(t[j - 1] > s.m_xMax))
        return false;
    if (j >= 2 && t[j - 2] < s.m_xMax)
        return false;
    return s.m_lastVisibleTime < 0 || j - 1 > s.m_lastVisibleTime;
}

GraphRedraw RescaleOrRedraw(const GraphViewState& s, const frame::ModelDataTakeOver& update, bool rescaleX)
{
    if (s.m_yAxis.rescaleOnTimeOrXChange != 0 && update.rescale)
        return rescaleX ? GraphRedraw::RescaleBoth : GraphRedraw::RescaleY;
    return rescaleX ? GraphRedraw::RescaleX : GraphRedraw::Redraw;
}

GraphRedraw DecideTimeGraph(CurvePipeline& pipeline, const frame::ModelDataTakeOver& update, bool rescaleX)
{
    GraphViewState& s = pipeline.state();
    GraphModelData& data = pipeline.data();
    const bool following = s.m_autoTimeWindow != 0;
    {
        std::lock_guard<platform::RecursiveLock> guard(data.dataLock());
        if (update.timerRunning && !following && RunPassedTheWindow(s, data, update))
            return rescaleX ? GraphRedraw::RescaleX : GraphRedraw::None;
        UpdateVisibleTimeRange(s, data, false);
    }
    UpdateXDatasetVisibleRanges(s);
    if (s.m_dataChangeMark == 0)
        s.m_dataChangeMark = 1000;
    s.m_rebuildStrokes = 1;
    CheckLiveTimeWindow(s, data);
    if (update.timerRunning && !following && s.m_pointWindow == 0)
        return GraphRedraw::None;
    if (s.m_yAxis.rescaleOnTimeOrXChange != 0 && update.rescale)
        return rescaleX ? GraphRedraw::RescaleBoth : GraphRedraw::RescaleY;
    if (update.timerRunning && s.m_pointWindow == 0)
        return rescaleX ? GraphRedraw::RescaleX : GraphRedraw::MoveTimeMarker;
    return rescaleX ? GraphRedraw::RescaleX : GraphRedraw::Redraw;
}

GraphRedraw DecideCoordinateGraph(CurvePipeline& pipeline, const frame::ModelDataTakeOver& update, bool rescaleX,
                                  int32_t pointWindowBefore, int32_t formulasBefore)
{
    GraphViewState& s = pipeline.state();
    GraphModelData& data = pipeline.data();
    const bool following = s.m_autoTimeWindow != 0;
    CheckLiveTimeWindow(s, data);
    CheckLiveFormulas(s, data);
    if (update.timerRunning && !following && s.m_pointWindow == pointWindowBefore &&
        s.m_liveFormulaWords[0] == formulasBefore)
        return rescaleX ? GraphRedraw::RescaleX : GraphRedraw::None;
    {
        std::lock_guard<platform::RecursiveLock> guard(data.dataLock());
        FindCurrentStoredTime(s, data);
    }
    if (update.computeFormulas && following && (update.timerRunning || s.m_tSync == 0)) {
        for (int32_t j = 0; j < s.m_curves.formulaCount(); ++j) {
            const formula::OPDATA& code = s.m_curves.formula(j).code;
            if (code.abortState >= 0 && s.m_curves.formula(j).eqData.ownPointCount <= 0 &&
                (hasError(s.m_curves.formula(j).eqData) || dependsOnModel(code)))
                pipeline.EvaluateFormula(j);
        }
    }
    UpdateXDatasetVisibleRanges(s);
    s.m_rebuildStrokes = 1;
    return RescaleOrRedraw(s, update, rescaleX);
}

// The window follows the time keeping its place in the window (see
// frame::FollowCurrentTime). From the left edge, where deleted data leave
// the current time, it would run ahead of the stored times and show none of
// them. A window that leaves stored times out on its left while the newest
// time lies in its left half (more than a trace of rounding left of the
// middle, where a window centred on it stands) goes back to end at that time,
// but not before the first stored time or the slider minimum.
void KeepStoredTimesInView(frame::TimeWindow& w, const GraphModelData& data, double newest)
{
    const double width = w.maximum - w.minimum;
    if (data.TimeCount() < 2 || !(width > 0) ||
        !(newest - w.minimum < width / 2 - frame::WindowRoundingSlack(newest, width)))
        return;
    const double first = data.Times()[0];
    if (!(first < w.minimum))
        return;
    w.minimum = std::max({newest - width, first, w.sliderMinimum});
    w.maximum = w.minimum + width;
}

} // namespace

bool TimeToSliderPos(GraphViewState& s, GraphModelData& data, double t)
{
    if (s.m_autoTimeWindow == 0)
        return false;
    frame::TimeWindow window{s.m_xMin, s.m_xMax, s.m_sliderMin, s.m_sliderMax};
    const frame::ModelTimeRange range = [&data](double& low, double& high, bool withLimits) {
        data.GetModelTimeRange(low, high, withLimits);
    };
    bool moved = frame::FollowCurrentTime(t, s.m_isTimeGraph != 0, s.m_tSync != 0, s.m_shiftTimeWindow != 0,
                                          s.m_currentTime, window, range);
    if (moved && s.m_isTimeGraph != 0 && s.m_shiftTimeWindow == 0)
        KeepStoredTimesInView(window, data, t);
    s.m_xMin = s.m_isTimeGraph != 0 ? window.minimum : s.m_xMin;
    s.m_xMax = s.m_isTimeGraph != 0 ? window.maximum : s.m_xMax;
    s.m_sliderMin = window.sliderMinimum;
    s.m_sliderMax = window.sliderMaximum;
    return moved;
}

bool WantsXRescale(CurvePipeline& pipeline, int32_t mode)
{
    const GraphViewState& s = pipeline.state();
    if (s.m_xAxis.rescaleOnCurveChange == 0)
        return false;
    return mode == 1 || (mode >= 2 && pipeline.HasPendingFormulas());
}

GraphRedraw TakeOverModelData(CurvePipeline& pipeline, const frame::ModelDataTakeOver& update, bool rescaleX)
{
    GraphViewState& s = pipeline.state();
    GraphModelData& data = pipeline.data();
    const AxisLimits xBefore{s.m_xMin, s.m_xMax};
    if (update.followTime) {
        std::lock_guard<platform::RecursiveLock> guard(data.dataLock());
        TimeToSliderPos(s, data, update.newestTime);
    }
    if (update.computeFormulas)
        EvaluateUpdatedFormulas(pipeline);
    const int32_t pointWindowBefore = s.m_pointWindow;
    const int32_t formulasBefore = s.m_liveFormulaWords[0];
    if (s.m_isTimeGraph != 0) {
        UpdateTimeGraphCurves(pipeline, update);
        if (update.computeFormulas)
            FollowMovedWindow(pipeline, xBefore);
        return DecideTimeGraph(pipeline, update, rescaleX);
    }
    if (update.computeFormulas && (update.first < 0 || update.dataChanged))
        ReevaluateFormulas(pipeline, false);
    return DecideCoordinateGraph(pipeline, update, rescaleX, pointWindowBefore, formulasBefore);
}
