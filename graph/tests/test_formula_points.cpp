/*
 * Checks which formulas take their abscissas from a grid of their own. InitFormulaCurvePoints
 * turns a negative own point count into a positive one and fills the formula with evenly spaced x
 * over the graph's limits and zero y. FormulasOnOwnGrid then lists the formulas whose own grid can
 * be computed.
 */
#include "graph/FormulaPoints.h"

#include "graph/GraphViewState.h"
#include "graph/testing/TestCurves.h"

#include <gtest/gtest.h>

TEST(FormulaPoints, FormulasWaitingForModelDataTakeProvisionalPoints)
{
    GraphViewState s;
    s.m_xMin = 0.0;
    s.m_xMax = 10.0;
    testcurves::AddFormulas(s.m_curves, 6);
    struct Case {
        // A link of 0 or more leaves the formula open to provisional points, while a complement
        // such as ~0 names X dataset 0.
        int32_t link;
        int32_t points;
    } setup[] = {{0, -50},         {1, -1},       {~0, -20}, // an X dataset's member
                 {0, 30},                                    // own points
                 {0, -1937408393}, {2, INT32_MIN}};          // counts of a foreign file
    for (int32_t j = 0; j < 6; ++j) {
        s.m_curves.formula(j).xLink = setup[j].link;
        s.m_curves.formula(j).eqData.ownPointCount = setup[j].points;
    }
    ASSERT_TRUE(InitFormulaCurvePoints(s));

    const FormulaCurve& fifty = s.m_curves.formula(0);
    EXPECT_EQ(fifty.eqData.ownPointCount, 50);
    ASSERT_EQ(fifty.x.size(), 50u);
    EXPECT_EQ(fifty.x.front(), 0.0);
    // Both limits are grid points, so 50 points make 49 steps over the range of 10.
    EXPECT_EQ(fifty.x[1], 10.0 / 49);
    EXPECT_EQ(fifty.x.back(), 10.0);
    EXPECT_EQ(fifty.y, std::vector<double>(50, 0.0));
    // One point lies at the lower limit.
    EXPECT_EQ(s.m_curves.formula(1).x, std::vector<double>{0.0});
    EXPECT_EQ(s.m_curves.formula(2).eqData.ownPointCount, -20) << "an X dataset's member is left alone";
    EXPECT_EQ(s.m_curves.formula(3).eqData.ownPointCount, 30);
    // Counts beyond the limit are clamped to it. INT32_MIN has no positive counterpart in int32_t,
    // so plain negation would overflow.
    for (int32_t j : {4, 5}) {
        EXPECT_EQ(s.m_curves.formula(j).eqData.ownPointCount, kMaxFormulaOwnPoints);
        EXPECT_EQ(s.m_curves.formula(j).x.size(), static_cast<size_t>(kMaxFormulaOwnPoints));
    }
    // Formula 2 is left out as a dataset member; formula 3 counts although its 30 points were
    // positive from the start.
    EXPECT_EQ(s.m_ownGridFormulaCount, 5);
    EXPECT_FALSE(InitFormulaCurvePoints(s)) << "nothing waits any more";
}

TEST(FormulaPoints, OnlyComputableFormulasOnTheirOwnGridFollowTheXLimits)
{
    GraphViewState s;
    struct Case {
        int32_t points;
        int32_t evaluationState;
        bool follows;
    } cases[] = {
        {101, 0, true},   {3, 3, true},  {3, -1, false}, // failed: not computed
        {-100, 0, false}, {0, 0, false},                 // values from a link
    };
    testcurves::AddFormulas(s.m_curves, static_cast<int32_t>(std::size(cases)));
    std::vector<int32_t> expected;
    for (int32_t j = 0; j < s.m_curves.formulaCount(); ++j) {
        s.m_curves.formula(j).eqData.ownPointCount = cases[j].points;
        // States 0 and 3 both let the formula follow the limits; -1 keeps it out even with a
        // positive count.
        s.m_curves.formula(j).code.abortState = cases[j].evaluationState;
        if (cases[j].follows)
            expected.push_back(j);
    }
    EXPECT_EQ(FormulasOnOwnGrid(s), expected);
}
