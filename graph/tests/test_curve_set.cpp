#include "graph/CurveSet.h"

#include "core/FitRecords.h"
#include "core/FitStateEdits.h"
#include "core/FormulaData.h"
#include "graph/GraphRecordTransfer.h"
#include "graph/GraphViewState.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

void addXDataset(CurveSet& curves, std::vector<double> values, std::string name)
{
    XDataset set;
    set.values = std::move(values);
    set.name = std::move(name);
    curves.AddXDataset(std::move(set));
}

void addFreeCurve(CurveSet& curves, int32_t x, std::string name)
{
    FreeCurve curve;
    curve.name = std::move(name);
    curve.values.assign(curves.xDataset(x).values.size(), double(curves.freeCurveCount()));
    curve.xLink = x;
    curves.AppendFreeCurve(std::move(curve), true);
}

// `link` ~k for X dataset k, >= 0 for the model grid.
void addFormula(CurveSet& curves, int32_t link, std::string text)
{
    FormulaCurve curve;
    curve.text = std::move(text);
    curve.eqData.ownPointCount = -1;
    curve.xLink = link;
    curves.AppendFormula(std::move(curve), true);
}

// Two formulas (the second on X dataset 1) and five free curves: 0, 1 and 3
// on X dataset 0, 2 alone on X dataset 1 with the formula, 4 alone on X
// dataset 2; drawn and shown in curve order.
GraphViewState sampleGraph()
{
    GraphViewState s;
    s.m_windowNumber = 1;
    CurveSet& curves = s.m_curves;
    addXDataset(curves, {0, 1, 2}, "X1");
    addXDataset(curves, {0, 10}, "X2");
    addXDataset(curves, {5}, "X3");
    addFormula(curves, 0, "y = 1");
    addFormula(curves, ~1, "y = 2");
    for (int32_t x : {0, 0, 1, 0, 2})
        addFreeCurve(curves, x, "c" + std::to_string(curves.freeCurveCount()));
    s.CountStrokes();
    return s;
}

int32_t freeCurveStroke(const GraphViewState& s, int32_t e)
{
    return s.m_curves.StrokeOf({CurveKind::FreeCurve, e});
}

int32_t formulaStroke(const GraphViewState& s, int32_t j)
{
    return s.m_curves.StrokeOf({CurveKind::Formula, j});
}

std::vector<std::string> freeCurveNames(const CurveSet& curves)
{
    std::vector<std::string> names;
    for (const FreeCurve& c : curves.freeCurves())
        names.push_back(c.name);
    return names;
}

std::vector<int32_t> freeCurveLinks(const CurveSet& curves)
{
    std::vector<int32_t> links;
    for (const FreeCurve& c : curves.freeCurves())
        links.push_back(c.xLink);
    return links;
}

std::vector<int32_t> formulaLinks(const CurveSet& curves)
{
    std::vector<int32_t> links;
    for (const FormulaCurve& f : curves.formulas())
        links.push_back(f.xLink);
    return links;
}

} // namespace

TEST(DeleteCurve, FreeCurveRenumbersLaterCurvesInEveryList)
{
    GraphViewState s = sampleGraph();
    const int32_t strokes = s.m_curveCount;
    const CurveRemoval r = s.DeleteCurve(freeCurveStroke(s, 1), nullptr, nullptr);
    const CurveSet& curves = s.m_curves;
    EXPECT_TRUE(r.removed && r.formulaOrFreeCurve);
    EXPECT_EQ(r.removedXDataset, -1);
    EXPECT_EQ(curves.freeCurveCount(), 4);
    EXPECT_EQ(s.m_curveCount, strokes - 1);
    EXPECT_EQ(freeCurveNames(curves), (std::vector<std::string>{"c0", "c2", "c3", "c4"}));
    EXPECT_EQ(curves.freeCurve(1).values.front(), 2.0);
    EXPECT_EQ(freeCurveLinks(curves), (std::vector<int32_t>{0, 1, 0, 2}));
    EXPECT_EQ(curves.xDataset(0).members, (std::vector<int32_t>{~0, ~2}));
    EXPECT_EQ(curves.xDataset(1).members, (std::vector<int32_t>{~1, 1}));
    EXPECT_EQ(curves.curveOrder(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(curves.shownCurveCount(), 6);
    EXPECT_EQ(s.m_selectedStroke, GraphViewState::kNothingSelected);
    EXPECT_EQ(r.freedBytes, 3 * 8);
}

TEST(DeleteCurve, LastMemberTakesItsXDatasetAndLaterLinksMoveDown)
{
    GraphViewState s = sampleGraph();
    // Free curve 2 shares X dataset 1 with formula 1: the dataset stays.
    EXPECT_EQ(s.DeleteCurve(freeCurveStroke(s, 2), nullptr, nullptr).removedXDataset, -1);
    // Formula 1 was the last member of X dataset 1.
    const CurveRemoval r = s.DeleteCurve(formulaStroke(s, 1), nullptr, nullptr);
    const CurveSet& curves = s.m_curves;
    EXPECT_EQ(r.removedXDataset, 1);
    EXPECT_EQ(curves.xDatasetCount(), 2);
    EXPECT_EQ(curves.xDataset(1).name, "X3");
    EXPECT_EQ(freeCurveLinks(curves), (std::vector<int32_t>{0, 0, 0, 1}));
    EXPECT_EQ(formulaLinks(curves), std::vector<int32_t>{0});
    EXPECT_EQ(curves.formula(0).text, "y = 1");
    EXPECT_EQ(curves.curveOrder(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(r.freedBytes, 2 * 8);
}

TEST(DeleteCurve, AFormulaLeftAloneInItsXDatasetTakesItsNumberOfValues)
{
    // Free curve 2 leaves formula 1 alone on X dataset 1 (two values): the
    // set becomes the formula's own, counted in its record.
    GraphViewState s = sampleGraph();
    s.m_curves.formula(1).eqData.xDatasetLink = -2;
    CurveRemoval r = s.DeleteCurve(freeCurveStroke(s, 2), nullptr, nullptr);
    EXPECT_TRUE(r.formulaRecordChanged);
    EXPECT_EQ(s.m_curves.formula(1).eqData.xDatasetLink, 2);

    // A formula leaving another formula alone does the same.
    addFormula(s.m_curves, ~1, "y = 3");
    s.m_curves.formula(1).eqData.xDatasetLink = -2;
    s.m_curves.formula(2).eqData.xDatasetLink = -2;
    r = s.DeleteCurve(formulaStroke(s, 1), nullptr, nullptr);
    EXPECT_TRUE(r.formulaRecordChanged);
    EXPECT_EQ(s.m_curves.formula(1).text, "y = 3");
    EXPECT_EQ(s.m_curves.formula(1).eqData.xDatasetLink, 2);

    // A free curve left alone, or a set still shared, changes no record.
    s = sampleGraph();
    s.m_curves.formula(1).eqData.xDatasetLink = -2;
    r = s.DeleteCurve(freeCurveStroke(s, 1), nullptr, nullptr);
    EXPECT_FALSE(r.formulaRecordChanged);
    EXPECT_EQ(s.m_curves.formula(1).eqData.xDatasetLink, -2);
}

TEST(DeleteCurve, AdditionalTimesOfARemovedXDatasetGoInATimeGraph)
{
    GraphViewState s = sampleGraph();
    s.m_isTimeGraph = 1;
    AdditionalTimes times;
    times.datasets = {{1, 2}, {1, 1}, {0, 2}, {1, 0}};
    s.DeleteCurve(freeCurveStroke(s, 4), nullptr, &times); // the last member of X dataset 2
    ASSERT_EQ(times.datasets.size(), 3u);
    EXPECT_EQ(times.datasets[0].dataset, 1); // graph 1, dataset 1 stays
    EXPECT_EQ(times.datasets[1].graph, 0);   // another graph's dataset 2
    EXPECT_EQ(times.datasets[1].dataset, 2);

    // A coordinate graph's datasets give no times.
    GraphViewState coordinates = sampleGraph();
    times.datasets = {{1, 2}};
    coordinates.DeleteCurve(freeCurveStroke(coordinates, 4), nullptr, &times);
    EXPECT_EQ(times.datasets.size(), 1u);
}

TEST(RemoveXDataset, FirstOfThreeMovesTheLinksOfTheOthersDown)
{
    GraphViewState s = sampleGraph();
    CurveSet& curves = s.m_curves;
    curves.formula(0).xLink = ~2;
    EXPECT_EQ(curves.RemoveXDataset(0), 3 * 8);
    EXPECT_EQ(curves.xDatasetCount(), 2);
    EXPECT_EQ(formulaLinks(curves), (std::vector<int32_t>{~1, ~0}));
    EXPECT_EQ(curves.freeCurve(2).xLink, 0);
    EXPECT_EQ(curves.freeCurve(4).xLink, 1);
    EXPECT_EQ(curves.RemoveXDataset(2), 0); // no such dataset
}

TEST(DeleteCurve, ModelFunctionsAndModelCurvesKeepTheirTables)
{
    GraphViewState s = sampleGraph();
    CurveSet& curves = s.m_curves;
    curves.SetModelFamily(10);
    curves.ShowModelFunctions({4, 7, 9});
    curves.modelFunction(7).format.color = 5;
    curves.InsertModelCurve(0, {});
    ModelCurve second;
    second.curve.function = 3;
    curves.InsertModelCurve(1, second);

    FitState fit;
    fit.functions.push_back({1, -1 - 7, {}, {}, {}, 0, 0});
    fit.functions.push_back({0, -1 - 7, {}, {}, {}, 0, 0}); // another graph's
    s.DeleteCurve(1, &fit, nullptr);
    EXPECT_EQ(curves.shownModelFunctions(), (std::vector<int32_t>{4, 9}));
    EXPECT_EQ(curves.ModelFunctionPosition(7), -1);
    EXPECT_EQ(curves.ModelFunctionPosition(9), 1);
    EXPECT_EQ(curves.modelFunction(7).format.color, 5); // kept for showing it again
    ASSERT_EQ(fit.functions.size(), 1u);
    EXPECT_EQ(fit.functions[0].graph, 0);

    s.DeleteCurve(2, nullptr, nullptr); // model curve 0
    EXPECT_EQ(curves.modelCurveCount(), 1);
    EXPECT_EQ(curves.modelCurve(0).curve.function, 3);
}

TEST(ClearModelCurves, ModelAndFixedXCurvesGoFormulasAndFreeCurvesStay)
{
    GraphViewState s = sampleGraph();
    CurveSet& curves = s.m_curves;
    curves.SetModelFamily(10);
    curves.ShowModelFunctions({4, 7});
    curves.InsertModelCurve(0, {});
    s.CountStrokes();
    const int32_t others = curves.formulaCount() + curves.freeCurveCount();
    s.m_selectedStroke = 1;
    s.m_hasLegend = 1;
    s.m_legendOutdated = 0;
    FitState fit;
    fit.functions.push_back({1, -1 - 4, {}, {}, {}, 0, 0});

    EXPECT_TRUE(s.ClearModelCurves(&fit));
    EXPECT_EQ(curves.modelFunctionCount(), 0);
    EXPECT_EQ(curves.modelCurveCount(), 0);
    EXPECT_EQ(curves.ModelFunctionPosition(4), -1);
    EXPECT_EQ(curves.ModelFunctionPosition(7), -1);
    EXPECT_EQ(s.m_curveCount, others);
    EXPECT_EQ(curves.formulaCount(), 2);
    EXPECT_EQ(curves.freeCurveCount(), 5);
    EXPECT_EQ(s.m_selectedStroke, GraphViewState::kNothingSelected);
    EXPECT_EQ(s.m_legendOutdated, 1);
    EXPECT_TRUE(fit.functions.empty());
    EXPECT_FALSE(s.ClearModelCurves(&fit)) << "nothing left to clear";
}

TEST(DeleteCurve, FittingFollowsTheFormulasAndFreeCurves)
{
    GraphViewState s = sampleGraph();
    FitState fit;
    DATASETFITDATA ofCurve3;
    ofCurve3.dataset = -1 - 3;
    ofCurve3.weightingDataset = 4; // weighted by free curve 4
    DATASETFITDATA ofCurve1;
    ofCurve1.dataset = -1 - 1;
    ofCurve1.weightingDataset = 1;
    ofCurve1.errorRule = 3;
    ofCurve1.inUse = 1;
    fit.functions.push_back({1, 0, {ofCurve3, ofCurve1}, {}, {}, 0, 0});
    fit.functions.push_back({1, 1, {}, {}, {}, 0, 0});

    const CurveRemoval r = s.DeleteCurve(freeCurveStroke(s, 1), &fit, nullptr);
    EXPECT_TRUE(r.fittingResetNeeded);
    ASSERT_EQ(fit.functions[0].datasets.size(), 1u); // curve 1's dataset went
    EXPECT_EQ(fit.functions[0].datasets[0].dataset, -1 - 2);
    EXPECT_EQ(fit.functions[0].datasets[0].weightingDataset, 3);

    s.DeleteCurve(formulaStroke(s, 0), &fit, nullptr);
    ASSERT_EQ(fit.functions.size(), 1u);
    EXPECT_EQ(fit.functions[0].curve, 0);
}

DATASETFITDATA fittedDataset(int32_t reference, int32_t linkFunction = -1, int32_t linkDataset = -1)
{
    DATASETFITDATA d;
    d.dataset = reference;
    d.weightingDataset = reference >= 0 ? reference : -1 - reference;
    d.rangeFunction = linkFunction;
    d.rangeDataset = linkDataset;
    d.inUse = 1;
    return d;
}

FitFunction fitFunction(int32_t graph, int32_t curve, std::vector<DATASETFITDATA> datasets)
{
    FitFunction f{graph, curve, std::move(datasets), {}, {}, 0, 0};
    f.RecountDatasets();
    return f;
}

// A deleted curve takes its fitted datasets and fitting functions out as the
// fitting does: the counts follow, a fit that used them starts anew, and the
// time-range links of the other datasets are moved down or cleared.
TEST(DeleteCurve, FittedDatasetsAndFunctionsGoAsTheFittingRemovesThem)
{
    GraphViewState s = sampleGraph();
    s.m_isTimeGraph = 1;
    const TimeGraphTest timeGraphs = [](int) { return true; };
    FitState fit;
    fit.functions = {fitFunction(1, 0, {fittedDataset(-1 - 1), fittedDataset(-1 - 3)}),
                     fitFunction(1, 1, {fittedDataset(-1 - 2, 0, 1), fittedDataset(-1 - 4, 2, 0)}),
                     fitFunction(0, 0, {fittedDataset(3)})};
    fit.results.iterations = 7;
    fit.results.sse = 2.0;

    s.DeleteCurve(freeCurveStroke(s, 1), &fit, nullptr, timeGraphs);
    ASSERT_EQ(fit.functions[0].datasets.size(), 1u);
    EXPECT_EQ(fit.functions[0].datasets[0].dataset, -1 - 2);
    EXPECT_EQ(fit.functions[0].datasetsInUse, 1);
    EXPECT_EQ(fit.results.iterations, 0);
    EXPECT_EQ(fit.results.sse, -1.0);
    // The link to free curve 3's dataset follows it down a place.
    EXPECT_EQ(fit.functions[1].datasets[0].rangeDataset, 0);

    fit.results.iterations = 3;
    s.DeleteCurve(formulaStroke(s, 0), &fit, nullptr, timeGraphs);
    ASSERT_EQ(fit.functions.size(), 2u);
    EXPECT_EQ(fit.functions[0].curve, 0); // formula 1 became 0
    EXPECT_EQ(fit.results.iterations, 0);
    EXPECT_EQ(fit.functions[0].datasets[0].rangeFunction, -1); // named the removed function
    EXPECT_EQ(fit.functions[0].datasets[1].rangeFunction, 1);  // the third function, now second
}

// A model function's fitting function goes the same way: a t-range link to
// its dataset moves to a model dataset of another time graph.
TEST(DeleteCurve, AModelFunctionsFitTakesItsTimeRangeLinksElsewhere)
{
    GraphViewState s = sampleGraph();
    s.m_isTimeGraph = 1;
    CurveSet& curves = s.m_curves;
    curves.SetModelFamily(10);
    curves.ShowModelFunctions({4});
    FitState fit;
    fit.functions = {fitFunction(1, -1 - 4, {fittedDataset(4)}), fitFunction(1, 0, {fittedDataset(-1, 0, 0)}),
                     fitFunction(2, -1 - 5, {fittedDataset(5)})};
    fit.results.iterations = 7;
    s.DeleteCurve(curves.StrokeOf({CurveKind::ModelFunction, 0}), &fit, nullptr, [](int) { return true; });
    ASSERT_EQ(fit.functions.size(), 2u);
    EXPECT_EQ(fit.functions[0].datasets[0].rangeFunction, 1);
    EXPECT_EQ(fit.functions[0].datasets[0].rangeDataset, 0);
    EXPECT_EQ(fit.results.iterations, 0);
}

// Three formulas (0 on X dataset 0, 1 on the model grid, 2 alone on X
// dataset 1) and a free curve on X dataset 0, drawn free curve first, with
// fitting functions of formulas 0 and 2.
CurveSet curvesFromRecord()
{
    GRAPHRECORD record;
    record.xDatasets = {{{0, 1}, {~0, 0}, -1, -1, -1, "X1"}, {{5}, {2}, -1, -1, -1, "X2"}};
    for (int32_t j = 0; j < 3; ++j) {
        GraphFormulaRecord& f = record.formulas.emplace_back();
        f.xLink = j == 0 ? ~0 : j == 1 ? 0 : ~1;
        f.text = "y = " + std::to_string(j);
        f.eqData.ownPointCount = -1;
        f.format.line = 1;
        f.viewData.formula = j;
    }
    GraphFreeCurveRecord& c = record.freeCurves.emplace_back();
    c.values = {7, 8};
    c.format.line = 1;
    record.curveOrder = {3, 2, 0, 1};
    CurveSet curves;
    GraphRecordRepairs repairs;
    curves.RestoreFromRecord(record, {}, repairs);
    EXPECT_FALSE(repairs.Any());
    return curves;
}

// Deleting a formula at each place: the later formulas' numbers drop in the
// drawing order, the shown curves, the X dataset members, the editors'
// records and the fitting functions; the free curve follows the formulas.
TEST(DeleteCurve, FormulaAtEachPlaceRenumbersEveryReference)
{
    struct Case {
        int32_t deleted;
        std::vector<std::string> texts;
        std::vector<int32_t> order, firstMembers;
        int32_t datasets;
        std::vector<int32_t> fitCurves;
    } cases[] = {
        {0, {"y = 1", "y = 2"}, {2, 1, 0}, {~0}, 2, {1}},
        {1, {"y = 0", "y = 2"}, {2, 1, 0}, {~0, 0}, 2, {0, 1}},
        {2, {"y = 0", "y = 1"}, {2, 0, 1}, {~0, 0}, 1, {0}},
    };
    for (const Case& c : cases) {
        CurveSet curves = curvesFromRecord();
        FitState fit;
        for (int32_t j : {0, 2})
            fit.functions.push_back({0, j, {}, {}, {}, 0, 0});
        const CurveRemoval r = curves.DeleteCurve(curves.StrokeOf({CurveKind::Formula, c.deleted}), {0, &fit});
        EXPECT_TRUE(r.removed && r.formulaOrFreeCurve) << c.deleted;
        std::vector<std::string> texts;
        std::vector<int32_t> viewFormulas, fitCurves;
        for (const FormulaCurve& f : curves.formulas()) {
            texts.push_back(f.text);
            viewFormulas.push_back(f.viewData.formula);
        }
        for (const FitFunction& f : fit.functions)
            fitCurves.push_back(f.curve);
        EXPECT_EQ(texts, c.texts) << c.deleted;
        EXPECT_EQ(curves.curveOrder(), c.order) << c.deleted;
        EXPECT_EQ(curves.shownCurves(), c.order) << c.deleted;
        EXPECT_EQ(curves.xDataset(0).members, c.firstMembers) << c.deleted;
        EXPECT_EQ(curves.xDatasetCount(), c.datasets) << c.deleted;
        EXPECT_EQ(r.removedXDataset, c.datasets == 1 ? 1 : -1) << c.deleted;
        // The editors' records take the formulas' new indices.
        EXPECT_EQ(viewFormulas, (std::vector<int32_t>{0, 1})) << c.deleted;
        EXPECT_EQ(fitCurves, c.fitCurves) << c.deleted;
    }
}

// A formula appended after the free curves moves their numbers in the
// drawing order up one; one on an X dataset joins it after its free curves.
TEST(AppendFormula, FreeCurvesMoveUpAndDatasetMembersFollowTheirKind)
{
    CurveSet curves = curvesFromRecord();
    FormulaCurve shown;
    shown.xLink = ~0;
    shown.eqData.ownPointCount = -1;
    EXPECT_EQ(curves.AppendFormula(shown, true), 3);
    EXPECT_EQ(curves.curveOrder(), (std::vector<int32_t>{4, 2, 0, 1, 3}));
    EXPECT_EQ(curves.shownCurves(), curves.curveOrder());
    EXPECT_EQ(curves.xDataset(0).members, (std::vector<int32_t>{~0, 0, 3}));
    EXPECT_EQ(curves.formula(3).viewData.formula, 3);

    FormulaCurve ownGrid;
    ownGrid.xLink = ~1;
    ownGrid.eqData.ownPointCount = 101; // its own grid: no member
    EXPECT_EQ(curves.AppendFormula(ownGrid, false), 4);
    EXPECT_EQ(curves.curveOrder(), (std::vector<int32_t>{5, 2, 0, 1, 3, 4}));
    EXPECT_EQ(curves.shownCurves(), (std::vector<int32_t>{5, 2, 0, 1, 3}));
    EXPECT_EQ(curves.xDataset(1).members, (std::vector<int32_t>{2}));

    FreeCurve joining;
    joining.xLink = 0;
    joining.values = {1, 2};
    EXPECT_EQ(curves.AppendFreeCurve(joining, true), 1);
    EXPECT_EQ(curves.xDataset(0).members, (std::vector<int32_t>{~0, ~1, 0, 3}));
    EXPECT_EQ(curves.curveOrder().back(), 6);
}

// Deleting each free curve of one X dataset: the dataset goes with its last
// member, and the curves on later datasets follow it down.
TEST(DeleteCurve, XDatasetLosingItsLastMember)
{
    struct Case {
        std::vector<int32_t> deleted; // free curves, deleted in this order
        int32_t removed;              // by the last deletion
        int32_t datasets;
        std::vector<int32_t> links; // of the free curves left
    } cases[] = {
        {{0}, -1, 3, {0, 2}},
        {{1, 0}, 0, 2, {1}},
        {{2}, 2, 2, {0, 0}},
    };
    for (const Case& c : cases) {
        CurveSet curves;
        for (int32_t k = 0; k < 3; ++k)
            addXDataset(curves, {double(k)}, "X" + std::to_string(k + 1));
        for (int32_t x : {0, 0, 2})
            addFreeCurve(curves, x, "c");
        CurveRemoval last;
        for (int32_t e : c.deleted)
            last = curves.DeleteCurve(curves.StrokeOf({CurveKind::FreeCurve, e}), {});
        EXPECT_EQ(curves.xDatasetCount(), c.datasets) << c.removed;
        EXPECT_EQ(freeCurveLinks(curves), c.links) << c.removed;
        EXPECT_EQ(last.removedXDataset, c.removed);
    }
}

// Model curves at a fixed coordinate are inserted at any place.
TEST(InsertModelCurve, AtEachPlace)
{
    for (int32_t position : {-1, 0, 1, 2, 5}) {
        CurveSet curves;
        for (int32_t f : {10, 11}) {
            ModelCurve curve;
            curve.curve.function = f;
            curves.InsertModelCurve(curves.modelCurveCount(), curve);
        }
        ModelCurve inserted;
        inserted.curve.function = 7;
        const int32_t at = curves.InsertModelCurve(position, inserted);
        EXPECT_EQ(at, std::clamp(position, 0, 2));
        std::vector<int32_t> functions;
        for (const ModelCurve& c : curves.modelCurves())
            functions.push_back(c.curve.function);
        std::vector<int32_t> expected{10, 11};
        expected.insert(expected.begin() + at, 7);
        EXPECT_EQ(functions, expected) << position;
    }
}

// Strokes number the shown model functions, model curves, formulas and free
// curves in that order; lines are no curves.
TEST(CurveOfStroke, NumbersEveryKindInTurn)
{
    CurveSet curves = curvesFromRecord();
    curves.SetModelFamily(3);
    curves.ShowModelFunctions({2, 0});
    curves.InsertModelCurve(0, {});
    EXPECT_EQ(curves.curveStrokeCount(), 7);
    const std::optional<CurveRef> expected[] = {
        CurveRef{CurveKind::ModelFunction, 0}, CurveRef{CurveKind::ModelFunction, 1},
        CurveRef{CurveKind::FixedX, 0},        CurveRef{CurveKind::Formula, 0},
        CurveRef{CurveKind::Formula, 1},       CurveRef{CurveKind::Formula, 2},
        CurveRef{CurveKind::FreeCurve, 0},     std::nullopt,
    };
    for (int32_t stroke = 0; stroke < 8; ++stroke) {
        EXPECT_EQ(curves.CurveOfStroke(stroke), expected[stroke]) << stroke;
        if (expected[stroke]) {
            EXPECT_EQ(curves.StrokeOf(*expected[stroke]), stroke);
        }
    }
    EXPECT_EQ(curves.CurveOfStroke(-1), std::nullopt);
}
