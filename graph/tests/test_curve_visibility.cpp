// Hiding formula curves keeps their look; showing one puts it back in its
// place of the drawing order.
#include "graph/CurveVisibility.h"
#include "graph/testing/TestCurves.h"

#include <gtest/gtest.h>

namespace {

// Formulas 0 .. 2 and free curve 3 (numbered after them), all shown.
GraphViewState ThreeFormulasAndACurve()
{
    GraphViewState s;
    CURVEFORMAT drawn;
    drawn.line = 2, drawn.symbols = 1;
    testcurves::AddFormulas(s.m_curves, 3, drawn);
    testcurves::AddFreeCurves(s.m_curves, {0}, 1, {}, drawn);
    return s;
}

TEST(CurveVisibility, HiddenFormulasKeepTheirCodesAndComeBackInTheirPlace)
{
    GraphViewState s = ThreeFormulasAndACurve();
    EXPECT_TRUE(HideFormula(s, 1));
    EXPECT_FALSE(HideFormula(s, 1)) << "hidden already";
    EXPECT_FALSE(FormulaShown(s, 1));
    EXPECT_EQ(s.m_curves.shownCurves(), (std::vector<int32_t>{0, 2, 3}));
    EXPECT_EQ(s.m_curves.shownCurveCount(), 3);
    EXPECT_EQ(s.m_curves.formula(1).format.line, -2);
    EXPECT_EQ(s.m_curves.formula(1).format.symbols, -1);
    EXPECT_TRUE(HideFormula(s, 0));
    // Formulas 0 and 1 are both hidden here and the list is {2, 3}, so formula 1 has to go in at
    // the front.
    EXPECT_TRUE(ShowFormula(s, 1, 10));
    EXPECT_EQ(s.m_curves.shownCurves(), (std::vector<int32_t>{1, 2, 3})) << "no shown curve before it: first";
    EXPECT_TRUE(ShowFormula(s, 0, 10));
    EXPECT_EQ(s.m_curves.shownCurves(), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(s.m_curves.formula(1).format.line, 2);
    EXPECT_FALSE(ShowFormula(s, 0, 10)) << "shown already";

    // A fresh graph for the last formula: hiding it leaves {0, 1, 3}, and it must return between 1
    // and 3, not at the end.
    GraphViewState t = ThreeFormulasAndACurve();
    HideFormula(t, 2);
    ShowFormula(t, 2, 10);
    EXPECT_EQ(t.m_curves.shownCurves(), (std::vector<int32_t>{0, 1, 2, 3}))
        << "before the free curve, the next shown after it";
}

// Codes of 0 have no sign to turn back, so showing the formula must choose a look. A single point
// gets symbols, since a line needs two points; five points get a line.
TEST(CurveVisibility, AFormulaWithoutLineAndSymbolsIsShownByItsPointCount)
{
    for (int32_t points : {1, 5}) {
        GraphViewState s = ThreeFormulasAndACurve();
        HideFormula(s, 0);
        s.m_curves.formula(0).format.line = s.m_curves.formula(0).format.symbols = 0;
        ShowFormula(s, 0, points);
        EXPECT_EQ(s.m_curves.formula(0).format.symbols, points <= 1 ? 1 : 0);
        EXPECT_EQ(s.m_curves.formula(0).format.line, points <= 1 ? 0 : 1);
    }
}

} // namespace
