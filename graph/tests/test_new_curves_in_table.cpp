/*
 * Checks which span of curves a table shows after new curves came in. Formulas and free curves are
 * given as an index range, model functions by comparing the shown list with the one from before
 * the choice. With the last argument true, the span shrinks to the plotted curves.
 */
#include "graph/ModelFunctionChoice.h"
#include "graph/NewCurvesInTable.h"

#include <gtest/gtest.h>

namespace {

using Span = std::optional<CurveSpan>;

// With the symbols at 0, the line alone decides whether the curve counts as plotted.
CURVEFORMAT Look(bool plotted)
{
    CURVEFORMAT format;
    format.line = plotted ? 1 : -1;
    format.symbols = 0;
    return format;
}

TEST(NewCurvesInTable, ATableOfAllDataShowsEveryNewCurveOneOfPlottedPointsThePlottedOnes)
{
    CurveSet curves;
    for (bool plotted : {true, false, true, true, false}) {
        FormulaCurve formula;
        formula.format = Look(plotted);
        curves.AppendFormula(std::move(formula), plotted);
    }
    const auto formulas = [](int32_t first, int32_t last) {
        return Span{{{CurveKind::Formula, first}, {CurveKind::Formula, last}}};
    };
    EXPECT_EQ(NewCurvesInTable(curves, CurveKind::Formula, 1, 4, false), formulas(1, 4));
    // Formulas 0, 2 and 3 are plotted. The hidden ones at both ends of 1 to 4 are cut off, which
    // leaves 2 to 3, both ends included.
    EXPECT_EQ(NewCurvesInTable(curves, CurveKind::Formula, 1, 4, true), formulas(2, 3));
    EXPECT_EQ(NewCurvesInTable(curves, CurveKind::Formula, 4, 4, true), std::nullopt) << "a hidden new formula";
    EXPECT_EQ(NewCurvesInTable(curves, CurveKind::Formula, 3, 9, false), formulas(3, 4)) << "up to the last curve";

    curves.AddXDataset({{0, 1}, {}, -1, -1, "X1", -1});
    curves.AppendFreeCurve({"a", {1, 2}, 0, Look(false), {}, {}, -1, 0}, false);
    curves.AppendFreeCurve({"b", {1, 2}, 0, Look(true), {}, {}, -1, 0}, true);
    EXPECT_EQ(NewCurvesInTable(curves, CurveKind::FreeCurve, 0, 1, true),
              (Span{{{CurveKind::FreeCurve, 1}, {CurveKind::FreeCurve, 1}}}));
}

TEST(NewCurvesInTable, AChoiceOfModelFunctionsShowsThoseItBroughtInByTheirPlaces)
{
    GraphViewState s;
    s.m_isTimeGraph = 1;
    ApplyModelFunctionChoice(s, {2, 5, 9}, 10);
    // This is a copy of the list, so it still holds 2, 5, 9 after the next choice changes the
    // curve set.
    std::vector<int32_t> before = s.m_curves.shownModelFunctions();
    ApplyModelFunctionChoice(s, {1, 2, 5, 7, 9}, 10);
    s.m_curves.modelFunction(7).format = Look(false);
    const auto places = [](int32_t first, int32_t last) {
        return Span{{{CurveKind::ModelFunction, first}, {CurveKind::ModelFunction, last}}};
    };
    // In the new list 1, 2, 5, 7, 9 the added functions stand at places 0 and 3. A span has no
    // gaps, so 2 and 5 between them are covered too.
    EXPECT_EQ(NewModelFunctionsInTable(s.m_curves, before, false), places(0, 3)) << "1 and 7";
    EXPECT_EQ(NewModelFunctionsInTable(s.m_curves, before, true), places(0, 0)) << "7 is not plotted";

    before = s.m_curves.shownModelFunctions();
    ApplyModelFunctionChoice(s, {2, 9}, 10);
    EXPECT_EQ(NewModelFunctionsInTable(s.m_curves, before, false), std::nullopt) << "functions only taken away";
}

} // namespace
