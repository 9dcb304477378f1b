// The small rules of program windows: titles, colouring, font steps, the
// saved program-window records and the argument values of a formula.
#include "program/ArgumentValues.h"
#include "program/CodeColouring.h"
#include "program/EditorFont.h"
#include "program/GraphFormulas.h"
#include "program/ProgramStrings.h"
#include "program/ProgramTitle.h"

#include "formula/EqData.h"
#include "platform/StringTable.h"

#include <gtest/gtest.h>

namespace program {
namespace {

TEST(ProgramTitle, FormulasShowTheirGraphAndNumberOnRequestAndSubroutinesTheirFormals)
{
    EXPECT_EQ(FormulaTitle(1, 2, "Decay", true, false), "(2,F3)  Decay");
    EXPECT_EQ(FormulaTitle(1, 2, "Decay", true, true), "(2,F3)  Decay *");
    EXPECT_EQ(FormulaTitle(1, 2, "Decay", false, true), "Decay *");
    EXPECT_EQ(SubroutineTitle("FUNC1", "a, loc(b)", false), "FUNC1(a, loc(b))");
    EXPECT_EQ(SubroutineTitle("FUNC1", "", true), "FUNC1() *");
}

std::string Colours(std::u16string_view line)
{
    // One letter per character: n normal, k keyword, c comment, d number.
    std::string out(line.size(), '?');
    const auto blocks = ColourLine(line);
    for (size_t b = 0; b < blocks.size(); ++b) {
        const size_t end = b + 1 < blocks.size() ? blocks[b + 1].start : line.size();
        const char letter = "nkcd"[static_cast<int>(blocks[b].colour)];
        for (size_t i = blocks[b].start; i < end; ++i)
            out[i] = letter;
    }
    return out;
}

TEST(ColourLine, KeywordsNumbersAndComments)
{
    struct Case {
        const char16_t* line;
        const char* colours;
    } cases[] = {
        {u"if (x>1) y=0x1F", "kknnnndnnnndddd"},
        {u"While x", "nnnnnnn"}, // key words are case-sensitive
        {u"12.5e", "ddddd"},
        {u"1.5e+3", "ddddnd"}, // the sign ends the word
        {u"0x", "nn"},
        {u"0xG1", "nnnn"},
        {u"x12", "nnn"},
        {u"a.b1 else", "nnnnnkkkk"},
        {u"y=2 // if 3", "nndnccccccc"},
        {u"//", "cc"},
        {u"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Colours(c.line), c.colours) << std::string(c.colours);
}

TEST(EditorFont, StepsGrowWithTheSizeAndStayWithinTenToForty)
{
    struct Case {
        int points, step, expected;
    } cases[] = {
        {13, 1, 14},  {19, 1, 20},  {20, 1, 22},  {28, 1, 30},  {30, 1, 33},  {33, 1, 36},  {36, 1, 40}, {40, 1, 40},
        {40, -1, 36}, {36, -1, 33}, {31, -1, 28}, {21, -1, 19}, {20, -1, 19}, {10, -1, 10}, {45, 0, 40},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SteppedFontSize(c.points, c.step), c.expected) << c.points << " " << c.step;
    // From 10 the steps reach exactly the sizes offered.
    std::vector<int> reached = {kSmallestFontSize};
    while (reached.back() < kLargestFontSize)
        reached.push_back(SteppedFontSize(reached.back(), 1));
    EXPECT_EQ(reached, std::vector<int>(kFontSizes.begin(), kFontSizes.end()));
    EXPECT_EQ(FontPixelHeight(13, 96), 17);
}

// A new formula's record names X dataset 0 whenever the model provides no
// functions and the graph has free curves; the graph's entry names it only
// when the graph has X datasets, so that a project reopened keeps the link
// it was saved with.
TEST(GraphFormulas, ANewFormulasLinksFollowTheModelAndTheGraphsDatasets)
{
    struct Case {
        bool functions;
        int records, freeCurves, xDatasets;
        int32_t word, entry;
    } cases[] = {{true, 2, 1, 1, 1, 1},   {true, 1, 1, 1, 0, 0},  {false, 0, 1, 1, -1, -1},
                 {false, 0, 1, 0, -1, 0}, {false, 0, 0, 1, 0, 0}, {false, 0, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        const FormulaLinks links = NewFormulaLinks({c.functions, c.records}, c.freeCurves, c.xDatasets);
        EXPECT_EQ(links.word, c.word) << c.functions << " " << c.records << " " << c.freeCurves << " " << c.xDatasets;
        EXPECT_EQ(links.entry, c.entry) << c.functions << " " << c.records << " " << c.freeCurves << " " << c.xDatasets;
    }
}

// Its own grid of 101 points, an independent set of as many in reserve, and
// the analysis settings of a new curve.
TEST(GraphFormulas, ANewFormulaStartsOnItsOwnGridWithTheNewCurveSettings)
{
    CURVEFORMAT format;
    format.line = 3;
    CurveSet curves;
    ASSERT_EQ(curves.AppendFormula(NewFormula("F1", {{true, 2}, 0, 0, format, 4, {}}), true), 0);
    const FormulaCurve& formula = curves.formula(0);
    EXPECT_EQ(formula.eqData.ownPointCount, kNewFormulaPoints);
    EXPECT_EQ(formula.eqData.xDatasetLink, kNewFormulaPoints);
    EXPECT_EQ(formula.eqData.modelLink, 1);
    EXPECT_EQ(formula.xLink, 1);
    EXPECT_EQ(formula.analysis, AnalysisOptionsTemplate());
    EXPECT_EQ(formula.format.line, 3);
    EXPECT_EQ(formula.viewData.graph, 4);
    EXPECT_EQ(formula.viewData.subroutine, -1);
}

TEST(ArgumentValues, IndependentSetsEndExactlyAtTheirLimits)
{
    EXPECT_EQ(IndependentSet(2, 0.0, 1.0), (std::vector<double>{0.0, 1.0}));
    EXPECT_EQ(IndependentSet(1, 3.0, -1.0), (std::vector<double>{3.0}));
    const auto set = IndependentSet(7, 0.1, 0.7);
    ASSERT_EQ(set.size(), 7u);
    EXPECT_EQ(set.front(), 0.1);
    EXPECT_EQ(set.back(), 0.7);
    EXPECT_TRUE(IndependentSet(0, 0.0, 1.0).empty());
}

TEST(ArgumentValues, RefusalsOfACalculation)
{
    RegisterProgramStrings();
    struct Case {
        int n;
        double xMin, xMax;
        bool timeGraph, minEmpty, maxEmpty;
        const char* message; // empty: accepted
    } cases[] = {
        {1, 2.0, 1.0, false, false, false, ""},
        {2, 2.0, 1.0, false, false, false, "When N > 1, xMax can not be less than xMin."},
        {2, 2.0, 1.0, true, false, false, "When N > 1, tMax can not be less than tMin."},
        {0, 0.0, 1.0, false, false, false, "Number of points can not be zero."},
        {5, 0.0, 1.0, false, true, true, "The minimum value input field is empty."},
        {5, 0.0, 1.0, false, false, true, "The maximum value input field is empty."},
        {101, 0.0, 1.0, true, false, false, ""},
    };
    for (const Case& c : cases) {
        const uint32_t refusal = ArgumentRangeRefusal(c.n, c.xMin, c.xMax, c.timeGraph, c.minEmpty, c.maxEmpty);
        EXPECT_EQ(refusal ? platform::loadString(refusal) : std::string(), c.message) << c.n;
    }
}

TEST(ArgumentValues, ResolutionBySetKindAndMode)
{
    ArgumentSource source;
    source.axisMin = -1.0;
    source.axisMax = 1.0;
    source.linked = {40, 0.0, 4.0};
    source.own = {11, 2.0, 3.0};
    const ArgumentRange current{5, 7.0, 8.0};
    struct Case {
        int32_t pointCount, setCount;
        int mode;
        bool linkUnset;
        ArgumentRange expected;
    } cases[] = {
        {101, 0, RangeKept, false, {101, -1.0, 1.0}},      // over the X axis range
        {-20, 20, RangeFromAxis, false, {20, -1.0, 1.0}},  // an independent set taken from the axis
        {-20, -1, RangeKept, false, {40, 0.0, 4.0}},       // a linked set
        {-20, 20, RangeFromLinked, false, {40, 0.0, 4.0}}, // a set following its data
        {-20, 11, RangeKept, false, {11, 2.0, 3.0}},       // the own set kept
        {0, 0, RangeKept, true, {0, 7.0, 8.0}},            // still to be chosen
        {-20, -1, RangeKept, true, {5, 7.0, 8.0}},         // a linked set still to be chosen
    };
    for (const Case& c : cases) {
        source.pointCount = c.pointCount;
        source.setCount = c.setCount;
        source.mode = c.mode;
        source.linkUnset = c.linkUnset;
        const ArgumentRange range = ResolveArgumentRange(source, current);
        EXPECT_EQ(range.n, c.expected.n) << c.pointCount << " " << c.setCount;
        EXPECT_EQ(range.xMin, c.expected.xMin);
        EXPECT_EQ(range.xMax, c.expected.xMax);
    }

    // An independent set chosen and typed in the tools but not made yet has
    // no own set to read: its count and range stay as typed.
    source = {};
    source.pointCount = -20;
    source.setCount = 11;
    const ArgumentRange typed = ResolveArgumentRange(source, current);
    EXPECT_EQ(typed.n, 11);
    EXPECT_EQ(typed.xMin, 7.0);
    EXPECT_EQ(typed.xMax, 8.0);
}

TEST(ArgumentValues, AWindowLinkedToModelDataThatGoTurnsToAnIndependentSet)
{
    struct Case {
        const char* what;
        int32_t pointCount, setCount, link;
        int mode, level;
        std::optional<ArgumentRangeMode> expected;
        int32_t setCountAfter;
    } cases[] = {
        {"model times, all links going", -20, -1, 0, RangeKept, 0, RangeFromLinked, 1},
        {"layer 2's grid, a model of two records", -20, -1, 2, RangeKept, 2, RangeFromLinked, 1},
        {"layer 1's grid, a model of two records", -20, -1, 1, RangeKept, 2, std::nullopt, -1},
        {"an X dataset", -20, -1, ~0, RangeKept, 0, std::nullopt, -1},
        {"over the X axis range", 101, -1, 0, RangeKept, 0, std::nullopt, -1},
        {"an independent set following the model", -20, 20, 0, RangeFromLinked, 0, RangeKept, 7},
        {"an independent set of its own", -20, 20, 0, RangeKept, 0, std::nullopt, 20},
    };
    for (const Case& c : cases) {
        formula::EQDATA record;
        record.ownPointCount = c.pointCount;
        record.xDatasetLink = c.setCount;
        record.modelLink = c.link;
        EXPECT_EQ(IndependentSetForModelLink(record, c.mode, 7, c.level), c.expected) << c.what;
        EXPECT_EQ(record.xDatasetLink, c.setCountAfter) << c.what;
        EXPECT_EQ(record.ownPointCount, c.pointCount) << c.what;
    }
}

// A time graph's formula that reads f(x,t) functions: every source of its own
// turns to the model's times; one linked to the model's data is on them.
TEST(ArgumentValues, AFormulaReadingFxInATimeGraphTurnsToTheModelsTimes)
{
    struct Case {
        const char* what;
        int32_t pointCount, setCount, link;
        bool changed;
        int32_t pointCountAfter, setCountAfter, linkAfter;
    } cases[] = {
        {"over the X axis range", 101, 101, 1, true, -101, -101, 0},
        {"an independent set", -101, 21, 1, true, -101, -21, 0},
        {"an independent set still to be made", -101, 0, 1, true, -101, -1, 0},
        {"an X dataset", -101, -1, ~0, true, -101, -1, 0},
        {"the model's times", -101, -1, 0, false, -101, -1, 0},
        {"the model's times by the graph's link", -101, -1, 1, false, -101, -1, 1},
    };
    for (const Case& c : cases) {
        formula::EQDATA record;
        record.ownPointCount = c.pointCount;
        record.xDatasetLink = c.setCount;
        record.modelLink = c.link;
        EXPECT_EQ(LinkToModelTimes(record), c.changed) << c.what;
        EXPECT_EQ(record.ownPointCount, c.pointCountAfter) << c.what;
        EXPECT_EQ(record.xDatasetLink, c.setCountAfter) << c.what;
        EXPECT_EQ(record.modelLink, c.linkAfter) << c.what;
    }
}

} // namespace
} // namespace program
