#include "graph/FormulaArrayRows.h"
#include "graph/testing/FakeModelData.h"
#include "graph/testing/TestCurves.h"

#include "formula/ArrayData.h"
#include "formula/ArrayElementTypes.h"
#include "formula/Opcodes.h"

#include <gtest/gtest.h>

namespace {

void addFormula(GraphViewState& s, int32_t ownPoints, int32_t link)
{
    FormulaCurve formula;
    formula.eqData.ownPointCount = ownPoints;
    formula.xLink = link;
    s.m_curves.AppendFormula(std::move(formula), false);
}

// A coordinate graph at stored time 0: formula 0 on its own grid of three
// points with values, formula 1 on layer 1's nodes, not computed yet.
struct RowsFixture : ::testing::Test {
    RowsFixture()
    {
        data.times = {0};
        data.SetGrid(1, {0, 1, 2, 3});
        s.m_currentTimeIndex = 0;
        s.m_liveTimeInView = 1;
        addFormula(s, 3, 0);
        addFormula(s, 0, 1);
        s.m_curves.formula(0).x = {0, 0.5, 1};
        s.m_curves.formula(0).y = {5, 6, 7};
        array.extents[2] = 99;
    }
    FakeModelData data;
    GraphViewState s;
    CurvePipeline pipeline{s, data, nullptr, nullptr};
    formula::ARRAYDATA array;
    std::vector<void*> rows;
};

TEST_F(RowsFixture, XFRowsAreEachFormulasAbscissasPaddedWithNullRows)
{
    FillFormulaRows(pipeline, formula::ArrXF, 4, rows);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], s.m_curves.formula(0).x.data());
    ASSERT_NE(rows[1], nullptr);
    EXPECT_EQ(static_cast<const double*>(rows[1])[3], 3.0); // the layer's nodes in place
    EXPECT_EQ(rows[2], nullptr);
    EXPECT_EQ(rows[3], nullptr);

    array.builtInNumber = formula::ArrXF + 1;
    DescribeFormulaRow(pipeline, 1, array);
    EXPECT_EQ(array.extents[2], 4u);
    EXPECT_EQ(array.elementType, formula::ElementDouble);
}

TEST_F(RowsFixture, FARowsAreTheComputedValuesAndAnUncomputedFormulaHasNone)
{
    FillFormulaRows(pipeline, formula::ArrFA, 2, rows);
    EXPECT_EQ(rows[0], s.m_curves.formula(0).y.data());
    EXPECT_EQ(rows[1], nullptr);

    array.builtInNumber = formula::ArrFA + 1;
    DescribeFormulaRow(pipeline, 0, array);
    EXPECT_EQ(array.extents[2], 3u);
    DescribeFormulaRow(pipeline, 1, array);
    EXPECT_EQ(array.extents[2], 0u);
    // A formula the graph does not have leaves the extent for the index walk
    // to refuse.
    array.extents[2] = 99;
    DescribeFormulaRow(pipeline, 2, array);
    EXPECT_EQ(array.extents[2], 99u);
}

// Free curve 0 lies on X dataset 1, whose fourth value has no curve value
// yet; free curve 1 names a dataset the graph does not have.
TEST_F(RowsFixture, XCAndFCRowsAreEachFreeCurvesDatasetAndValues)
{
    for (std::vector<double> values : {std::vector<double>{9}, std::vector<double>{1, 2, 3, 4}}) {
        XDataset set;
        set.values = std::move(values);
        s.m_curves.AddXDataset(std::move(set));
    }
    for (auto [link, values] : {std::pair(1, std::vector<double>{10, 20, 30}), std::pair(5, std::vector<double>{1})}) {
        FreeCurve curve;
        curve.xLink = link;
        curve.values = values;
        s.m_curves.AppendFreeCurve(std::move(curve), false);
    }

    FillFormulaRows(pipeline, formula::ArrXC, 3, rows);
    EXPECT_EQ(rows, (std::vector<void*>{s.m_curves.xDataset(1).values.data(), nullptr, nullptr}));
    FillFormulaRows(pipeline, formula::ArrFC, 2, rows);
    EXPECT_EQ(rows, (std::vector<void*>{s.m_curves.freeCurve(0).values.data(), nullptr}));

    for (int which : {formula::ArrXC, formula::ArrFC}) {
        array.builtInNumber = which + 1;
        DescribeFormulaRow(pipeline, 0, array);
        EXPECT_EQ(array.extents[2], 3u) << "the points the curve has values for";
        EXPECT_EQ(array.elementType, formula::ElementDouble);
        DescribeFormulaRow(pipeline, 1, array);
        EXPECT_EQ(array.extents[2], 0u);
    }
}

} // namespace
