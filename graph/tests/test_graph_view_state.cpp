#include "graph/GraphViewState.h"
#include "graph/testing/TestCurves.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(GraphViewState, ANewGraphStartsEmptyWithTheDefaultFormatInEveryModelSlot)
{
    GraphViewState state;
    EXPECT_EQ(state.m_curves.modelFunctionCount(), 0);
    EXPECT_EQ(state.m_curves.modelCurveCount() + state.m_curves.formulaCount() + state.m_curves.freeCurveCount() +
                  state.m_curves.xDatasetCount(),
              0);
    EXPECT_EQ(state.m_curves.modelFamilyCount(), 0); // no model: no function of the family
    for (int f = 0; f < GraphViewState::kMaxCurves; ++f) {
        CURVEFORMAT expected = DefaultModelFormat();
        expected.number = f;
        ASSERT_EQ(state.m_curves.modelFunction(f).format, expected) << f;
        ASSERT_EQ(state.m_curves.modelFunction(f).stroke, GraphViewState::kNoStroke) << f;
    }
    EXPECT_EQ(state.m_modelMaxPoints, 501);
    for (int32_t maxPoints : state.m_layerMaxPoints)
        EXPECT_EQ(maxPoints, 501);
    EXPECT_EQ(state.m_defaultFormulaFormat, DefaultFormulaFormat());
    EXPECT_EQ(state.m_defaultFreeCurveFormat, DefaultFreeCurveFormat());
    EXPECT_EQ(state.m_selectedStroke, -4);
    EXPECT_EQ(state.m_rebuildStrokes, 1);
    EXPECT_EQ(state.m_layoutChanged, 1);
    EXPECT_EQ(state.m_analysisCloseWhenDone, 1);
    EXPECT_EQ(state.m_dataExtents[2], -std::numeric_limits<double>::max());
    EXPECT_EQ(state.m_dataExtents[3], std::numeric_limits<double>::max());
    EXPECT_EQ(state.m_currentTimeIndex, -1);
    EXPECT_EQ(state.m_neighbourTimeIndex, -1);
}

TEST(GraphViewState, ATitleIsCutToItsField)
{
    GraphViewState state;
    state.SetTitle(std::string(1500, 'g'));
    EXPECT_EQ(state.m_title.size(), GraphViewState::kTitleBytes - 1);
}

TEST(GraphViewState, TheFormulasOnAGridOfTheirOwnAreCounted)
{
    GraphViewState graph;
    graph.m_isTimeGraph = 0;
    testcurves::AddFormulas(graph.m_curves, 3);
    graph.m_curves.formula(0).eqData.ownPointCount = 50; // own grid, reads the time
    graph.m_curves.formula(0).code.usesT = 1;
    graph.m_curves.formula(1).eqData.ownPointCount = -20; // on an X link, reads f(x,t)
    graph.m_curves.formula(1).eqData.modelLink = 1;
    graph.m_curves.formula(1).code.usesFx = 1;
    graph.m_curves.formula(2).eqData.ownPointCount = 10; // own grid, reads nothing of the model, not compiled
    graph.m_curves.formula(2).eqData.errorFlag = 1;
    graph.CountFormulas();
    EXPECT_EQ(graph.m_ownGridFormulaCount, 2);
}

// A new formula comes before the free curves, whose curve numbers grow: the
// legend's rows name them by those numbers and must be built anew.
TEST(GraphViewState, ANewFormulaOutdatesTheLegend)
{
    GraphViewState graph;
    testcurves::AddFreeCurves(graph.m_curves, {0.0, 1.0}, 1);
    graph.m_hasLegend = 1;
    graph.m_legendOutdated = 0;
    graph.AppendFormula(FormulaCurve{}, true);
    EXPECT_EQ(graph.m_legendOutdated, 1);
}

} // namespace
