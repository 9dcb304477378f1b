// The fitting results report, byte for byte; the statistics lines it is
// made of; and the general options with their ranges and rounding.
#include <array>

#include <gtest/gtest.h>

#include "analysis/FitDialogStrings.h"
#include "analysis/FitOptionsEntry.h"
#include "analysis/FitReport.h"
#include "analysis/FitState.h"
#include "analysis/FitStatistics.h"
#include "frame/NumberEntry.h"
#include "platform/testing/ScriptedMessageBoxes.h"

using namespace analysis;

namespace {

// The order of these constants matters: kHead and kValueHead copy kDashes while they are
// initialized, so kDashes has to be defined above them.
const std::string kDashes = "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -\r\n";
// Stops right after "Parameter" because the padding that follows depends on the longest name in
// the rows. A test with names of up to ten characters can append kValueHead directly.
const std::string kHead = "\r\n------------------------ 2024-03-07   9:05:01 -----------------------------\r\n"
                          "                Nonlinear least squares fitting results\r\n" +
    kDashes + "Parameter";
const std::string kValueHead = "      Value          Error\r\n" + kDashes;
const std::string kClosing = "---------------------------------------------------------------------------\r\n";

FitReportFields Fields()
{
    RegisterFitDialogStrings();
    FitReportFields f;
    // One-digit parts show the zero padding: month 3, day 7, minute 5 and second 1 appear as 03,
    // 07, 05 and 01 in kHead, while hour 9 gets no leading zero.
    f.time = {2024, 3, 7, 9, 5, 1};
    return f;
}

// The name column is at least 10 characters wide and is followed by 3 spaces, then a value column
// of 15 and an error column of 13. The reduced sum of squares is left empty here, so the expected
// text has no line for it.
TEST(FitReport, ShortNamesKeepTheNarrowColumnAndEmptyFieldsLeaveTheirLinesOut)
{
    FitReportFields f = Fields();
    f.rows = {{"a", "1.5", "0.02"}, {"tau", "--", "--"}};
    f.points = "12";
    f.parameters = "2";
    f.degrees = "10";
    f.sse = "0.4";
    f.totalIterations = 7;
    f.status = "7 Levenberg-Marquardt iterations done.";
    const std::string expected = kHead + kValueHead +
        "a            1.5            0.02         \r\n"
        "tau          --             --           \r\n" +
        kDashes +
        "Number of fitted points (n): 12\r\n"
        "Number of varied parameters (m): 2\r\n"
        "Number of degrees of freedom (df = n - m): 10\r\n\r\n"
        "Total number of iterations: 7\r\n"
        "Sum of squared errors (taking into account weight factors): 0.4\r\n"
        "Root-mean-square error (sqrt(SSE/n)): 0.182574\r\n"
        "7 Levenberg-Marquardt iterations done.\r\n" +
        kClosing;
    // The root-mean-square error has no field of its own. It comes from the sse and points texts:
    // sqrt(0.4 / 12) = 0.182574.
    EXPECT_EQ(BuildFitReport(f), expected);
}

// The header grows by the name width less the 10 characters it already allows for: 25 - 10 = 15
// spaces. A name of 45 characters is first cut to 40, which gives 40 - 10 = 30.
TEST(FitReport, ALongNameWidensTheColumnAndCutsAtFortyCharacters)
{
    FitReportFields f = Fields();
    const std::string name25(25, 'n');
    f.rows = {{name25, "1", "--"}};
    f.totalIterations = 1;
    std::string report = BuildFitReport(f);
    EXPECT_NE(report.find("Parameter" + std::string(15, ' ') + "      Value"), std::string::npos);
    EXPECT_NE(report.find(name25 + "   1              --           \r\n"), std::string::npos);
    f.rows = {{std::string(45, 'x'), "1", "--"}};
    report = BuildFitReport(f);
    EXPECT_NE(report.find("Parameter" + std::string(30, ' ') + "      Value"), std::string::npos);
    EXPECT_NE(report.find(std::string(40, 'x') + "   1"), std::string::npos);
    // Finding 40 characters would also succeed on an uncut name, so the absence of a run of 41 is
    // what proves the cut.
    EXPECT_EQ(report.find(std::string(41, 'x')), std::string::npos);
}

TEST(FitReport, NothingWithoutRowsAndIterationsAndOnlyTheFrameWithIterations)
{
    FitReportFields f = Fields();
    EXPECT_EQ(BuildFitReport(f), "");
    f.totalIterations = 3;
    // Two rules follow each other here: the one that ends kValueHead and the one that closes the
    // table, with no rows between them.
    EXPECT_EQ(BuildFitReport(f), kHead + kValueHead + kDashes + "Total number of iterations: 3\r\n" + kClosing);
}

// With chi-squared given and sse left empty, the root-mean-square error is taken from chi-squared
// and divides by the points, not the degrees of freedom: sqrt(16 / 4) = 2. The reduced value is 16
// / 3 = 5.33333.
TEST(FitReport, ChiSquaredLinesAndNoRootMeanSquareForAFieldThatIsNoNumber)
{
    FitReportFields f = Fields();
    f.errorsAreSd = true;
    f.rows = {{"a", "1", "0.1"}};
    f.points = "4";
    f.chi2 = "16";
    f.chi2PerDf = "5.33333";
    f.chi2Probability = "0.998";
    f.totalIterations = 2;
    std::string report = BuildFitReport(f);
    EXPECT_NE(report.find("Total number of iterations: 2\r\n"
                          "Chi-squared = 16\r\n"
                          "Reduced chi-squared (Chi^2 / df): 5.33333\r\n"
                          "Root-mean-square error (sqrt(SSE/n)): 2\r\n"
                          "Probability for the chi-squared to be less than the obtained value,\r\n"
                          "     given that the fit model is correct, P(Chi^2|df) = 0.998\r\n"),
              std::string::npos)
        << report;
    // A placeholder is still printed on its own line, but no root can be computed from it, so that
    // derived line disappears.
    f.chi2 = "--";
    report = BuildFitReport(f);
    EXPECT_NE(report.find("Chi-squared = --\r\n"), std::string::npos);
    EXPECT_EQ(report.find("Root-mean-square"), std::string::npos);
}

TEST(FitReport, HoldsEveryRowOfALongList)
{
    FitReportFields f = Fields();
    for (int i = 0; i < 400; ++i)
        f.rows.push_back({"parameter_" + std::to_string(i), "1.23456", "0.000123456"});
    const std::string report = BuildFitReport(f);
    // The longest names have 13 characters, so a row takes 13 + 3 + 15 + 13 characters and a line
    // end, 46 in all. The 400 rows alone make 18400, above the limit of 18000.
    EXPECT_GT(report.size(), 9 * 2000u) << "far beyond a fixed buffer of 2000 characters";
    EXPECT_NE(report.find("parameter_399"), std::string::npos);
    EXPECT_EQ(report.substr(report.size() - kClosing.size()), kClosing);
}

// The same stored sum fills either the sse texts or the chi-squared texts, depending on the flag,
// and the other set stays empty. Degrees of freedom are 10 points less 2 parameters, 8.
TEST(FitStatistics, SseOrChiSquaredFromTheResults)
{
    FitResults r;
    EXPECT_EQ(FitStatisticsOf(r, false, 2).points, "") << "nothing computed yet";
    r.sse = 8.0;
    r.ssePerDf = 1.0;
    r.pointCount = 10;
    FitStatisticsTexts t = FitStatisticsOf(r, false, 2);
    EXPECT_EQ(t.points, "10");
    EXPECT_EQ(t.degrees, "8");
    EXPECT_EQ(t.sse, "8");
    EXPECT_EQ(t.ssePerDf, "1");
    EXPECT_EQ(t.chi2, "");
    t = FitStatisticsOf(r, true, 2);
    EXPECT_EQ(t.chi2, "8");
    EXPECT_EQ(t.chi2PerDf, "1");
    // The regularized incomplete gamma function at df / 2 = 4 and chi-squared / 2 = 4: 1 - exp(-4)
    // * (1 + 4 + 8 + 32/3) = 0.56653.
    EXPECT_EQ(t.chi2Probability, "0.56653"); // P(4, 4)
    EXPECT_EQ(t.sse, "");
}

// Option fields typed as texts.
class TextField : public frame::NumberEditField {
public:
    explicit TextField(std::string text = "")
        : text(std::move(text))
    {
    }
    std::string firstLine() const override { return text; }
    void setText(const std::string& t) override { text = t; }
    void selectAllAndFocus() override { ++focused; }
    std::string text;
    // Counts the calls, so a test can tell that a refused field was focused exactly once.
    int focused = 0;
};

// Starts with each field showing the text of the default option, so a test changes just the fields
// it is about and the rest stay valid.
struct OptionsFixture {
    OptionsFixture()
    {
        const std::array<double, kFitOptionFieldCount> values = FitOptionValues(state.options);
        for (size_t i = 0; i < fields.size(); ++i)
            fields[i].text = FitOptionText(values[i]);
    }
    // Hands over plain pointers to the fixture's own fields, which therefore must outlive the
    // call. The result is false when a field is refused.
    bool Store(bool errorsAreSd = false)
    {
        std::array<frame::NumberEditField*, kFitOptionFieldCount> pointers{};
        for (size_t i = 0; i < fields.size(); ++i)
            pointers[i] = &fields[i];
        return StoreFitOptions(state, pointers, errorsAreSd, nullptr);
    }
    FitState state;
    std::array<TextField, kFitOptionFieldCount> fields;
};

// Both step fields (0 and 1) exclude zero, and the relative ones shown exclude 1 as well. The
// minimum changes accept zero but nothing negative. The cases name a field by its index in the
// options array.
TEST(FitOptions, RelativeStepsOfZeroOrOneAreRefusedAndMinimumChangesMayBeZero)
{
    struct Case {
        size_t field;
        std::string text, message;
    } cases[] = {
        {0, "0", "Relative parameter change must be greater than 0."},
        {0, "1", "Relative parameter change must be less than 1."},
        {1, "0", "Absolute parameter change must be greater than 0."},
        {2, "1", "Minimum relative parameter change must be less than 1."},
        {5, "-1", "Minimum absolute change of SSE can not be less than 0."},
        {3, "x", "Minimum relative change of SSE: Incorrect number format."},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so the count of shown boxes below covers a single Store call.
        ScriptedMessageBoxes boxes;
        OptionsFixture o;
        o.fields[c.field].text = c.text;
        EXPECT_FALSE(o.Store()) << c.text;
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, c.message);
        EXPECT_EQ(o.fields[c.field].focused, 1);
        EXPECT_EQ(o.state.options, FitOptions()) << "nothing stored before all fields are valid";
    }
    ScriptedMessageBoxes boxes;
    OptionsFixture o;
    for (size_t field : {2, 3, 4, 5, 6})
        o.fields[field].text = "0";
    EXPECT_TRUE(o.Store(true));
    EXPECT_EQ(o.state.options.minRelParmChange, 0.0);
    EXPECT_EQ(o.state.options.minAbsSseChangeSimplex, 0.0);
    EXPECT_EQ(o.state.options.errorsAreSd, 1);
}

// Values are compared after rounding to 14 significant digits. The first text has 15,
// 1.00000000000001e-3, and rounds back to 0.001, so it counts as unchanged.
TEST(FitOptions, AStepEqualToFourteenDigitsResetsNothingAndAChangedOneResetsTheEngine)
{
    ScriptedMessageBoxes boxes;
    OptionsFixture o;
    FitWork& w = o.state.work;
    // Marker values that differ from those a reset gives, so that a reset can be noticed.
    w.lambda = 5.0;
    w.lmNoChange = 3;
    o.fields[0].text = "0.00100000000000001";
    EXPECT_TRUE(o.Store());
    EXPECT_EQ(w.lambda, 5.0);
    EXPECT_EQ(w.lmNoChange, 3);
    // An exact comparison: the stored option must not pick up the extra digit either.
    EXPECT_EQ(o.state.options.relStep, 0.001);
    o.fields[0].text = "0.002";
    EXPECT_TRUE(o.Store());
    // This is the lambda a reset sets, not the step: the step is already 0.002 by now.
    EXPECT_EQ(w.lambda, 0.001);
    EXPECT_EQ(w.lmNoChange, 0);
    EXPECT_EQ(o.state.options.relStep, 0.002);
}

// One dataset with the flag is enough, wherever it stands; here it is the second of two, so a
// check of the first alone would fail.
TEST(FitOptions, ErrorFactorsAsDeviationsAreRefusedWhileADatasetDividesItsSse)
{
    FitState state;
    state.functions.resize(1);
    state.functions[0].datasets.resize(2);
    EXPECT_FALSE(AnyDatasetDividesSse(state));
    state.functions[0].datasets[1].divideByPoints = 1;
    EXPECT_TRUE(AnyDatasetDividesSse(state));
}

} // namespace
