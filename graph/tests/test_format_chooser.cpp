/*
 * Checks how a curve gets a look that can be told apart from the other curves' looks.
 * FormatsDiffer compares two formats, ChooseLineColour picks a colour from a list of formats in
 * use, and PickDistinctFormat applies such a choice to one curve of a graph. The last test runs in
 * stages on one graph, so each pick sees the formats that earlier picks stored.
 */
#include "graph/FormatChooser.h"

#include "graph/testing/TestCurves.h"

#include <gtest/gtest.h>

namespace {

CURVEFORMAT line(int32_t colour, int32_t width = 0, int32_t style = 0)
{
    CURVEFORMAT f;
    f.line = 1;
    f.color = colour;
    f.width = width;
    f.style = style;
    return f;
}

CURVEFORMAT symbols(int32_t shape, int32_t interior)
{
    CURVEFORMAT f;
    f.symbols = 1;
    f.shape = shape;
    f.interior = interior;
    f.size = 2;
    return f;
}

TEST(FormatsDiffer, WhatTellsTwoCurvesApart)
{
    struct Case {
        const char* what;
        CURVEFORMAT a, b;
        bool differ;
    } cases[] = {
        {"same line", line(1), line(1), false},
        {"colour", line(1), line(2), true},
        {"style", line(1, 0, 0), line(1, 0, 2), true},
        {"hidden lines still compare colour", CURVEFORMAT{},
         [] {
             CURVEFORMAT f;
             f.color = 3;
             return f;
         }(),
         true},
        {"symbol shape", symbols(1, 0), symbols(2, 0), true},
        {"interior of a shape that has one", symbols(1, 0), symbols(1, 1), true},
        {"interior of crosses does not count", symbols(5, 0), symbols(5, 1), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatsDiffer(c.a, c.b), c.differ) << c.what;
}

TEST(ChooseLineColour, TakesAnUnusedColourFirstThenTheLeastUsed)
{
    CURVEFORMAT f = line(1);
    // Colours are tried in the order 1, 2, 3, 0. Here 1, 2 and 3 are taken, so 0 is the first
    // unused one.
    ChooseLineColour({line(1), line(1), line(2), line(3)}, f);
    EXPECT_EQ(f.color, 0);
    ChooseLineColour({line(1), line(0), line(2), line(3), line(2)}, f);
    EXPECT_EQ(f.color, 1) << "all used: the least used, earliest of 1, 2, 3, 0";
    ChooseLineColour({}, f);
    EXPECT_EQ(f.color, 1);
}

TEST(PickDistinctFormat, ANewModelFunctionLooksUnlikeTheShownOnes)
{
    GraphViewState s;
    testcurves::ShowModelFunctions(s.m_curves, {0, 1, 2});
    for (int f = 0; f < 3; ++f)
        s.m_curves.modelFunction(f).format = line(1);
    // Function 0 keeps its look; 1 and 2 are new and choose in turn.
    PickDistinctFormat(s, CurveKind::ModelFunction, 1, s.m_curves.modelFunction(1).format, {2});
    // Function 2 is in the excluded list, so only function 0 with colour 1 counts, and 2 is the
    // first free colour.
    EXPECT_EQ(s.m_curves.modelFunction(1).format.color, 2);
    PickDistinctFormat(s, CurveKind::ModelFunction, 2, s.m_curves.modelFunction(2).format, {});
    EXPECT_EQ(s.m_curves.modelFunction(2).format.color, 3);
    EXPECT_TRUE(IsFormatDistinct(s, CurveKind::ModelFunction, 2, s.m_curves.modelFunction(2).format, {}));

    // No colour is free: the least used, earliest one gets the next line style.
    testcurves::ShowModelFunctions(s.m_curves, {0, 1, 2, 3, 4});
    s.m_curves.modelFunction(3).format = line(0);
    s.m_curves.modelFunction(4).format = line(1);
    PickDistinctFormat(s, CurveKind::ModelFunction, 4, s.m_curves.modelFunction(4).format, {});
    // Functions 0 to 3 hold colours 1, 2, 3 and 0 once each, so the tie goes to 1. Function 0
    // already draws colour 1 in style 0, hence style 1.
    EXPECT_EQ(s.m_curves.modelFunction(4).format.color, 1);
    EXPECT_EQ(s.m_curves.modelFunction(4).format.style, 1);
}

} // namespace
