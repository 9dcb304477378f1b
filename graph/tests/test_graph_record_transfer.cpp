/*
 * Checks that a graph's view state survives the way into a GRAPHRECORD and back, both directly and
 * through a project file entry. fillGraph builds a full graph, FillGraphRecord turns it into a
 * record, and RestoreGraphState builds a fresh state from that record and a context that describes
 * the model. An intact record for the same model must give an equal graph and report no repairs.
 * The other tests damage the record or shrink the model, and expect either repairs that are
 * counted one by one or a refusal of the whole record.
 */
#include "graph/GraphRecordTransfer.h"

#include "core/SettingsRecords.h"
#include "core/project/ProjectStreams.h"
#include "graph/testing/TestCurves.h"

#include <gtest/gtest.h>

namespace {

// The context is what a record gets checked against: function indexes count from 0 and must lie
// below these counts. fillGraph takes its axes from here as well, so the saved graph and the
// restored one refer to the same built-in settings.
GraphRestoreContext modelWithFunctions(int32_t timeFunctions, int32_t coordFunctions)
{
    GraphRestoreContext context;
    context.timeFunctionCount = timeFunctions;
    context.coordFunctionCount = coordFunctions;
    context.builtInXAxis = BuiltInAxisSettings(AxisGraphKind::TimeFunctions);
    context.builtInYAxis = BuiltInAxisSettings(AxisGraphKind::CoordinateFunctions);
    return context;
}

// A graph of time functions of a model with 3 f(t) and 2 f(x,t) functions
// that holds one or two of every kind of curve and annotation.
void fillGraph(GraphViewState& s)
{
    const GraphRestoreContext context = modelWithFunctions(3, 2);
    // A field that the transfer loses shows up in expectSameGraph only if the value set here
    // differs from the one a new GraphViewState holds. A field added to the record therefore needs
    // a telling value here and a comparison there.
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
    CurveSet& curves = s.m_curves;
    curves.SetModelFamily(3);
    // Function 2 comes before function 0, and function 1 is left out, so that a function's number
    // can't be mistaken for its position: 2 stands at position 0, 0 at position 1, and 1 has the
    // position -1.
    curves.ShowModelFunctions({2, 0});
    s.InitModelSlots(0);
    // Function 1 is not shown, yet its slot gets settings of its own: they must come back whether
    // or not the function is drawn.
    s.m_curves.modelFunction(1).format.color = 7;
    s.m_curves.modelFunction(1).format.symbols = 1;
    s.m_curves.modelFunction(2).analysis.xMax = 9;
    s.m_modelMaxPoints = 200;

    XTDATA xt;
    SetFixedText(xt.name, "n (x = 0.5)");
    // Counted from 0, this is the second and last of the model's two f(x,t) functions.
    xt.function = 1;
    xt.layer = 1;
    xt.fixedValue = 0.5;
    curves.InsertModelCurve(0, {xt, s.m_defaultModelFormat, AnalysisOptionsTemplate(), {}, {}, -1});

    // The dataset starts without members. The free curve and the formula appended below are
    // entered in its list, which the check at the end of this block confirms.
    curves.AddXDataset({{0, 1, 2}, {}, 0, 2, "X1", -1});

    // The free curve first: the drawing order becomes formula 0 behind it.
    CURVEFORMAT hidden = s.m_defaultFormulaFormat;
    hidden.line = -1;
    curves.AppendFreeCurve(
        {"measured", {3, 1, 4}, 0, hidden, AnalysisOptionsTemplate(), SmoothingOptionsTemplate(), -1, 0}, false);

    formula::EQDATA eq;
    eq.name = "F1";
    eq.xDatasetLink = 0;
    eq.storedValues = 1;
    eq.localCount = 1;
    eq.locals[0] = {"k", 2.5, ""};
    FormulaCurve formula;
    formula.text = "F1 = k*X";
    formula.eqData = eq;
    // One value for each X value of dataset 0: 2.5 times 0, 1 and 2.
    formula.y = {0, 2.5, 5};
    formula.format = s.m_defaultFormulaFormat;
    // A link to an X dataset is the complement of its index, so ~0 (which is -1) means dataset 0,
    // whereas a plain 0 links to none.
    formula.xLink = ~0;
    formula.viewData.fontSize = 11;
    formula.viewData.graph = 1;
    curves.AppendFormula(std::move(formula), true);
    // Curve codes count the formulas first and the free curves after them. The free curve had code
    // 0 until the formula took it, hence {1, 0}. The member list uses another scheme: a formula
    // stands as its index and a free curve as the complement of its index, so -1 is free curve 0
    // and 0 is formula 0.
    EXPECT_EQ(curves.curveOrder(), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(curves.xDataset(0).members, (std::vector<int32_t>{-1, 0}));

    LABELRECORD label;
    // The length has to agree with the text stored beside the record: "t / s" has 5 characters.
    label.textLength = 5;
    label.x = 40;
    s.m_labelRecords = {label};
    s.m_labelTexts = {"t / s"};
    s.m_straightLineRecords = {StraightLineRecord{2.25, 0, 1, 1, 0, 4}};
    GraphFreeLineRecord line;
    line.record.segments = 1;
    // Both lists are flat, with two numbers a point: one segment has two ends and so 4 numbers,
    // and the 5 outline points need 10.
    line.record.outlinePoints = 5;
    line.vertices = {0, 0, 10, 10};
    line.outline.assign(10, 1);
    s.m_freeLineRecords = {line};
    s.m_hasLegend = 1;
    s.m_legendRecord.x = 500;
    // Each pair is a kind and an index within that kind. The graph holds one annotation of each of
    // the four kinds, so the indexes are all 0.
    s.m_annotationOrder = {{3, 0}, {0, 0}, {2, 0}, {1, 0}};
    s.m_tableState.orderCounter = 2;
    // Comes last so that the count covers what was added above; m_curveCount is compared after the
    // restore.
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
    const CurveSet& ac = a.m_curves;
    const CurveSet& bc = b.m_curves;
    EXPECT_EQ(ac.shownModelFunctions(), bc.shownModelFunctions());
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(ac.modelFamilyCount(), bc.modelFamilyCount());
    // Runs over all slots and not just the model's functions, because the unused ones must match
    // too.
    for (int32_t f = 0; f < CurveSet::kMaxCurves; ++f) {
        EXPECT_EQ(ac.ModelFunctionPosition(f), bc.ModelFunctionPosition(f));
        EXPECT_EQ(ac.modelFunction(f).format, bc.modelFunction(f).format);
        EXPECT_EQ(ac.modelFunction(f).analysis, bc.modelFunction(f).analysis);
        EXPECT_EQ(ac.modelFunction(f).smoothing, bc.modelFunction(f).smoothing);
    }
    EXPECT_EQ(a.m_modelMaxPoints, b.m_modelMaxPoints);
    EXPECT_EQ(a.m_layerMaxPoints, b.m_layerMaxPoints);
    using testcurves::Fields;
    EXPECT_EQ(Fields(ac.modelCurves(), &ModelCurve::curve), Fields(bc.modelCurves(), &ModelCurve::curve));
    EXPECT_EQ(Fields(ac.modelCurves(), &ModelCurve::format), Fields(bc.modelCurves(), &ModelCurve::format));
    EXPECT_EQ(Fields(ac.xDatasets(), &XDataset::values), Fields(bc.xDatasets(), &XDataset::values));
    EXPECT_EQ(Fields(ac.xDatasets(), &XDataset::members), Fields(bc.xDatasets(), &XDataset::members));
    EXPECT_EQ(Fields(ac.xDatasets(), &XDataset::lastVisible), Fields(bc.xDatasets(), &XDataset::lastVisible));
    EXPECT_EQ(Fields(ac.xDatasets(), &XDataset::name), Fields(bc.xDatasets(), &XDataset::name));
    // The loop below indexes both lists by the first one's count, so a difference has to stop
    // here.
    ASSERT_EQ(ac.formulaCount(), bc.formulaCount());
    EXPECT_EQ(Fields(ac.formulas(), &FormulaCurve::text), Fields(bc.formulas(), &FormulaCurve::text));
    for (int32_t j = 0; j < ac.formulaCount(); ++j)
        EXPECT_EQ(RecordFromEqData(ac.formula(j).eqData), RecordFromEqData(bc.formula(j).eqData));
    EXPECT_EQ(Fields(ac.formulas(), &FormulaCurve::y), Fields(bc.formulas(), &FormulaCurve::y));
    EXPECT_EQ(Fields(ac.formulas(), &FormulaCurve::xLink), Fields(bc.formulas(), &FormulaCurve::xLink));
    EXPECT_EQ(Fields(ac.formulas(), &FormulaCurve::viewData), Fields(bc.formulas(), &FormulaCurve::viewData));
    EXPECT_EQ(Fields(ac.freeCurves(), &FreeCurve::name), Fields(bc.freeCurves(), &FreeCurve::name));
    EXPECT_EQ(Fields(ac.freeCurves(), &FreeCurve::values), Fields(bc.freeCurves(), &FreeCurve::values));
    EXPECT_EQ(Fields(ac.freeCurves(), &FreeCurve::format), Fields(bc.freeCurves(), &FreeCurve::format));
    EXPECT_EQ(Fields(ac.freeCurves(), &FreeCurve::smoothing), Fields(bc.freeCurves(), &FreeCurve::smoothing));
    EXPECT_EQ(a.m_curves.curveOrder(), b.m_curves.curveOrder());
    EXPECT_EQ(a.m_curves.shownCurves(), b.m_curves.shownCurves());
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
    // The record is moved from and must not be read afterwards.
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
    VectorSink sink;
    ProjectOutput output(sink);
    ASSERT_TRUE(WriteGraphEntry(output, record, 3, 2));
    // Without the flush, bytes still held by the output could be missing from the sink when it is
    // read below.
    ASSERT_TRUE(output.Flush());
    MemorySource source(sink.bytes().data(), sink.bytes().size());
    ProjectInput input(source);
    GRAPHRECORD read;
    // The reader is given the same function counts as the writer.
    ASSERT_TRUE(ReadGraphEntry(input, 3, 2, read));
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
    // Code 1 stands here twice and code 0 is missing, so the list is no valid order. The restore
    // then falls back to the plain order {0, 1} and does not recover the graph's {1, 0}.
    record.curveOrder = {1, 1};
    // No annotation has kind 5, and the next entry names index 3 of a kind that has a single
    // member.
    record.annotations.push_back({5, 0});
    record.annotations.push_back({0, 3});
    record.xAxis.axisColor = 40;
    // Leaves xMin at 4.5 and xMax at -1, a reversed range.
    std::swap(record.limits.xMin, record.limits.xMax);

    GraphViewState copy;
    GraphRecordRepairs repairs;
    ASSERT_TRUE(RestoreGraphState(std::move(record), modelWithFunctions(3, 2), copy, repairs));
    // The 5, the second 2 and the -1 go, which leaves {2, 0} with the remaining functions in their
    // old order.
    EXPECT_EQ(repairs.droppedModelFunctions, 3);
    EXPECT_EQ(copy.m_curves.modelFunctionCount(), 2);
    EXPECT_EQ(copy.m_curves.ModelFunctionPosition(0), 1);
    EXPECT_EQ(copy.m_curves.ModelFunctionPosition(1), -1);
    EXPECT_EQ(copy.m_curves.ModelFunctionPosition(2), 0);
    EXPECT_EQ(repairs.droppedXtCurves, 1);
    EXPECT_EQ(copy.m_curves.modelCurveCount(), 1);
    EXPECT_EQ(repairs.relinkedFormulas, 1);
    // A formula whose dataset is missing is kept and only loses its link.
    EXPECT_EQ(copy.m_curves.formula(0).xLink, 0);
    // Members 1 and -2 name a second formula and a second free curve, which the graph lacks.
    EXPECT_EQ(repairs.droppedMembers, 2);
    EXPECT_EQ(copy.m_curves.xDataset(0).members, (std::vector<int32_t>{-1, 0}));
    EXPECT_TRUE(repairs.curveOrderRebuilt);
    EXPECT_EQ(copy.m_curves.curveOrder(), (std::vector<int32_t>{0, 1}));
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
    // Of the shown functions 2 and 0, only 0 exists in a model of two.
    EXPECT_EQ(repairs.droppedModelFunctions, 1);
    EXPECT_EQ(copy.m_curves.modelFamilyCount(), 2);
    EXPECT_EQ(copy.m_curves.modelFunction(1).format.color, 7);
    // The slot past the model's end returns to the default format, with its own index as the
    // number. The xMax of 9 that fillGraph gave function 2 must not linger in its analysis options
    // either.
    CURVEFORMAT slot2 = copy.m_defaultModelFormat;
    slot2.number = 2;
    EXPECT_EQ(copy.m_curves.modelFunction(2).format, slot2);
    EXPECT_EQ(copy.m_curves.modelFunction(2).analysis, AnalysisOptionsTemplate());
}

TEST(GraphRecordTransfer, AFreeCurveThatDoesNotFitItsXDatasetRefusesTheRecord)
{
    GraphViewState graph;
    fillGraph(graph);
    GRAPHRECORD record;
    FillGraphRecord(graph, 3, record);
    // Two values now face three X values. Unlike a stray reference, this is not repaired: the
    // restore returns false, and the caller must check for that.
    record.freeCurves[0].values.pop_back();
    GraphViewState copy;
    GraphRecordRepairs repairs;
    EXPECT_FALSE(RestoreGraphState(std::move(record), modelWithFunctions(3, 2), copy, repairs));
}

} // namespace
