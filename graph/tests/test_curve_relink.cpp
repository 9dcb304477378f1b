// Taking curves out of shared X datasets, and the common largest number of
// points of an abscissa set handed to the curves on it.
#include "graph/CurveRelink.h"
#include "graph/testing/FakeModelData.h"
#include "graph/testing/TestCurves.h"

#include <gtest/gtest.h>

namespace {

// A graph with formulas 0..n-1 on X dataset `set`.
int32_t AddLinkedFormulas(CurveSet& curves, int32_t set, int32_t count)
{
    // Taken before appending, so it is the index of the first new formula. A formula names X
    // dataset k as ~k, because values from 0 up mean the model's own grid: the times or a layer.
    int32_t first = curves.formulaCount();
    for (int32_t j = 0; j < count; ++j) {
        FormulaCurve f;
        f.xLink = ~set;
        curves.AppendFormula(std::move(f), true);
    }
    return first;
}

int32_t AddSet(CurveSet& curves, std::vector<double> values, std::string name)
{
    XDataset set;
    set.values = std::move(values);
    set.name = std::move(name);
    // A common maximum other than -1, so that a test can see it being dropped.
    set.maxPoints = 50;
    return curves.AddXDataset(std::move(set));
}

// A time graph with three stored times. Tests of coordinate layers switch m_isTimeGraph off first.
struct RelinkFixture : ::testing::Test {
    GraphViewState s;
    FakeModelData data;
    void SetUp() override
    {
        s.m_isTimeGraph = 1;
        data.times = {0.0, 1.0, 2.0};
    }
};

TEST_F(RelinkFixture, TheOnlyMemberWithItsOwnSetAsSourceIsLeftAlone)
{
    const int32_t k = AddSet(s.m_curves, {1, 2}, "X1");
    AddLinkedFormulas(s.m_curves, k, 1);
    // The request holds the curve (j for a formula, ~e for a free curve), the source of the values
    // (~k for X dataset k, from 0 up for the model grid) and whether the curve gets a set of its
    // own. A result of -1 means that nothing was done.
    const RelinkResult r = RelinkCurve(s, data, {0, ~k, true}, "t (s)");
    EXPECT_EQ(r.set, -1);
    EXPECT_FALSE(r.changed);
    EXPECT_EQ(s.m_curves.xDatasetCount(), 1);
    EXPECT_EQ(s.m_curves.formula(0).xLink, ~k);
}

TEST_F(RelinkFixture, OneOfTwoFormulasGetsACopyAndTheOtherKeepsTheSetWithoutCommonMaximum)
{
    const int32_t k = AddSet(s.m_curves, {1, 2, 3}, "depth");
    AddLinkedFormulas(s.m_curves, k, 2);
    // The sign tells where the formula takes its arguments: a positive count is its own grid, a
    // negative one keeps the number but uses the linked set. Left alone on the set, formula 0 goes
    // from 7 to -7.
    s.m_curves.formula(0).eqData.ownPointCount = 7;
    const RelinkResult r = RelinkCurve(s, data, {1, ~k, true}, "t (s)");
    ASSERT_EQ(r.set, 1);
    // The old set stays with formula 0, so the copy of three doubles is all new memory: 24 bytes.
    EXPECT_EQ(r.bytesAdded, 3 * 8);
    EXPECT_EQ(s.m_curves.xDataset(k).members, std::vector<int32_t>{0});
    EXPECT_EQ(s.m_curves.xDataset(k).maxPoints, -1);
    EXPECT_EQ(s.m_curves.formula(0).eqData.ownPointCount, -7);
    // Each formula has a set of its own: its record counts an independent set.
    EXPECT_EQ(s.m_curves.formula(0).eqData.xDatasetLink, 3);
    EXPECT_EQ(s.m_curves.formula(1).eqData.xDatasetLink, 3);
    EXPECT_EQ(s.m_curves.formula(1).xLink, ~1);
    EXPECT_EQ(s.m_curves.xDataset(1).values, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(s.m_curves.xDataset(1).name, "depth");
    EXPECT_EQ(s.m_curves.xDataset(1).members, std::vector<int32_t>{1});
}

// A new formula keeps the link to X dataset 0 that it was made with, on its
// own grid and no member of it: given a set of its own, it leaves the free
// curve's set alone, by RelinkCurve as by the curve set's own leaving.
TEST_F(RelinkFixture, AFormulaLinkedToASetItIsNoMemberOfLeavesThatSetAlone)
{
    testcurves::AddFreeCurves(s.m_curves, {1, 2}, 1);
    s.m_curves.xDataset(0).maxPoints = 50;
    FormulaCurve f;
    f.xLink = ~0;
    // A positive count at the time of appending keeps the formula out of the member list, although
    // its link names set 0.
    f.eqData.ownPointCount = 101;
    s.m_curves.AppendFormula(std::move(f), true);
    ASSERT_EQ(s.m_curves.xDataset(0).members, std::vector<int32_t>{~0});
    // A copy, not a reference, since the calls below work on the same curve set.
    const XDataset before = s.m_curves.xDataset(0);
    // With the count negative, link and count look just like those of a member. Only the member
    // list still tells that the formula does not belong to set 0, so leaving must go by that list.
    s.m_curves.formula(0).eqData.ownPointCount = -101; // its argument values leave the axis range

    s.m_curves.TakeOutOfXDataset(0, 0);
    const RelinkResult r = RelinkCurve(s, data, {0, kNoRelinkSource, true}, "t");
    EXPECT_EQ(r.set, 1);
    EXPECT_EQ(s.m_curves.xDataset(0).values, before.values);
    EXPECT_EQ(s.m_curves.xDataset(0).name, before.name);
    EXPECT_EQ(s.m_curves.xDataset(0).members, before.members);
    EXPECT_EQ(s.m_curves.xDataset(0).maxPoints, before.maxPoints);
    EXPECT_EQ(s.m_curves.xDataset(1).name, "t");
    EXPECT_EQ(s.m_curves.formula(0).xLink, ~1);
}

TEST_F(RelinkFixture, AFreeCurveAloneInItsSetCannotLeaveIt)
{
    testcurves::AddFreeCurves(s.m_curves, {1, 2}, 1);
    // The source -1 is ~0, X dataset 0, which is the curve's own set and not a missing source.
    EXPECT_EQ(RelinkCurve(s, data, {~0, -1, true}, "t").set, -1);
    EXPECT_EQ(s.m_curves.xDatasetCount(), 1);
}

TEST_F(RelinkFixture, AFreeCurveOfTwoGetsItsOwnSet)
{
    const int32_t k = testcurves::AddFreeCurves(s.m_curves, {1, 2}, 2);
    const RelinkResult r = RelinkCurve(s, data, {~1, ~k, true}, "t");
    ASSERT_EQ(r.set, 1);
    // Free curves store the plain set index, where a formula on the same set would hold ~1.
    EXPECT_EQ(s.m_curves.freeCurve(1).xLink, 1);
    EXPECT_EQ(s.m_curves.xDataset(0).members.size(), 1u);
}

TEST_F(RelinkFixture, AFormulaOnTheTimesGetsACopyOfTheStoredTimesNamedAfterTheTimeAxis)
{
    testcurves::AddFormulas(s.m_curves, 1);
    // Source 0 in a time graph means the stored times, so the link changes from 0 (the times) to
    // ~0 (X dataset 0).
    const RelinkResult r = RelinkCurve(s, data, {0, 0, true}, "t (s)");
    ASSERT_EQ(r.set, 0);
    EXPECT_EQ(s.m_curves.xDataset(0).values, data.times);
    EXPECT_EQ(s.m_curves.xDataset(0).name, "t (s)");
    EXPECT_EQ(s.m_curves.formula(0).xLink, ~0);
}

TEST_F(RelinkFixture, WithoutACurrentTimeALayerGivesAnEmptySet)
{
    s.m_isTimeGraph = 0;
    // A layer's grid belongs to a time; with index -1 there is none to take it from, and the set
    // is made without values.
    s.m_currentTimeIndex = -1;
    data.SetGrid(2, {0.0, 0.5, 1.0});
    FormulaCurve f;
    f.xLink = 2;
    s.m_curves.AppendFormula(std::move(f), true);
    const RelinkResult r = RelinkCurve(s, data, {0, 2, true}, "x (um)");
    ASSERT_EQ(r.set, 0);
    EXPECT_TRUE(s.m_curves.xDataset(0).values.empty());
    s.m_currentTimeIndex = 1;
    // The formula is now alone in set 0 and the source is again layer 2, so the same set is filled
    // in place and no second one appears.
    RelinkCurve(s, data, {0, 2, true}, "x (um)");
    EXPECT_EQ(s.m_curves.xDataset(0).values, (std::vector<double>{0.0, 0.5, 1.0}));
}

TEST_F(RelinkFixture, TakingOutTheOnlyMemberDeletesItsSetAndRenumbersTheLaterOnes)
{
    const int32_t a = AddSet(s.m_curves, {1}, "a");
    const int32_t b = AddSet(s.m_curves, {2}, "b");
    AddLinkedFormulas(s.m_curves, a, 1);
    AddLinkedFormulas(s.m_curves, b, 1);
    // With the last flag false the curve is only taken out and gets no new set. The result is the
    // index the deleted set had, and formula 1 moves from ~1 to ~0.
    const RelinkResult r = RelinkCurve(s, data, {0, -1000, false}, "t");
    EXPECT_EQ(r.set, a);
    ASSERT_EQ(s.m_curves.xDatasetCount(), 1);
    EXPECT_EQ(s.m_curves.xDataset(0).name, "b");
    EXPECT_EQ(s.m_curves.formula(1).xLink, ~0);
}

TEST_F(RelinkFixture, AnOnlyMemberGivenAnotherSourceKeepsItsSetWithTheSourcesValuesAndName)
{
    const int32_t k = AddSet(s.m_curves, {5, 6, 7, 8}, "old");
    AddLinkedFormulas(s.m_curves, k, 1);
    const RelinkResult r = RelinkCurve(s, data, {0, 0, true}, "t (s)");
    EXPECT_EQ(r.set, k);
    // The set is reused: three times replace four values, so the change is -8 bytes.
    EXPECT_EQ(r.bytesAdded, (3 - 4) * 8);
    EXPECT_EQ(s.m_curves.xDatasetCount(), 1);
    EXPECT_EQ(s.m_curves.xDataset(k).values, data.times);
    EXPECT_EQ(s.m_curves.xDataset(k).name, "t (s)");
    EXPECT_EQ(s.m_curves.formula(0).eqData.xDatasetLink, 3);
}

TEST_F(RelinkFixture, CommonMaximumOfTheTimesReachesEveryCurveOnThem)
{
    s.m_curves.SetModelFamily(3);
    s.m_curves.ShowModelFunctions({1});
    testcurves::AddModelCurves(s.m_curves, 1);
    testcurves::AddFormulas(s.m_curves, 2);
    s.m_curves.formula(1).eqData.ownPointCount = 30;
    const int32_t k = AddSet(s.m_curves, {1}, "X1");
    AddLinkedFormulas(s.m_curves, k, 1);
    // Function 2 is hidden and already has the new value; hidden functions must end at 77 too, but
    // have no stroke to report.
    s.m_curves.modelFunction(2).format.maxPoints = 77;
    s.m_modelMaxPoints = 100;

    // Source 0 is the times. The result lists strokes: 0 is shown function 1, 1 the model curve
    // and 2 formula 0.
    const std::vector<int32_t> reset = PropagateMaxPoints(s, data, 77, 0, -1);
    EXPECT_EQ(s.m_modelMaxPoints, 77);
    for (int32_t f = 0; f < 3; ++f)
        EXPECT_EQ(s.m_curves.modelFunction(f).format.maxPoints, 77);
    EXPECT_EQ(s.m_curves.modelCurve(0).format.maxPoints, 77);
    EXPECT_EQ(s.m_curves.formula(0).format.maxPoints, 77);
    EXPECT_NE(s.m_curves.formula(1).format.maxPoints, 77); // its own grid
    EXPECT_NE(s.m_curves.formula(2).format.maxPoints, 77); // on X1
    // Mode -1: the shown function, the model curve and formula 0 changed.
    EXPECT_EQ(reset, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(PropagateMaxPoints(s, data, 77, 0, -1).empty());
    // Mode 1 reports each curve reached, even when its value stays the same, where mode -1 reports
    // just the changed ones.
    EXPECT_EQ(PropagateMaxPoints(s, data, 77, 0, 1).size(), 3u);

    // A value of -1 means the times have no common maximum, so nothing is handed on and the curves
    // keep 77.
    s.m_modelMaxPoints = -1;
    EXPECT_TRUE(PropagateMaxPoints(s, data, 10, 0, 1).empty());
    EXPECT_EQ(s.m_curves.modelCurve(0).format.maxPoints, 77);
}

TEST_F(RelinkFixture, CommonMaximumOfAnXDatasetReachesItsMembersOnly)
{
    const int32_t k = testcurves::AddFreeCurves(s.m_curves, {1, 2}, 1);
    s.m_curves.xDataset(k).maxPoints = 10;
    // The set now has a free curve and a formula as members, while the formula added next is on
    // the times and must keep its 0.
    AddLinkedFormulas(s.m_curves, k, 1);
    testcurves::AddFormulas(s.m_curves, 1);
    PropagateMaxPoints(s, data, 20, ~k, 0);
    EXPECT_EQ(s.m_curves.freeCurve(0).format.maxPoints, 20);
    EXPECT_EQ(s.m_curves.formula(0).format.maxPoints, 20);
    EXPECT_EQ(s.m_curves.formula(1).format.maxPoints, 0);
}

TEST_F(RelinkFixture, CommonMaximumOfALayerReachesItsFunctionsAndFormulas)
{
    s.m_isTimeGraph = 0;
    // The first number is the function's layer: function 0 is on layer 1, functions 1 and 2 on
    // layer 2.
    data.coordinateFunctions = {{1, "n", {}}, {2, "p", {}}, {2, "E", {}}};
    s.m_curves.SetModelFamily(3);
    s.m_layerMaxPoints[2] = 5;
    FormulaCurve f;
    f.xLink = 1;
    s.m_curves.AppendFormula(std::move(f), true);
    // The value of function 0 is noted first, because being on layer 1 it must come through
    // unchanged.
    const int32_t before = s.m_curves.modelFunction(0).format.maxPoints;
    PropagateMaxPoints(s, data, 40, 2, 0);
    EXPECT_EQ(s.m_layerMaxPoints[2], 40);
    EXPECT_EQ(s.m_curves.modelFunction(0).format.maxPoints, before);
    EXPECT_EQ(s.m_curves.modelFunction(1).format.maxPoints, 40);
    EXPECT_EQ(s.m_curves.modelFunction(2).format.maxPoints, 40);
    EXPECT_NE(s.m_curves.formula(0).format.maxPoints, 40); // on layer 1
}

} // namespace
