/*
 * Checks how columns of numbers become free curves of a graph. A request carries the columns, an
 * optional format to copy and the X dataset to join; CreateFreeCurves consumes it, adds or reuses
 * the dataset, appends the curves and reports what it added and showed. ResampleOntoXDataset fits
 * values to an existing dataset, and ConstantFreeCurves builds a request for curves that start
 * from no data, which goes through the same creation step. DrawsFreeCurvesFrom tells whether
 * curves from a given index on affect the drawing.
 */
#include "graph/FreeCurveCreation.h"
#include "graph/testing/TestCurves.h"

#include "core/GraphRecord.h"
#include "graph/GraphViewState.h"

#include <gtest/gtest.h>

using plotdata::ColumnMode;
using plotdata::PlotColumns;

namespace {

// Builds named curves over a shared x column. The point count is read before x is moved from,
// because the moved vector no longer has a dependable size. A direction of -1 marks descending x.
PlotColumns columns(std::vector<double> x, std::vector<std::vector<double>> curves, int32_t direction = 1)
{
    PlotColumns c;
    c.xTitle = "t";
    for (size_t i = 0; i < curves.size(); ++i)
        c.names.push_back("c" + std::to_string(i));
    c.points = static_cast<int64_t>(x.size());
    c.x = std::move(x);
    c.curves = std::move(curves);
    c.direction = direction;
    return c;
}

// An xDataset of -1 asks for a new X dataset; 0 or more links the curves to that existing one.
FreeCurveRequest request(PlotColumns c, int32_t xDataset = -1)
{
    FreeCurveRequest r;
    r.columns = std::move(c);
    r.xDataset = xDataset;
    return r;
}

// The limit is the number of curves the graph may show before new ones are created hidden.
GraphViewState graphWithLimit(int32_t limit)
{
    GraphViewState s;
    s.m_hideNewCurvesLimit = limit;
    return s;
}

} // namespace

TEST(CreateFreeCurves, NewXDatasetFromDescendingColumnsWithTheCopiedFormat)
{
    GraphViewState s = graphWithLimit(10);
    CURVEFORMAT copied;
    copied.maxPoints = 77;
    copied.color = 2;
    copied.line = 1;
    FreeCurveRequest r = request(columns({3, 2, 1}, {{30, 20, 10}, {3, 2, 1}}, -1));
    r.format = copied;
    const FreeCurveResult result = CreateFreeCurves(s, std::move(r));
    EXPECT_EQ(result.first, 0);
    EXPECT_EQ(result.created, 2);
    EXPECT_EQ(result.shown, 2);
    // Three arrays are new, the x values and two curves, each with 3 doubles of 8 bytes.
    EXPECT_EQ(result.addedBytes, 8 * 3 * 3);
    ASSERT_EQ(s.m_curves.xDatasetCount(), 1);
    // Descending x is stored ascending, and each curve is reversed with it so the pairs hold: x =
    // 1 still goes with 10.
    EXPECT_EQ(s.m_curves.xDataset(0).values, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(s.m_curves.xDataset(0).name, "t");
    EXPECT_EQ(s.m_curves.xDataset(0).maxPoints, 77);
    // Members hold free curves as complements (~0 is free curve 0) and formulas as plain indexes,
    // so both kinds fit in one list.
    EXPECT_EQ(s.m_curves.xDataset(0).members, (std::vector<int32_t>{~0, ~1}));
    EXPECT_EQ(s.m_curves.freeCurve(0).values, (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(testcurves::Fields(s.m_curves.freeCurves(), &FreeCurve::name), (std::vector<std::string>{"c0", "c1"}));
    EXPECT_EQ(s.m_curves.freeCurve(0).format, copied); // the first keeps the copied look exactly
    EXPECT_NE(s.m_curves.freeCurve(1).format.color, copied.color);
    EXPECT_EQ(s.m_curves.shownCurves(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(s.m_curveCount, 2);
}

TEST(CreateFreeCurves, HideLimitAndSinglePointCurves)
{
    struct Case {
        // A zero or negative limit hides all three new curves, 2 shows the first two, and 9 leaves
        // room for all. In an empty graph the import rule gives the same count for limit 2.
        int32_t limit;
        bool importRule;
        int32_t shown;
    } cases[] = {{0, false, 0}, {-3, false, 0}, {2, false, 2}, {2, true, 2}, {9, false, 3}};
    for (const Case& c : cases) {
        GraphViewState s = graphWithLimit(c.limit);
        FreeCurveRequest r = request(columns({1}, {{1}, {2}, {3}}));
        r.showForFreePlaces = c.importRule;
        EXPECT_EQ(CreateFreeCurves(s, std::move(r)).shown, c.shown) << c.limit;
        for (int32_t v = 0; v < 3; ++v) {
            const CURVEFORMAT& f = s.m_curves.freeCurve(v).format;
            // One value: symbols only; hidden curves keep their look negated.
            EXPECT_EQ(f.line, 0);
            EXPECT_EQ(f.symbols, v < c.shown ? 1 : -1) << c.limit << " curve " << v;
        }
    }
}

// A copied look drawn with a line and its symbols off (negative) is hidden
// with neither drawn: the curve out of the drawing order is not plotted, as
// a project saved and opened again reads it.
TEST(CreateFreeCurves, AHiddenCurveOfACopiedLookWithSymbolsOffIsNotPlotted)
{
    GraphViewState s = graphWithLimit(0);
    CURVEFORMAT copied;
    copied.line = 1;
    copied.symbols = -2;
    FreeCurveRequest r = request(columns({1, 2}, {{1, 2}}));
    r.format = copied;
    EXPECT_EQ(CreateFreeCurves(s, std::move(r)).shown, 0);
    EXPECT_TRUE(s.m_curves.shownCurves().empty());
    EXPECT_FALSE(s.m_curves.freeCurve(0).format.IsPlotted());
    // Hiding negates the line that was on, but the symbols are already negative and stay so.
    // Flipping their sign would give 2 and make the hidden curve plotted.
    EXPECT_EQ(s.m_curves.freeCurve(0).format.line, -1);
    EXPECT_EQ(s.m_curves.freeCurve(0).format.symbols, -2);
}

// Free curves 1 and on are new: the graph draws something of them when one
// is shown or a shown formula that compiled reads one.
TEST(DrawsFreeCurvesFrom, ANewShownCurveOrAShownFormulaReadingOne)
{
    CURVEFORMAT shown;
    shown.line = 1;
    CURVEFORMAT hidden = shown;
    hidden.Hide();
    struct Case {
        const char* what;
        CURVEFORMAT oldCurve, newCurve;
        std::vector<int32_t> formulaReads; // free curves, none: no formula
        CURVEFORMAT formula;
        int16_t errorFlag;
        bool drawn;
    } cases[] = {
        {"all hidden", shown, hidden, {}, shown, 0, false},
        {"the new curve shown", hidden, shown, {}, shown, 0, true},
        {"a shown formula reads it", hidden, hidden, {0, 1}, shown, 0, true},
        {"a shown formula reads the old one", hidden, hidden, {0}, shown, 0, false},
        {"a hidden formula reads it", hidden, hidden, {1}, hidden, 0, false},
        {"a formula with an error", hidden, hidden, {1}, shown, 1, false},
    };
    for (const Case& c : cases) {
        CurveSet curves;
        // The two calls append free curve 0, the old one, and then free curve 1, the new one, so
        // the order decides which format belongs to which.
        testcurves::AddFreeCurves(curves, {0, 1}, 1, {}, c.oldCurve);
        testcurves::AddFreeCurves(curves, {0, 1}, 1, {}, c.newCurve);
        if (!c.formulaReads.empty()) {
            testcurves::AddFormulas(curves, 1, c.formula);
            // The reads are set by hand in place of compiling a formula; the entries are free
            // curve indexes, so only 1 refers to a new curve.
            curves.formula(0).code.fcUsed = c.formulaReads;
            curves.formula(0).eqData.errorFlag = c.errorFlag;
        }
        EXPECT_EQ(DrawsFreeCurvesFrom(curves, 1), c.drawn) << c.what;
    }
}

TEST(CreateFreeCurves, LinkedCurvesJoinBeforeTheFormulaMembersAndAreResampled)
{
    GraphViewState s = graphWithLimit(10);
    CreateFreeCurves(s, request(columns({0, 1, 2}, {{5, 6, 7}})));
    s.m_curves.xDataset(0).members.push_back(0); // a formula on the same X dataset
    // The columns have points at x = 0 and 2 only, while dataset 0 has 0, 1 and 2. The middle
    // value is interpolated, so {0, 20} becomes {0, 10, 20}.
    const FreeCurveResult result = CreateFreeCurves(s, request(columns({0, 2}, {{0, 20}, {1, 1}}), 0));
    EXPECT_EQ(result.first, 1);
    EXPECT_EQ(s.m_curves.xDatasetCount(), 1);
    // The new curves go in after the free curve already there and before the formula, which stays
    // last.
    EXPECT_EQ(s.m_curves.xDataset(0).members, (std::vector<int32_t>{~0, ~1, ~2, 0}));
    EXPECT_EQ(s.m_curves.freeCurve(1).values, (std::vector<double>{0, 10, 20}));
    EXPECT_EQ(s.m_curves.freeCurve(2).values, (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(testcurves::Fields(s.m_curves.freeCurves(), &FreeCurve::xLink), (std::vector<int32_t>{0, 0, 0}));
    // No x values are added for a linked request. The size counts the resampled curves, two of 3
    // values, not the 2 points that came in.
    EXPECT_EQ(result.addedBytes, 8 * 2 * 3);
}

// A formula alone in its X dataset has an independent set of values; curves
// that join it turn that set into an X dataset the formula shares, and its
// record keeps the number of values negated, with the formula's largest
// number of points as the set's common one.
TEST(CreateFreeCurves, CurvesJoiningAFormulasOwnSetMakeItAnXDatasetItShares)
{
    GraphViewState s = graphWithLimit(10);
    XDataset own;
    own.values = {0, 1, 2, 3};
    s.m_curves.AddXDataset(std::move(own));
    FormulaCurve formula;
    formula.xLink = ~0;
    formula.eqData.ownPointCount = -100;
    // A positive link equal to the 4 values marks the set as the formula's own; the negative point
    // count says that the axis range is not in use.
    formula.eqData.xDatasetLink = 4;
    formula.format.maxPoints = 77;
    // The dataset is added before this call so that the formula can join its members.
    s.m_curves.AppendFormula(std::move(formula), true);
    PlotColumns values;
    values.curves = {{5, 6, 7, 8}};
    values.names = {"joined"};
    values.points = 4;
    FreeCurveRequest linked = request(std::move(values), 0);
    // The columns carry no x of their own here: each one is a curve, and its 4 values match the
    // dataset's 4 points.
    linked.mode = ColumnMode::AllCurves;
    CreateFreeCurves(s, std::move(linked));
    EXPECT_EQ(s.m_curves.xDataset(0).members, (std::vector<int32_t>{~0, 0}));
    EXPECT_EQ(s.m_curves.formula(0).eqData.xDatasetLink, -4);
    EXPECT_EQ(s.m_curves.xDataset(0).maxPoints, 77);
}

TEST(CreateFreeCurves, ColumnTitlesAreCutToTheNameField)
{
    GraphViewState s = graphWithLimit(10);
    PlotColumns c = columns({1}, {{1}, {2}});
    // The explicit length of 3 keeps the null inside the string; without it the literal would
    // already end at "a".
    c.names = {std::string(3000, 'n'), std::string("a\0b", 3)};
    CreateFreeCurves(s, request(std::move(c)));
    // A name keeps at most kNameBytes - 1 characters and also ends at its first null.
    EXPECT_EQ(s.m_curves.freeCurve(0).name.size(), GraphFreeCurveRecord::kNameBytes - 1);
    EXPECT_EQ(s.m_curves.freeCurve(1).name, "a");
}

TEST(ResampleOntoXDataset, EqualValuesStayAndOthersAreInterpolated)
{
    std::vector<std::vector<double>> curves = {{1, 2, 3}, {4, 5, 6}};
    // True means the x values matched and the curves were left as they were, so the next call
    // starts from the same numbers.
    EXPECT_TRUE(ResampleOntoXDataset({0, 1, 2}, curves, {0, 1, 2}));
    EXPECT_EQ(curves[1], (std::vector<double>{4, 5, 6}));

    EXPECT_FALSE(ResampleOntoXDataset({0, 1, 2}, curves, {-1, 0.5, 1.5, 3}));
    // Outside the old range the end segments are extended. With a slope of 1, x = -1 gives 1 - 1 =
    // 0 and x = 3 gives 3 + 1 = 4.
    EXPECT_EQ(curves[0], (std::vector<double>{0, 1.5, 2.5, 4}));
    EXPECT_EQ(curves[1], (std::vector<double>{3, 4.5, 5.5, 7}));

    std::vector<std::vector<double>> single = {{7}, {8}};
    EXPECT_FALSE(ResampleOntoXDataset({5}, single, {0, 1}));
    // One point has no slope, so its value is repeated for each new x.
    EXPECT_EQ(single, (std::vector<std::vector<double>>{{7, 7}, {8, 8}}));
}

TEST(ConstantFreeCurves, CurvesFromNothingTakeEvenValuesAndTheSmallestFreeNames)
{
    GraphViewState s = graphWithLimit(2);
    ConstantCurves three;
    three.count = 3;
    three.points = 5;
    three.xMin = 0.0;
    three.xMax = 2.0;
    three.yMax = 1.0;
    three.xName = "t";
    // The listed names count as taken: A1 is free, A2 is skipped, then A3 and A4 follow.
    const FreeCurveResult result = CreateFreeCurves(s, ConstantFreeCurves(s, three, {"A2", "B1"}));
    ASSERT_EQ(s.m_curves.freeCurveCount(), 3);
    EXPECT_EQ(s.m_curves.xDataset(0).values, (std::vector<double>{0.0, 0.5, 1.0, 1.5, 2.0}));
    EXPECT_EQ(s.m_curves.xDataset(0).name, "t");
    EXPECT_EQ(testcurves::Fields(s.m_curves.freeCurves(), &FreeCurve::name),
              (std::vector<std::string>{"A1", "A3", "A4"}));
    // The curves are spread evenly up to yMax: with three of them the step is 1.0 / 2, so the
    // middle one lies at 0.5. The x values work alike, 5 points over 2.0 giving steps of 0.5.
    EXPECT_EQ(s.m_curves.freeCurve(1).values, std::vector<double>(5, 0.5));
    EXPECT_EQ(s.m_curves.freeCurve(2).values, std::vector<double>(5, 1.0));
    EXPECT_EQ(result.shown, 2); // the hide limit
    EXPECT_FALSE(s.m_curves.freeCurve(2).format.IsPlotted());

    // Linked to the dataset: its values, no new dataset; one value gives a
    // curve drawn as its symbol.
    ConstantCurves linked;
    linked.xDataset = 0;
    linked.yMin = 7.0;
    CreateFreeCurves(s, ConstantFreeCurves(s, linked, {}));
    EXPECT_EQ(s.m_curves.xDatasetCount(), 1);
    // The number of values comes from dataset 0, which has 5 points, and a lone curve lies at
    // yMin.
    EXPECT_EQ(s.m_curves.freeCurve(3).values, std::vector<double>(5, 7.0));
    ConstantCurves single;
    single.points = 1;
    GraphViewState one = graphWithLimit(5);
    CreateFreeCurves(one, ConstantFreeCurves(one, single, {}));
    EXPECT_EQ(one.m_curves.freeCurve(0).format.line, 0);
    EXPECT_EQ(one.m_curves.freeCurve(0).format.symbols, 1);
}
