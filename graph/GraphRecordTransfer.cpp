#include "graph/GraphRecordTransfer.h"

#include "graph/AxisLimits.h"
#include "graph/AxisOptionsRules.h"
#include "graph/CurveFormat.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kLastLayer = GraphViewState::kLayerCount - 1;

int32_t sizeOf(const auto& v)
{
    return static_cast<int32_t>(v.size());
}

CURVEFORMAT clamped(CURVEFORMAT format)
{
    ClampStyleIndices(format);
    return format;
}

// The values of a formula's local parameters: those its compiled code holds
// when it has them, else those of its record.
EqDataRecord formulaRecord(const formula::EQDATA& eq, const formula::OPDATA& code)
{
    EqDataRecord record = RecordFromEqData(eq);
    if (code.localValues) {
        for (int32_t i = 0; i < record.localCount; ++i)
            record.locals[i].value = code.localValues[i];
    }
    return record;
}

void fillLimits(const GraphViewState& s, GraphLimitsRecord& l)
{
    l.xMin = s.m_xMin;
    l.xMax = s.m_xMax;
    l.yMin = s.m_yMin;
    l.yMax = s.m_yMax;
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
    const double largest = kLargestShownValue / multiplier;
    return min < max && min >= -largest && max <= largest;
}

void restoreLimitPair(double& min, double& max, double multiplier, bool& repaired)
{
    if (usableLimits(min, max, multiplier))
        return;
    repaired = true;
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

void restoreModelFunctions(GRAPHRECORD& r, const GraphRestoreContext& context, GraphViewState& s,
                           GraphRecordRepairs& repairs)
{
    const int32_t family = std::clamp(s.m_isTimeGraph ? context.timeFunctionCount : context.coordFunctionCount, 0,
                                      GraphViewState::kMaxCurves);
    s.m_modelFuncSlot.assign(static_cast<size_t>(family), -1);
    for (int32_t f : r.modelFuncs) {
        if (f < 0 || f >= family || s.m_modelFuncSlot[static_cast<size_t>(f)] >= 0) {
            ++repairs.droppedModelFunctions;
            continue;
        }
        s.m_modelFuncSlot[static_cast<size_t>(f)] = s.m_modelFuncCount;
        s.m_modelFuncs[static_cast<size_t>(s.m_modelFuncCount++)] = f;
    }
    const int32_t stored = std::min(family, sizeOf(r.modelFormats));
    for (int32_t f = 0; f < stored; ++f) {
        const size_t i = static_cast<size_t>(f);
        s.m_modelFormats[i] = clamped(r.modelFormats[i]);
        s.m_modelFormats[i].number = f;
        s.m_modelAnalysis[i] = r.modelAnalysis[i];
        s.m_modelSmoothing[i] = r.modelSmoothing[i];
        s.m_modelStroke[i] = GraphViewState::kNoStroke;
    }
    s.InitModelSlots(stored, context.analysisTemplate, context.smoothingTemplate);
}

void restoreXtCurves(GRAPHRECORD& r, const GraphRestoreContext& context, GraphViewState& s, GraphRecordRepairs& repairs)
{
    for (GraphXtCurveRecord& c : r.xtCurves) {
        const XTDATA& curve = c.curve;
        if (curve.function < 0 || curve.function >= context.coordFunctionCount || curve.layer < 0 ||
            curve.layer > kLastLayer) {
            ++repairs.droppedXtCurves;
            continue;
        }
        s.m_xtCurves.push_back(curve);
        s.m_xtFormats.push_back(clamped(c.format));
        s.m_xtAnalysis.push_back(c.analysis);
        s.m_xtValues.emplace_back();
        s.m_xtBracket.emplace_back();
        s.m_xtStroke.push_back(GraphViewState::kNoStroke);
    }
    s.m_xtCount = sizeOf(s.m_xtCurves);
}

void restoreXDatasets(GRAPHRECORD& r, GraphViewState& s, GraphRecordRepairs& repairs)
{
    const int32_t formulas = sizeOf(r.formulas);
    const int32_t freeCurves = sizeOf(r.freeCurves);
    for (GraphXDatasetRecord& set : r.xDatasets) {
        std::vector<int32_t> members;
        for (int32_t id : set.members) {
            const bool known = id >= 0 ? id < formulas : ~id < freeCurves;
            if (known)
                members.push_back(id);
            else
                ++repairs.droppedMembers;
        }
        s.m_xDatasetValues.push_back(std::move(set.values));
        s.m_xDatasetMembers.push_back(std::move(members));
        s.m_xDatasetFirstVisible.push_back(set.firstVisible);
        s.m_xDatasetLastVisible.push_back(set.lastVisible);
        s.m_xDatasetNames.push_back(std::move(set.name));
        s.m_xDatasetMaxPoints.push_back(set.maxPoints);
    }
    s.m_xDatasetCount = sizeOf(s.m_xDatasetValues);
}

void restoreFreeCurves(GRAPHRECORD& r, GraphViewState& s)
{
    for (GraphFreeCurveRecord& c : r.freeCurves) {
        s.m_freeCurveXLink.push_back(c.xLink);
        s.m_freeCurveNames.push_back(c.name.substr(0, GraphFreeCurveRecord::kNameBytes - 1));
        s.m_freeCurveValues.push_back(std::move(c.values));
        s.m_freeCurveFormats.push_back(clamped(c.format));
        s.m_freeCurveAnalysis.push_back(c.analysis);
        s.m_freeCurveSmoothing.push_back(c.smoothing);
        s.m_freeCurveStroke.push_back(GraphViewState::kNoStroke);
        s.m_freeCurveFlags.push_back(0);
    }
    s.m_freeCurveCount = sizeOf(s.m_freeCurveNames);
}

// A formula's link: a model set (the stored times in a graph of time
// functions, a layer's nodes in a coordinate graph) or, negative, X dataset ~v.
bool linkExists(int32_t link, const GraphViewState& s)
{
    if (link >= 0)
        return s.m_isTimeGraph != 0 || link <= kLastLayer;
    return ~link < s.m_xDatasetCount;
}

void restoreFormulas(GRAPHRECORD& r, GraphViewState& s, GraphRecordRepairs& repairs)
{
    for (GraphFormulaRecord& f : r.formulas) {
        int32_t link = f.xLink;
        if (!linkExists(link, s)) {
            link = 0;
            ++repairs.relinkedFormulas;
        }
        s.m_formulaXLink.push_back(link);
        s.m_formulaTexts.push_back(std::move(f.text));
        s.m_formulaEqData.push_back(EqDataFromRecord(f.eqData));
        s.m_formulaCode.emplace_back();
        s.m_formulaX.emplace_back();
        s.m_formulaY.push_back(std::move(f.storedValues));
        s.m_formulaFormats.push_back(clamped(f.format));
        s.m_formulaAnalysis.push_back(f.analysis);
        s.m_formulaFlags.push_back(0);
        s.m_formulaStroke.push_back(GraphViewState::kNoStroke);
        f.viewData.graph = s.m_windowNumber;
        s.m_formulaViewData.push_back(f.viewData);
    }
    s.m_formulaCount = sizeOf(s.m_formulaTexts);
}

// Every formula and free curve once, in the stored order when it is one.
void restoreCurveOrder(GRAPHRECORD& r, GraphViewState& s, GraphRecordRepairs& repairs)
{
    const int32_t curves = s.m_formulaCount + s.m_freeCurveCount;
    std::vector<bool> seen(static_cast<size_t>(curves), false);
    bool complete = sizeOf(r.curveOrder) == curves;
    for (size_t i = 0; complete && i < r.curveOrder.size(); ++i) {
        const int32_t v = r.curveOrder[i];
        complete = v >= 0 && v < curves && !seen[static_cast<size_t>(v)];
        if (complete)
            seen[static_cast<size_t>(v)] = true;
    }
    s.m_curveOrder = std::move(r.curveOrder);
    if (!complete) {
        repairs.curveOrderRebuilt = true;
        s.m_curveOrder.resize(static_cast<size_t>(curves));
        for (int32_t v = 0; v < curves; ++v)
            s.m_curveOrder[static_cast<size_t>(v)] = v;
    }
    for (int32_t v : s.m_curveOrder) {
        const CURVEFORMAT& format = v < s.m_formulaCount
            ? s.m_formulaFormats[static_cast<size_t>(v)]
            : s.m_freeCurveFormats[static_cast<size_t>(v - s.m_formulaCount)];
        if (format.IsPlotted())
            s.m_shownCurves.push_back(v);
    }
    s.m_shownCurveCount = sizeOf(s.m_shownCurves);
}

void restoreAnnotations(GRAPHRECORD& r, GraphViewState& s, GraphRecordRepairs& repairs)
{
    s.m_labelRecords = std::move(r.labels);
    s.m_labelTexts = std::move(r.labelTexts);
    s.m_straightLineRecords = std::move(r.straightLines);
    s.m_freeLineRecords = std::move(r.freeLines);
    s.m_hasLegend = r.legendPresent != 0 ? 1 : 0;
    s.m_legendRecord = r.legend;
    const int32_t counts[] = {sizeOf(s.m_labelRecords), sizeOf(s.m_straightLineRecords), sizeOf(s.m_freeLineRecords),
                              s.m_hasLegend};
    for (const GraphAnnotationRef& a : r.annotations) {
        if (a.kind >= GraphAnnotationRef::TextLabel && a.kind <= GraphAnnotationRef::Legend && a.index >= 0 &&
            a.index < counts[a.kind])
            s.m_annotationOrder.push_back(a);
        else
            ++repairs.droppedAnnotations;
    }
}

} // namespace

bool GraphRecordRepairs::Any() const
{
    return droppedModelFunctions != 0 || droppedXtCurves != 0 || relinkedFormulas != 0 || droppedMembers != 0 ||
        droppedAnnotations != 0 || curveOrderRebuilt || axesRepaired || limitsRepaired;
}

void FillGraphRecord(const GraphViewState& s, int32_t familyCount, GRAPHRECORD& r)
{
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
    r.clientWidth = s.m_normalClientRect.right;
    r.clientHeight = s.m_normalClientRect.bottom;
    r.xAxis = s.m_xAxis;
    r.yAxis = s.m_yAxis;
    r.hideNewCurvesLimit = s.m_hideNewCurvesLimit;
    r.showCurveIdsInLegend = s.m_showCurveIdsInLegend;
    r.showIdsInEditorTitle = s.m_showIdsInEditorTitle;
    r.timeMultiplier = s.m_timeMultiplier;
    fillLimits(s, r.limits);

    r.modelFuncs.assign(s.m_modelFuncs.begin(), s.m_modelFuncs.begin() + s.m_modelFuncCount);
    const size_t family = static_cast<size_t>(std::clamp(familyCount, 0, GraphViewState::kMaxCurves));
    r.modelFormats.assign(s.m_modelFormats.begin(), s.m_modelFormats.begin() + static_cast<std::ptrdiff_t>(family));
    for (size_t f = 0; f < family; ++f)
        r.modelFormats[f].number = static_cast<int32_t>(f);
    r.modelAnalysis.assign(s.m_modelAnalysis.begin(), s.m_modelAnalysis.begin() + static_cast<std::ptrdiff_t>(family));
    r.modelSmoothing.assign(s.m_modelSmoothing.begin(),
                            s.m_modelSmoothing.begin() + static_cast<std::ptrdiff_t>(family));

    r.annotations = s.m_annotationOrder;
    r.labels = s.m_labelRecords;
    r.labelTexts = s.m_labelTexts;
    r.straightLines = s.m_straightLineRecords;
    r.freeLines = s.m_freeLineRecords;
    r.legend = s.m_legendRecord;
    r.modelMaxPoints = s.m_modelMaxPoints;
    std::copy(s.m_layerMaxPoints.begin(), s.m_layerMaxPoints.end(), r.layerMaxPoints.begin());

    for (size_t k = 0; k < static_cast<size_t>(s.m_xDatasetCount); ++k)
        r.xDatasets.push_back({s.m_xDatasetValues[k], s.m_xDatasetMembers[k], s.m_xDatasetFirstVisible[k],
                               s.m_xDatasetLastVisible[k], s.m_xDatasetMaxPoints[k], s.m_xDatasetNames[k]});
    for (size_t i = 0; i < static_cast<size_t>(s.m_xtCount); ++i)
        r.xtCurves.push_back({s.m_xtCurves[i], s.m_xtFormats[i], s.m_xtAnalysis[i]});
    for (size_t j = 0; j < static_cast<size_t>(s.m_formulaCount); ++j) {
        GraphFormulaRecord f;
        f.xLink = s.m_formulaXLink[j];
        f.text = s.m_formulaTexts[j];
        f.eqData = formulaRecord(s.m_formulaEqData[j], s.m_formulaCode[j]);
        f.format = s.m_formulaFormats[j];
        f.analysis = s.m_formulaAnalysis[j];
        if (f.eqData.KeepsValues())
            f.storedValues = s.m_formulaY[j];
        f.viewData = s.m_formulaViewData[j];
        f.viewData.graph = s.m_windowNumber;
        r.formulas.push_back(std::move(f));
    }
    for (size_t c = 0; c < static_cast<size_t>(s.m_freeCurveCount); ++c)
        r.freeCurves.push_back(
            {s.m_freeCurveXLink[c], s.m_freeCurveNames[c].substr(0, GraphFreeCurveRecord::kNameBytes - 1),
             s.m_freeCurveValues[c], s.m_freeCurveFormats[c], s.m_freeCurveAnalysis[c], s.m_freeCurveSmoothing[c]});
    r.curveOrder = s.m_curveOrder;
    r.tableState = s.m_tableState;
}

bool RecordMakesGraph(const GRAPHRECORD& r)
{
    for (const GraphFreeCurveRecord& c : r.freeCurves) {
        if (c.xLink < 0 || c.xLink >= sizeOf(r.xDatasets) ||
            c.values.size() != r.xDatasets[static_cast<size_t>(c.xLink)].values.size())
            return false;
    }
    return true;
}

bool RestoreGraphState(GRAPHRECORD&& r, const GraphRestoreContext& context, GraphViewState& s,
                       GraphRecordRepairs& repairs)
{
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
    if (!(s.m_timeMultiplier >= 1e-150 && s.m_timeMultiplier <= 1e150)) {
        s.m_timeMultiplier = 1.0;
        repairs.axesRepaired = true;
    }
    restoreLimits(r.limits, s, repairs);

    restoreModelFunctions(r, context, s, repairs);
    restoreXtCurves(r, context, s, repairs);
    restoreXDatasets(r, s, repairs);
    restoreFreeCurves(r, s);
    restoreFormulas(r, s, repairs);
    restoreCurveOrder(r, s, repairs);
    restoreAnnotations(r, s, repairs);
    s.m_modelMaxPoints = r.modelMaxPoints;
    std::copy(r.layerMaxPoints.begin(), r.layerMaxPoints.end(), s.m_layerMaxPoints.begin());
    s.m_tableState = r.tableState;
    s.CountStrokes();
    return true;
}
