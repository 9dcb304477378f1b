#include "graph/GraphRecordTransfer.h"

#include "core/SettingsRecords.h"
#include "platform/RecordIO.h"

#include <gtest/gtest.h>

namespace {

GraphRestoreContext modelWithFunctions(int32_t timeFunctions, int32_t coordFunctions)
{
    GraphRestoreContext context;
    context.timeFunctionCount = timeFunctions;
    context.coordFunctionCount = coordFunctions;
    context.analysisTemplate = AnalysisOptionsTemplate();
    context.smoothingTemplate = SmoothingOptionsTemplate();
    context.builtInXAxis = BuiltInAxisSettings(AxisGraphKind::TimeFunctions);
    context.builtInYAxis = BuiltInAxisSettings(AxisGraphKind::CoordinateFunctions);
    return context;
}

// A graph of time functions of a model with 3 f(t) and 2 f(x,t) functions
// that holds one or two of every kind of curve and annotation.
void fillGraph(GraphViewState& s)
{
    const GraphRestoreContext context = modelWithFunctions(3, 2);
    s.m_isTimeGraph = 1;
    s.m_windowNumber = 1;
    s.SetTitle("Currents");
    s.m_tSync = 1;
    s.m_autoTimeWindow = 1;
    s.m_analysisType = 2;
    s.m_smoothingMethod = 1;
    s.m_showTimeEdit = 1;
    s.m_legendFontName = "Arial";
    s.m_legendFontSize = 12;
    s.m_legendBold = 1;
    s.m_legendBorder = 1;
    s.m_normalClientRect = {0, 0, 640, 420};
    s.m_xAxis = context.builtInXAxis;
    s.m_yAxis = context.builtInYAxis;
    s.m_yAxis.multiplier = 1000;
    s.m_yAxis.gridColor = 3;
    s.m_hideNewCurvesLimit = -6;
    s.m_timeMultiplier = 1e6;
    s.m_xMin = -1;
    s.m_xMax = 4.5;
    s.m_yMin = 1e-3;
    s.m_yMax = 20;
    s.m_logAbsY = 1;
    s.m_logYLimits = {-3, 1.3};
    s.m_currentTime = 2.25;
    s.m_currentTimeIndex = 4;
    s.m_sliderMin = 0;
    s.m_sliderMax = 5;
    s.m_layerXWindow[2] = {1, 7};
    s.m_modelFuncSlot.assign(3, -1);
    s.m_modelFuncs[0] = 2;
    s.m_modelFuncs[1] = 0;
    s.m_modelFuncSlot[2] = 0;
    s.m_modelFuncSlot[0] = 1;
    s.m_modelFuncCount = 2;
    s.InitModelSlots(0, context.analysisTemplate, context.smoothingTemplate);
    s.m_modelFormats[1].color = 7;
    s.m_modelFormats[1].symbols = 1;
    s.m_modelAnalysis[2].xMax = 9;
    s.m_modelMaxPoints = 200;

    XTDATA xt;
    SetFixedText(xt.name, "n (x = 0.5)");
    xt.function = 1;
    xt.layer = 1;
    xt.fixedValue = 0.5;
    s.m_xtCurves = {xt};
    s.m_xtFormats = {s.m_defaultModelFormat};
    s.m_xtAnalysis = {context.analysisTemplate};
    s.m_xtValues = {{}};
    s.m_xtBracket = {{}};
    s.m_xtStroke = {-1};
    s.m_xtCount = 1;

    s.m_xDatasetValues = {{0, 1, 2}};
    s.m_xDatasetMembers = {{-1, 0}};
    s.m_xDatasetFirstVisible = {0};
    s.m_xDatasetLastVisible = {2};
    s.m_xDatasetNames = {"X1"};
    s.m_xDatasetMaxPoints = {-1};
    s.m_xDatasetCount = 1;

    formula::EQDATA eq;
    eq.name = "F1";
    eq.xDatasetLink = 0;
    eq.storedValues = 1;
    eq.localCount = 1;
    eq.locals[0] = {"k", 2.5, ""};
    s.m_formulaTexts = {"F1 = k*X"};
    s.m_formulaEqData = {eq};
    s.m_formulaCode.resize(1);
    s.m_formulaX = {{}};
    s.m_formulaY = {{0, 2.5, 5}};
    s.m_formulaFormats = {s.m_defaultFormulaFormat};
    s.m_formulaAnalysis = {context.analysisTemplate};
    s.m_formulaXLink = {~0};
    s.m_formulaFlags = {0};
    s.m_formulaStroke = {-1};
    PRGVIEWDATA view;
    view.fontSize = 11;
    view.graph = 1;
    s.m_formulaViewData = {view};
    s.m_formulaCount = 1;

    s.m_freeCurveNames = {"measured"};
    s.m_freeCurveValues = {{3, 1, 4}};
    s.m_freeCurveXLink = {0};
    CURVEFORMAT hidden = s.m_defaultFormulaFormat;
    hidden.line = -1;
    s.m_freeCurveFormats = {hidden};
    s.m_freeCurveAnalysis = {context.analysisTemplate};
    s.m_freeCurveSmoothing = {context.smoothingTemplate};
    s.m_freeCurveStroke = {-1};
    s.m_freeCurveFlags = {0};
    s.m_freeCurveCount = 1;
    s.m_curveOrder = {1, 0};
    s.m_shownCurves = {0};
    s.m_shownCurveCount = 1;

    LABELRECORD label;
    label.textLength = 5;
    label.x = 40;
    s.m_labelRecords = {label};
    s.m_labelTexts = {"t / s"};
    s.m_straightLineRecords = {StraightLineRecord{2.25, 0, 1, 1, 0, 4}};
    GraphFreeLineRecord line;
    line.record.segments = 1;
    line.record.outlinePoints = 5;
    line.vertices = {0, 0, 10, 10};
    line.outline.assign(10, 1);
    s.m_freeLineRecords = {line};
    s.m_hasLegend = 1;
    s.m_legendRecord.x = 500;
    s.m_annotationOrder = {{3, 0}, {0, 0}, {2, 0}, {1, 0}};
    s.m_tableState.orderCounter = 2;
    s.CountStrokes();
}

void expectSameGraph(const GraphViewState& a, const GraphViewState& b)
{
    EXPECT_EQ(a.m_isTimeGraph, b.m_isTimeGraph);
    EXPECT_EQ(a.m_windowNumber, b.m_windowNumber);
    EXPECT_EQ(a.m_title, b.m_title);
    EXPECT_EQ(a.m_tSync, b.m_tSync);
    EXPECT_EQ(a.m_autoTimeWindow, b.m_autoTimeWindow);
    EXPECT_EQ(a.m_analysisType, b.m_analysisType);
    EXPECT_EQ(a.m_smoothingMethod, b.m_smoothingMethod);
    EXPECT_EQ(a.m_showTimeEdit, b.m_showTimeEdit);
    EXPECT_EQ(a.m_legendFontName, b.m_legendFontName);
    EXPECT_EQ(a.m_legendFontSize, b.m_legendFontSize);
    EXPECT_EQ(a.m_legendBold, b.m_legendBold);
    EXPECT_EQ(a.m_legendBorder, b.m_legendBorder);
    EXPECT_EQ(a.m_normalClientRect, b.m_normalClientRect);
    EXPECT_EQ(a.m_xAxis, b.m_xAxis);
    EXPECT_EQ(a.m_yAxis, b.m_yAxis);
    EXPECT_EQ(a.m_hideNewCurvesLimit, b.m_hideNewCurvesLimit);
    EXPECT_EQ(a.m_timeMultiplier, b.m_timeMultiplier);
    EXPECT_EQ(a.m_xMin, b.m_xMin);
    EXPECT_EQ(a.m_xMax, b.m_xMax);
    EXPECT_EQ(a.m_yMin, b.m_yMin);
    EXPECT_EQ(a.m_yMax, b.m_yMax);
    EXPECT_EQ(a.m_logAbsY, b.m_logAbsY);
    EXPECT_EQ(a.m_logYLimits, b.m_logYLimits);
    EXPECT_EQ(a.m_currentTime, b.m_currentTime);
    EXPECT_EQ(a.m_currentTimeIndex, b.m_currentTimeIndex);
    EXPECT_EQ(a.m_sliderMax, b.m_sliderMax);
    EXPECT_EQ(a.m_layerXWindow, b.m_layerXWindow);
    EXPECT_EQ(a.m_modelFuncCount, b.m_modelFuncCount);
    EXPECT_EQ(a.m_modelFuncs, b.m_modelFuncs);
    EXPECT_EQ(a.m_modelFuncSlot, b.m_modelFuncSlot);
    EXPECT_EQ(a.m_modelFormats, b.m_modelFormats);
    EXPECT_EQ(a.m_modelAnalysis, b.m_modelAnalysis);
    EXPECT_EQ(a.m_modelSmoothing, b.m_modelSmoothing);
    EXPECT_EQ(a.m_modelMaxPoints, b.m_modelMaxPoints);
    EXPECT_EQ(a.m_layerMaxPoints, b.m_layerMaxPoints);
    EXPECT_EQ(a.m_xtCurves, b.m_xtCurves);
    EXPECT_EQ(a.m_xtFormats, b.m_xtFormats);
    EXPECT_EQ(a.m_xDatasetValues, b.m_xDatasetValues);
    EXPECT_EQ(a.m_xDatasetMembers, b.m_xDatasetMembers);
    EXPECT_EQ(a.m_xDatasetLastVisible, b.m_xDatasetLastVisible);
    EXPECT_EQ(a.m_xDatasetNames, b.m_xDatasetNames);
    ASSERT_EQ(a.m_formulaCount, b.m_formulaCount);
    EXPECT_EQ(a.m_formulaTexts, b.m_formulaTexts);
    for (size_t j = 0; j < a.m_formulaEqData.size(); ++j)
        EXPECT_EQ(RecordFromEqData(a.m_formulaEqData[j]), RecordFromEqData(b.m_formulaEqData[j]));
    EXPECT_EQ(a.m_formulaY, b.m_formulaY);
    EXPECT_EQ(a.m_formulaXLink, b.m_formulaXLink);
    EXPECT_EQ(a.m_formulaViewData, b.m_formulaViewData);
    EXPECT_EQ(a.m_freeCurveNames, b.m_freeCurveNames);
    EXPECT_EQ(a.m_freeCurveValues, b.m_freeCurveValues);
    EXPECT_EQ(a.m_freeCurveFormats, b.m_freeCurveFormats);
    EXPECT_EQ(a.m_freeCurveSmoothing, b.m_freeCurveSmoothing);
    EXPECT_EQ(a.m_curveOrder, b.m_curveOrder);
    EXPECT_EQ(a.m_shownCurves, b.m_shownCurves);
    EXPECT_EQ(a.m_labelRecords, b.m_labelRecords);
    EXPECT_EQ(a.m_labelTexts, b.m_labelTexts);
    EXPECT_EQ(a.m_straightLineRecords, b.m_straightLineRecords);
    EXPECT_EQ(a.m_freeLineRecords, b.m_freeLineRecords);
    EXPECT_EQ(a.m_hasLegend, b.m_hasLegend);
    EXPECT_EQ(a.m_legendRecord, b.m_legendRecord);
    EXPECT_EQ(a.m_annotationOrder, b.m_annotationOrder);
    EXPECT_EQ(a.m_tableState, b.m_tableState);
    EXPECT_EQ(a.m_curveCount, b.m_curveCount);
}

TEST(GraphRecordTransfer, AGraphComesBackFromItsRecordFieldByField)
{
    GraphViewState graph;
    fillGraph(graph);
    GRAPHRECORD record;
    FillGraphRecord(graph, 3, record);
    GraphViewState copy;
    GraphRecordRepairs repairs;
    ASSERT_TRUE(RestoreGraphState(std::move(record), modelWithFunctions(3, 2), copy, repairs));
    EXPECT_FALSE(repairs.Any());
    expectSameGraph(graph, copy);
    EXPECT_EQ(copy.m_curveCount, 2 + 1 + 1 + 1 + 1 + 1);
}

TEST(GraphRecordTransfer, AGraphComesBackThroughItsProjectFileEntry)
{
    GraphViewState graph;
    fillGraph(graph);
    GRAPHRECORD record;
    FillGraphRecord(graph, 3, record);
    platform::RecordWriter writer;
    ASSERT_TRUE(WriteGraphEntry(writer, record, 3, 2));
    platform::RecordReader reader(writer.bytes());
    GRAPHRECORD read;
    ASSERT_TRUE(ReadGraphEntry(reader, 3, 2, read));
    GraphViewState copy;
    GraphRecordRepairs repairs;
    ASSERT_TRUE(RestoreGraphState(std::move(read), modelWithFunctions(3, 2), copy, repairs));
    EXPECT_FALSE(repairs.Any());
    expectSameGraph(graph, copy);
}

TEST(GraphRecordTransfer, ReferencesToWhatTheGraphOrTheModelLacksAreDropped)
{
    GraphViewState graph;
    fillGraph(graph);
    GRAPHRECORD record;
    FillGraphRecord(graph, 3, record);
    record.modelFuncs = {2, 5, 2, -1, 0}; // beyond the 3 functions, and function 2 twice
    record.xtCurves.push_back(record.xtCurves[0]);
    record.xtCurves[1].curve.function = 2;        // the model has 2 f(x,t) functions
    record.formulas[0].xLink = ~3;                // there is one X dataset
    record.xDatasets[0].members = {-1, 0, 1, -2}; // one formula, one free curve
    record.curveOrder = {1, 1};
    record.annotations.push_back({5, 0});
    record.annotations.push_back({0, 3});
    record.xAxis.axisColor = 40;
    std::swap(record.limits.xMin, record.limits.xMax);

    GraphViewState copy;
    GraphRecordRepairs repairs;
    ASSERT_TRUE(RestoreGraphState(std::move(record), modelWithFunctions(3, 2), copy, repairs));
    EXPECT_EQ(repairs.droppedModelFunctions, 3);
    EXPECT_EQ(copy.m_modelFuncCount, 2);
    EXPECT_EQ(copy.m_modelFuncSlot, (std::vector<int32_t>{1, -1, 0}));
    EXPECT_EQ(repairs.droppedXtCurves, 1);
    EXPECT_EQ(copy.m_xtCount, 1);
    EXPECT_EQ(repairs.relinkedFormulas, 1);
    EXPECT_EQ(copy.m_formulaXLink[0], 0);
    EXPECT_EQ(repairs.droppedMembers, 2);
    EXPECT_EQ(copy.m_xDatasetMembers[0], (std::vector<int32_t>{-1, 0}));
    EXPECT_TRUE(repairs.curveOrderRebuilt);
    EXPECT_EQ(copy.m_curveOrder, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(repairs.droppedAnnotations, 2);
    EXPECT_EQ(copy.m_annotationOrder.size(), 4u);
    EXPECT_TRUE(repairs.axesRepaired);
    EXPECT_EQ(copy.m_xAxis.axisColor, 12);
    EXPECT_TRUE(repairs.limitsRepaired);
    EXPECT_LT(copy.m_xMin, copy.m_xMax);
}

TEST(GraphRecordTransfer, ASmallerModelKeepsOnlyItsFunctionsAndFillsTheOtherSlots)
{
    GraphViewState graph;
    fillGraph(graph);
    GRAPHRECORD record;
    FillGraphRecord(graph, 3, record);
    GraphRestoreContext twoFunctions = modelWithFunctions(2, 2);
    GraphViewState copy;
    GraphRecordRepairs repairs;
    ASSERT_TRUE(RestoreGraphState(std::move(record), twoFunctions, copy, repairs));
    EXPECT_EQ(repairs.droppedModelFunctions, 1);
    EXPECT_EQ(copy.m_modelFuncSlot.size(), 2u);
    EXPECT_EQ(copy.m_modelFormats[1].color, 7);
    CURVEFORMAT slot2 = copy.m_defaultModelFormat;
    slot2.number = 2;
    EXPECT_EQ(copy.m_modelFormats[2], slot2);
    EXPECT_EQ(copy.m_modelAnalysis[2], twoFunctions.analysisTemplate);
}

TEST(GraphRecordTransfer, AFreeCurveThatDoesNotFitItsXDatasetRefusesTheRecord)
{
    GraphViewState graph;
    fillGraph(graph);
    GRAPHRECORD record;
    FillGraphRecord(graph, 3, record);
    record.freeCurves[0].values.pop_back();
    GraphViewState copy;
    GraphRecordRepairs repairs;
    EXPECT_FALSE(RestoreGraphState(std::move(record), modelWithFunctions(3, 2), copy, repairs));
}

} // namespace
