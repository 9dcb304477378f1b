/*
 * Fixes the formats that new curves start with, when a curve counts as plotted, and how style
 * indices out of range are brought back to the nearest valid one.
 */
#include "graph/CurveFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(CurveFormat, DefaultFormatsOfNewCurves)
{
    const CURVEFORMAT model = DefaultModelFormat();
    const CURVEFORMAT formula = DefaultFormulaFormat();
    const CURVEFORMAT analysis = DefaultFreeCurveFormat();
    for (const CURVEFORMAT& f : {model, formula, analysis}) {
        EXPECT_EQ(f.maxPoints, 501);
        EXPECT_EQ(f.size, 2);
        EXPECT_EQ(f.legend, 1);
        EXPECT_EQ(f.line, 1);
        EXPECT_EQ(f.symbols, 0);
        EXPECT_TRUE(f.IsPlotted());
    }
    EXPECT_EQ(model.color, 1);
    EXPECT_EQ(model.width, 0);
    EXPECT_EQ(formula.color, 0);
    EXPECT_EQ(formula.width, 1);
    EXPECT_EQ(analysis.color, 2);
}

TEST(CurveFormat, ACurveIsPlottedByItsLineOrItsSymbols)
{
    CURVEFORMAT f;
    EXPECT_FALSE(f.IsPlotted());
    f.symbols = 1;
    EXPECT_TRUE(f.IsPlotted());
    // Clears the symbols, so that only the line decides below.
    f = {};
    f.line = -1; // hidden by a paste or import beyond the hide limit
    EXPECT_FALSE(f.IsPlotted());
}

TEST(CurveFormat, StyleIndicesAreClampedIntoTheirTables)
{
    // The values fill the fields in order: colour 13 is one past its last index 12, width -1 lies
    // below 0, and style 99 is cut to 4.
    CURVEFORMAT f{0, 501, 1, 13, -1, 99, 6, 2, 9, 4, 1, 1, 1, 0};
    ClampStyleIndices(f);
    EXPECT_EQ(f.color, 12);
    EXPECT_EQ(f.width, 0);
    EXPECT_EQ(f.style, 4);
    EXPECT_EQ(f.shape, 5);
    EXPECT_EQ(f.interior, 1);
    EXPECT_EQ(f.size, 8);
    EXPECT_EQ(f.edge, 3);
    EXPECT_EQ(f.maxPoints, 501); // not a style index
}

} // namespace
