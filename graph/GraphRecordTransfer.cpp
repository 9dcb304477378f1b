/*
 * Copies a graph's state field by field into a record and builds a state from a record again.
 * Filling takes the state as it stands, while restoring checks the axes, the limits and the
 * annotation references and notes in the repairs what it replaced or dropped. Restoring depends on
 * its order: a record that cannot make a graph is refused before the state is touched, the axes
 * are settled before the limits that use their multipliers, and the strokes are counted once
 * curves and annotations are in place. The curve set handles its own part of the record in both
 * directions.
 */
#include "graph/GraphRecordTransfer.h"

#include "graph/AxisLimits.h"
#include "graph/AxisOptionsRules.h"

#include <algorithm>
#include <cmath>

namespace {

// Signed, because the indices in a record are int32_t and can be negative: compared with a size_t,
// -1 would turn into a huge number.
int32_t sizeOf(const auto& v)
{
    return static_cast<int32_t>(v.size());
}

void fillLimits(const GraphViewState& s, GraphLimitsRecord& l)
{
    l.xMin = s.m_xMin;
    l.xMax = s.m_xMax;
    l.yMin = s.m_yMin;
    l.yMax = s.m_yMax;
    // The copies run for the length of their source, so state and record have to keep these arrays
    // equally long; restoreLimits relies on the same in the other direction.
    std::copy(s.m_logYLimits.begin(), s.m_logYLimits.end(), l.logYLimits);
    std::copy(s.m_pixelsPerUnit.begin(), s.m_pixelsPerUnit.end(), l.pixelsPerUnit);
    std::copy(s.m_dataExtents.begin(), s.m_dataExtents.end(), l.dataExtents);
    l.sliderMin = s.m_sliderMin;
    l.sliderMax = s.m_sliderMax;
    l.firstVisibleTime = s.m_firstVisibleTime;
    l.lastVisibleTime = s.m_lastVisibleTime;
    l.timeMarkerVisible = s.m_timeMarkerVisible;
    l.pointWindow = s.m_pointWindow;
    l.currentTime = s.m_currentTime;
    l.currentTimeIndex = s.m_currentTimeIndex;
    l.neighbourTimeIndex = s.m_neighbourTimeIndex;
    for (size_t layer = 0; layer < GraphLimitsRecord::kLayerCount; ++layer) {
        l.layerXWindow[layer][0] = s.m_layerXWindow[layer][0];
        l.layerXWindow[layer][1] = s.m_layerXWindow[layer][1];
    }
    l.logAbsY = s.m_logAbsY;
}

// Limits that the graph can scale with: ordered, finite and within the
// largest shown values; others go through the limit setter.
bool usableLimits(double min, double max, double multiplier)
{
    // A limit is shown multiplied, so the bound on the stored value shrinks as the multiplier
    // grows: with a multiplier of 1000 it is a thousandth of the largest shown value.
    const double largest = kLargestShownValue / multiplier;
    // A NaN fails these comparisons and so needs no test of its own; equal limits fail too, since
    // they leave no span to scale.
    return min < max && min >= -largest && max <= largest;
}

void restoreLimitPair(double& min, double& max, double multiplier, bool& repaired)
{
    if (usableLimits(min, max, multiplier))
        return;
    // The flag is set but not cleared here, so that one flag can gather the outcome of several
    // pairs.
    repaired = true;
    // When the setter yields no limits for the pair, the range 0 to 1 stands in.
    const AxisLimits limits = MakeAxisLimits(min, max, multiplier).value_or(AxisLimits{0, 1});
    min = limits.min;
    max = limits.max;
}

void restoreLimits(const GraphLimitsRecord& l, GraphViewState& s, GraphRecordRepairs& repairs)
{
    s.m_xMin = l.xMin;
    s.m_xMax = l.xMax;
    s.m_yMin = l.yMin;
    s.m_yMax = l.yMax;
    // The multipliers are read from the state's axes, which therefore have to be restored and
    // repaired before this call.
    restoreLimitPair(s.m_xMin, s.m_xMax, s.m_xAxis.multiplier, repairs.limitsRepaired);
    restoreLimitPair(s.m_yMin, s.m_yMax, s.m_yAxis.multiplier, repairs.limitsRepaired);
    std::copy(std::begin(l.logYLimits), std::end(l.logYLimits), s.m_logYLimits.begin());
    restoreLimitPair(s.m_logYLimits[0], s.m_logYLimits[1], 1.0, repairs.limitsRepaired);
    std::copy(std::begin(l.pixelsPerUnit), std::end(l.pixelsPerUnit), s.m_pixelsPerUnit.begin());
    std::copy(std::begin(l.dataExtents), std::end(l.dataExtents), s.m_dataExtents.begin());
    s.m_sliderMin = l.sliderMin;
    s.m_sliderMax = l.sliderMax;
    s.m_firstVisibleTime = l.firstVisibleTime;
    s.m_lastVisibleTime = l.lastVisibleTime;
    s.m_timeMarkerVisible = l.timeMarkerVisible;
    s.m_pointWindow = l.pointWindow;
    s.m_currentTime = l.currentTime;
    s.m_currentTimeIndex = l.currentTimeIndex;
    s.m_neighbourTimeIndex = l.neighbourTimeIndex;
    for (size_t layer = 0; layer < GraphLimitsRecord::kLayerCount; ++layer) {
        s.m_layerXWindow[layer][0] = l.layerXWindow[layer][0];
        s.m_layerXWindow[layer][1] = l.layerXWindow[layer][1];
    }
    s.m_logAbsY = l.logAbsY;
}

void restoreAnnotations(GRAPHRECORD& r, GraphViewState& s, GraphRecordRepairs& repairs)
{
    s.m_labelRecords = std::move(r.labels);
    s.m_labelTexts = std::move(r.labelTexts);
    s.m_straightLineRecords = std::move(r.straightLines);
    s.m_freeLineRecords = std::move(r.freeLines);
    // Reduced to 0 or 1 because it doubles as the number of legends in the counts below: a stored
    // 5 would otherwise let legend indices up to 4 pass.
    s.m_hasLegend = r.legendPresent != 0 ? 1 : 0;
    s.m_legendRecord = r.legend;
    // Indexed by annotation kind, so the order here has to follow the kind values from TextLabel
    // to Legend. The sizes come from the state, since the record's arrays have been moved from.
    const int32_t counts[] = {sizeOf(s.m_labelRecords), sizeOf(s.m_straightLineRecords), sizeOf(s.m_freeLineRecords),
                              s.m_hasLegend};
    for (const GraphAnnotationRef& a : r.annotations) {
        // The kind is checked before it indexes the counts. With two labels, a label entry with
        // index 1 stays and one with index 2 is dropped; the entries that stay keep their relative
        // stacking order.
        if (a.kind >= GraphAnnotationRef::TextLabel && a.kind <= GraphAnnotationRef::Legend && a.index >= 0 &&
            a.index < counts[a.kind])
            s.m_annotationOrder.push_back(a);
        else
            ++repairs.droppedAnnotations;
    }
}

} // namespace

void FillGraphRecord(const GraphViewState& s, int32_t familyCount, GRAPHRECORD& r)
{
    // Starts from a default record, so that nothing from an earlier use remains in the fields that
    // are not filled here.
    r = GRAPHRECORD();
    r.windowNumber = s.m_windowNumber;
    r.isTimeGraph = s.m_isTimeGraph;
    r.tSync = s.m_tSync;
    r.xSync = s.m_xSync;
    r.autoTimeWindow = s.m_autoTimeWindow;
    r.shiftTimeWindow = s.m_shiftTimeWindow;
    r.analysisSameRange = s.m_analysisSameRange;
    r.analysisCloseWhenDone = s.m_analysisCloseWhenDone;
    r.analysisType = s.m_analysisType;
    r.smoothingSameRange = s.m_smoothingSameRange;
    r.smoothingCloseWhenDone = s.m_smoothingCloseWhenDone;
    r.smoothingMethod = s.m_smoothingMethod;
    r.showTimeEdit = s.m_showTimeEdit;
    SetFixedText(r.legendFont.faceName, s.m_legendFontName);
    r.legendFont.size = s.m_legendFontSize;
    r.legendFont.italic = s.m_legendItalic;
    r.legendFont.bold = s.m_legendBold;
    r.legendFont.underline = s.m_legendUnderline;
    r.legendFont.textColor = s.m_legendTextColor;
    r.legendBorder = s.m_legendBorder;
    r.legendDeleted = s.m_legendDeleted;
    r.name = s.m_title;
    r.legendPresent = s.m_hasLegend;
    // Right and bottom serve as width and height because the rectangle starts at 0, 0, as
    // RestoreGraphState sets it up.
    r.clientWidth = s.m_normalClientRect.right;
    r.clientHeight = s.m_normalClientRect.bottom;
    r.xAxis = s.m_xAxis;
    r.yAxis = s.m_yAxis;
    r.hideNewCurvesLimit = s.m_hideNewCurvesLimit;
    r.showCurveIdsInLegend = s.m_showCurveIdsInLegend;
    r.showIdsInEditorTitle = s.m_showIdsInEditorTitle;
    r.timeMultiplier = s.m_timeMultiplier;
    fillLimits(s, r.limits);

    r.annotations = s.m_annotationOrder;
    r.labels = s.m_labelRecords;
    r.labelTexts = s.m_labelTexts;
    r.straightLines = s.m_straightLineRecords;
    r.freeLines = s.m_freeLineRecords;
    r.legend = s.m_legendRecord;
    r.modelMaxPoints = s.m_modelMaxPoints;
    std::copy(s.m_layerMaxPoints.begin(), s.m_layerMaxPoints.end(), r.layerMaxPoints.begin());

    s.m_curves.FillRecord(familyCount, s.m_windowNumber, r);
    r.tableState = s.m_tableState;
}

bool RecordMakesGraph(const GRAPHRECORD& r)
{
    for (const GraphFreeCurveRecord& c : r.freeCurves) {
        // The link is tested before it is used as an index. With two X datasets a link of 2 fails,
        // and so does a curve of 100 values on a dataset of 101; a record without free curves
        // passes.
        if (c.xLink < 0 || c.xLink >= sizeOf(r.xDatasets) ||
            c.values.size() != r.xDatasets[static_cast<size_t>(c.xLink)].values.size())
            return false;
    }
    return true;
}

namespace {

// What the curve set takes of the application and of the graph's own state.
CurveRestoreContext CurveContextOf(const GraphRestoreContext& context, const GraphViewState& s)
{
    CurveRestoreContext curves;
    curves.timeGraph = s.m_isTimeGraph != 0;
    curves.windowNumber = s.m_windowNumber;
    // The count follows the graph's kind, so the state must already hold it: with 10 functions
    // f(t) and 30 functions f(x,t), a time graph gets 10 and the other kind 30.
    curves.familyCount = s.m_isTimeGraph != 0 ? context.timeFunctionCount : context.coordFunctionCount;
    curves.coordFunctionCount = context.coordFunctionCount;
    curves.modelFormat = s.m_defaultModelFormat;
    return curves;
}

} // namespace

bool RestoreGraphState(GRAPHRECORD&& r, const GraphRestoreContext& context, GraphViewState& s,
                       GraphRecordRepairs& repairs)
{
    // Tested before anything is assigned or moved, so a refusal leaves both the state and the
    // record as they were.
    if (!RecordMakesGraph(r))
        return false;
    s.SetTitle(r.name);
    s.m_windowNumber = r.windowNumber;
    s.m_isTimeGraph = r.isTimeGraph != 0 ? 1 : 0;
    s.m_tSync = r.tSync;
    s.m_xSync = r.xSync;
    s.m_autoTimeWindow = r.autoTimeWindow;
    s.m_shiftTimeWindow = r.shiftTimeWindow;
    s.m_analysisSameRange = r.analysisSameRange;
    s.m_analysisCloseWhenDone = r.analysisCloseWhenDone;
    s.m_analysisType = r.analysisType;
    s.m_smoothingSameRange = r.smoothingSameRange;
    s.m_smoothingCloseWhenDone = r.smoothingCloseWhenDone;
    s.m_smoothingMethod = r.smoothingMethod;
    s.m_showTimeEdit = r.showTimeEdit;
    s.m_legendFontName = std::string(FixedTextView(r.legendFont.faceName));
    s.m_legendFontSize = r.legendFont.size;
    s.m_legendItalic = r.legendFont.italic;
    s.m_legendBold = r.legendFont.bold;
    s.m_legendUnderline = r.legendFont.underline;
    s.m_legendTextColor = r.legendFont.textColor;
    s.m_legendBorder = r.legendBorder;
    s.m_legendDeleted = r.legendDeleted;
    s.m_normalClientRect = {0, 0, r.clientWidth, r.clientHeight};
    s.m_xAxis = r.xAxis;
    s.m_yAxis = r.yAxis;
    repairs.axesRepaired = RepairAxisOptions(s.m_xAxis, context.builtInXAxis);
    repairs.axesRepaired |= RepairAxisOptions(s.m_yAxis, context.builtInYAxis);
    s.m_hideNewCurvesLimit = r.hideNewCurvesLimit;
    s.m_showCurveIdsInLegend = r.showCurveIdsInLegend;
    s.m_showIdsInEditorTitle = r.showIdsInEditorTitle;
    s.m_timeMultiplier = r.timeMultiplier;
    // Written as a negated range so that NaN is caught along with zero, negative and extreme
    // values; they all become 1.
    if (!(s.m_timeMultiplier >= 1e-150 && s.m_timeMultiplier <= 1e150)) {
        s.m_timeMultiplier = 1.0;
        repairs.axesRepaired = true;
    }
    restoreLimits(r.limits, s, repairs);

    // The context is taken from the state, so the graph's kind and window number have to be set by
    // now.
    s.m_curves.RestoreFromRecord(r, CurveContextOf(context, s), repairs);
    restoreAnnotations(r, s, repairs);
    s.m_modelMaxPoints = r.modelMaxPoints;
    std::copy(r.layerMaxPoints.begin(), r.layerMaxPoints.end(), s.m_layerMaxPoints.begin());
    s.m_tableState = r.tableState;
    s.CountStrokes();
    return true;
}

void RestoreModelCurves(GraphModelCurves&& curves, const GraphRestoreContext& context, GraphViewState& s,
                        GraphRecordRepairs& repairs)
{
    // The new curves are read for the kind and window number that the state already has, so the
    // graph's own state has to be restored first.
    s.m_curves.RestoreModelCurves(std::move(curves), CurveContextOf(context, s), repairs);
    s.CountStrokes();
    // Stroke numbers moved: no curve stays selected.
    s.m_selectedStroke = GraphViewState::kNothingSelected;
    // These two only mark the legend and the strokes as out of date; neither is rebuilt here.
    s.m_legendOutdated = 1;
    s.m_rebuildStrokes = 1;
}
