/*
 * Checks that removing a curve or an X dataset from a graph leaves its parallel lists, the links
 * between curves and X datasets, the drawing order and the fitting records in step with each
 * other. The helpers fill the lists by hand, X datasets first, because a curve looks up its
 * dataset by index. The tests then address a curve by its stroke number, which counts model
 * functions, XTDATA curves, formulas and free curves in that order. Negative codes appear as ~k
 * and as -1 - k, which are the same number.
 */
#include "graph/CurveSetEdit.h"

#include "core/FitRecords.h"
#include "core/FormulaData.h"
#include "graph/GraphViewState.h"

#include <gtest/gtest.h>

namespace {

// One entry goes into each parallel X dataset list, so that index k means the same dataset in all
// of them. The count has to match their common length.
void addXDataset(GraphViewState& s, std::vector<double> values, std::string name)
{
    s.m_xDatasetValues.push_back(std::move(values));
    s.m_xDatasetMembers.emplace_back();
    s.m_xDatasetFirstVisible.push_back(-1);
    s.m_xDatasetLastVisible.push_back(-1);
    s.m_xDatasetNames.push_back(std::move(name));
    s.m_xDatasetMaxPoints.push_back(-1);
    ++s.m_xDatasetCount;
}

void addFreeCurve(GraphViewState& s, int32_t x, std::string name)
{
    const int32_t e = s.m_freeCurveCount;
    s.m_freeCurveNames.push_back(std::move(name));
    // The dataset x must exist already, since its length sets the number of Y values. Curve e is
    // filled with the value e, so a test can tell from the values which curve ended up at an
    // index.
    s.m_freeCurveValues.emplace_back(s.m_xDatasetValues[static_cast<size_t>(x)].size(), double(e));
    s.m_freeCurveXLink.push_back(x);
    s.m_freeCurveFormats.emplace_back();
    s.m_freeCurveAnalysis.emplace_back();
    s.m_freeCurveSmoothing.emplace_back();
    s.m_freeCurveStroke.push_back(-1);
    s.m_freeCurveFlags.push_back(0);
    // Member lists hold a formula as its plain index and a free curve as ~e. Free curve 0 is
    // therefore -1 and cannot be mistaken for formula 0.
    s.m_xDatasetMembers[static_cast<size_t>(x)].push_back(~e);
    ++s.m_freeCurveCount;
}

// `link` ~k for X dataset k, >= 0 for the model grid.
void addFormula(GraphViewState& s, int32_t link, std::string text)
{
    const int32_t a = s.m_formulaCount;
    s.m_formulaTexts.push_back(std::move(text));
    s.m_formulaEqData.emplace_back();
    s.m_formulaEqData.back().ownPointCount = -1;
    s.m_formulaCode.emplace_back();
    s.m_formulaX.emplace_back();
    s.m_formulaY.emplace_back();
    s.m_formulaFormats.emplace_back();
    s.m_formulaAnalysis.emplace_back();
    s.m_formulaXLink.push_back(link);
    s.m_formulaFlags.push_back(0);
    s.m_formulaViewData.emplace_back();
    s.m_formulaStroke.push_back(-1);
    // The complement undoes itself: link ~1 is -2, and ~(-2) is 1 again. A formula on the model
    // grid is a member of no X dataset.
    if (link < 0)
        s.m_xDatasetMembers[static_cast<size_t>(~link)].push_back(a);
    ++s.m_formulaCount;
}

// Two formulas (the second on X dataset 1) and five free curves: 0, 1 and 3
// on X dataset 0, 2 alone on X dataset 1 with the formula, 4 alone on X
// dataset 2; drawn and shown in curve order.
GraphViewState sampleGraph()
{
    GraphViewState s;
    s.m_windowNumber = 1;
    addXDataset(s, {0, 1, 2}, "X1");
    addXDataset(s, {0, 10}, "X2");
    addXDataset(s, {5}, "X3");
    addFormula(s, 0, "y = 1");
    addFormula(s, ~1, "y = 2");
    // After this loop the member lists are {~0, ~1, ~3}, {1, ~2} and {~4}, which the expected
    // values of the tests build on.
    for (int32_t x : {0, 0, 1, 0, 2})
        addFreeCurve(s, x, "c" + std::to_string(s.m_freeCurveCount));
    // The drawing order numbers formulas first and free curves after them: here 0 and 1 are the
    // formulas, 2 to 6 the free curves 0 to 4.
    for (int32_t v = 0; v < s.m_formulaCount + s.m_freeCurveCount; ++v)
        s.m_curveOrder.push_back(v);
    s.m_shownCurves = s.m_curveOrder;
    s.m_shownCurveCount = static_cast<int32_t>(s.m_shownCurves.size());
    s.SizeFormulaWork();
    s.CountStrokes();
    return s;
}

// The result holds only for the present counts, so it has to be asked for again after a deletion.
// In the sample graph free curve 1 is stroke 0 + 0 + 2 + 1 = 3.
int32_t freeCurveStroke(const GraphViewState& s, int32_t v)
{
    return s.m_modelFuncCount + s.m_xtCount + s.m_formulaCount + v;
}

} // namespace

TEST(DeleteCurve, FreeCurveRenumbersLaterCurvesInEveryList)
{
    GraphViewState s = sampleGraph();
    const int32_t strokes = s.m_curveCount;
    const CurveRemoval r = DeleteCurve(s, freeCurveStroke(s, 1), {});
    EXPECT_TRUE(r.removed && r.formulaOrFreeCurve);
    EXPECT_EQ(r.removedXDataset, -1);
    EXPECT_EQ(s.m_freeCurveCount, 4);
    EXPECT_EQ(s.m_curveCount, strokes - 1);
    EXPECT_EQ(s.m_freeCurveNames, (std::vector<std::string>{"c0", "c2", "c3", "c4"}));
    // Former curve 2, filled with 2.0, now sits at index 1: the values moved together with the
    // names.
    EXPECT_EQ(s.m_freeCurveValues[1].front(), 2.0);
    EXPECT_EQ(s.m_freeCurveXLink, (std::vector<int32_t>{0, 1, 0, 2}));
    // ~1 is gone, and former curve 3 is now curve 2, so its entry changed from ~3 to ~2.
    EXPECT_EQ(s.m_xDatasetMembers[0], (std::vector<int32_t>{~0, ~2}));
    EXPECT_EQ(s.m_xDatasetMembers[1], (std::vector<int32_t>{1, ~1}));
    // Entry 3, which was free curve 1 behind two formulas, is dropped, and 4, 5, 6 become 3, 4, 5.
    EXPECT_EQ(s.m_curveOrder, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(s.m_shownCurveCount, 6);
    EXPECT_EQ(s.m_selectedStroke, GraphViewState::kNothingSelected);
    // Three Y values of eight bytes; the X dataset is still used by other curves and frees
    // nothing.
    EXPECT_EQ(r.freedBytes, 3 * 8);
}

TEST(DeleteCurve, LastMemberTakesItsXDatasetAndLaterLinksMoveDown)
{
    GraphViewState s = sampleGraph();
    // Free curve 2 shares X dataset 1 with formula 1: the dataset stays.
    EXPECT_EQ(DeleteCurve(s, freeCurveStroke(s, 2), {}).removedXDataset, -1);
    // Formula 1 was the last member of X dataset 1.
    const CurveRemoval r = DeleteCurve(s, s.m_modelFuncCount + s.m_xtCount + 1, {});
    EXPECT_EQ(r.removedXDataset, 1);
    EXPECT_EQ(s.m_xDatasetCount, 2);
    EXPECT_EQ(s.m_xDatasetNames, (std::vector<std::string>{"X1", "X3"}));
    // After the first deletion the links were {0, 0, 0, 2}; the former dataset 2 is now dataset 1.
    EXPECT_EQ(s.m_freeCurveXLink, (std::vector<int32_t>{0, 0, 0, 1}));
    EXPECT_EQ(s.m_formulaXLink, std::vector<int32_t>{0});
    EXPECT_EQ(s.m_formulaTexts, std::vector<std::string>{"y = 1"});
    EXPECT_EQ(s.m_curveOrder, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    // These are the two X values of the removed dataset, as the formula had no stored values.
    EXPECT_EQ(r.freedBytes, 2 * 8);
}

TEST(DeleteCurve, AdditionalTimesOfARemovedXDatasetGoInATimeGraph)
{
    GraphViewState s = sampleGraph();
    s.m_isTimeGraph = 1;
    AdditionalTimes times;
    // The pairs are graph and dataset. Only {1, 2} names both this window and the dataset about to
    // go.
    times.datasets = {{1, 2}, {1, 1}, {0, 2}, {1, 0}};
    DeleteCurve(s, freeCurveStroke(s, 4), {nullptr, &times}); // the last member of X dataset 2
    ASSERT_EQ(times.datasets.size(), 3u);
    EXPECT_EQ(times.datasets[0].dataset, 1); // graph 1, dataset 1 stays
    EXPECT_EQ(times.datasets[1].graph, 0);   // another graph's dataset 2
    EXPECT_EQ(times.datasets[1].dataset, 2);
}

TEST(RemoveXDataset, FirstOfThreeMovesTheLinksOfTheOthersDown)
{
    GraphViewState s = sampleGraph();
    // Formula 0 moves from the model grid to dataset 2, so that both formula links have to shift:
    // ~2 to ~1 and ~1 to ~0.
    s.m_formulaXLink[0] = ~2;
    EXPECT_EQ(RemoveXDataset(s, 0), 3 * 8);
    EXPECT_EQ(s.m_xDatasetCount, 2);
    EXPECT_EQ(s.m_formulaXLink, (std::vector<int32_t>{~1, ~0}));
    EXPECT_EQ(s.m_freeCurveXLink[2], 0);
    EXPECT_EQ(s.m_freeCurveXLink[4], 1);
    EXPECT_EQ(RemoveXDataset(s, 2), 0); // no such dataset
}

TEST(DeleteCurve, ModelFunctionsAndXtCurvesKeepTheirTables)
{
    GraphViewState s = sampleGraph();
    s.m_modelFuncs = {4, 7, 9};
    s.m_modelFuncCount = 3;
    s.m_modelFuncSlot.assign(10, -1);
    // The slot table is the inverse of m_modelFuncs: it gives the place of a function number in
    // that list, or -1 if the function is not shown. Both have to change together when a function
    // goes.
    s.m_modelFuncSlot[4] = 0, s.m_modelFuncSlot[7] = 1, s.m_modelFuncSlot[9] = 2;
    s.m_modelFormats[7].color = 5;
    s.m_xtCount = 2;
    s.m_xtCurves.resize(2);
    s.m_xtCurves[1].function = 3;
    s.m_xtFormats.resize(2);
    s.m_xtAnalysis.resize(2);
    s.m_xtValues.resize(2);
    s.m_xtBracket.resize(2);
    s.m_xtStroke.resize(2);

    FitState fit;
    // A fit function names its curve by the formula index, or by -1 - f for model function f.
    // Stroke 1 below is function 7, so this record must go with it.
    fit.functions.push_back({1, -1 - 7, {}, {}, {}, 0, 0});
    fit.functions.push_back({0, -1 - 7, {}, {}, {}, 0, 0}); // another graph's
    DeleteCurve(s, 1, {&fit});
    EXPECT_EQ(s.m_modelFuncs, (std::vector<int32_t>{4, 9}));
    EXPECT_EQ(s.m_modelFuncSlot[7], -1);
    EXPECT_EQ(s.m_modelFuncSlot[9], 1);
    EXPECT_EQ(s.m_modelFormats[7].color, 5); // kept for showing it again
    ASSERT_EQ(fit.functions.size(), 1u);
    EXPECT_EQ(fit.functions[0].graph, 0);

    // Two model functions are left, so stroke 2 is now the first XTDATA curve.
    DeleteCurve(s, 2, {}); // XTDATA curve 0
    EXPECT_EQ(s.m_xtCount, 1);
    EXPECT_EQ(s.m_xtCurves[0].function, 3);
}

TEST(DeleteCurve, FittingFollowsTheFormulasAndFreeCurves)
{
    GraphViewState s = sampleGraph();
    FitState fit;
    DATASETFITDATA ofCurve3;
    // The fitted dataset is coded as -1 - e for free curve e, while the weighting dataset is a
    // plain free curve index. Renumbering has to treat the two differently.
    ofCurve3.dataset = -1 - 3;
    ofCurve3.weightingDataset = 4; // weighted by free curve 4
    DATASETFITDATA ofCurve1;
    ofCurve1.dataset = -1 - 1;
    ofCurve1.weightingDataset = 1;
    ofCurve1.errorRule = 3;
    ofCurve1.inUse = 1;
    fit.functions.push_back({1, 0, {ofCurve3, ofCurve1}, {}, {}, 0, 0});
    fit.functions.push_back({1, 1, {}, {}, {}, 0, 0});

    const CurveRemoval r = DeleteCurve(s, freeCurveStroke(s, 1), {&fit});
    EXPECT_TRUE(r.fittingResetNeeded);
    ASSERT_EQ(fit.functions[0].datasets.size(), 1u); // curve 1's dataset went
    // Both references shift by one past the deleted curve: -1 - 3 becomes -1 - 2, and weighting
    // curve 4 becomes 3.
    EXPECT_EQ(fit.functions[0].datasets[0].dataset, -1 - 2);
    EXPECT_EQ(fit.functions[0].datasets[0].weightingDataset, 3);

    DeleteCurve(s, s.m_modelFuncCount + s.m_xtCount + 0, {&fit}); // formula 0
    // The record of formula 0 went with it, and the one of former formula 1 now refers to curve 0.
    ASSERT_EQ(fit.functions.size(), 1u);
    EXPECT_EQ(fit.functions[0].curve, 0);
}

TEST(ClearModelCurves, ModelAndXtCurvesGoFormulasAndFreeCurvesStay)
{
    GraphViewState s = sampleGraph();
    s.m_modelFuncs = {4, 7};
    s.m_modelFuncCount = 2;
    s.m_modelFuncSlot.assign(10, -1);
    s.m_modelFuncSlot[4] = 0, s.m_modelFuncSlot[7] = 1;
    s.m_xtCount = 1;
    s.m_xtCurves.resize(1);
    s.m_xtFormats.resize(1);
    s.m_xtAnalysis.resize(1);
    s.m_xtValues.resize(1);
    s.m_xtBracket.resize(1);
    s.m_xtStroke.resize(1);
    // The model curves were added by hand after sampleGraph had counted the strokes, so the total
    // is counted again.
    s.CountStrokes();
    const int32_t others = s.m_formulaCount + s.m_freeCurveCount;
    // Stroke 1 is model function 7, so the selection points at a curve that is about to go.
    s.m_selectedStroke = 1;
    s.m_hasLegend = 1;
    FitState fit;
    fit.functions.push_back({1, -1 - 4, {}, {}, {}, 0, 0});

    EXPECT_TRUE(ClearModelCurves(s, &fit));
    EXPECT_EQ(s.m_modelFuncCount, 0);
    EXPECT_EQ(s.m_xtCount, 0);
    EXPECT_TRUE(s.m_xtCurves.empty());
    // The table keeps its length of ten, so a function number can still be looked up in it.
    EXPECT_EQ(s.m_modelFuncSlot, std::vector<int32_t>(10, -1));
    EXPECT_EQ(s.m_curveCount, others);
    EXPECT_EQ(s.m_formulaCount, 2);
    EXPECT_EQ(s.m_freeCurveCount, 5);
    EXPECT_EQ(s.m_selectedStroke, GraphViewState::kNothingSelected);
    EXPECT_EQ(s.m_legendOutdated, 1);
    EXPECT_TRUE(fit.functions.empty());
    EXPECT_FALSE(ClearModelCurves(s, &fit)) << "nothing left to clear";
}
