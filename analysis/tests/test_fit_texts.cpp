// The small pieces of the fit's bookkeeping: the merged additional time list,
// the end report's status line, and the helpers they use.
#include <cfloat>
#include <cmath>

#include <gtest/gtest.h>

#include "analysis/FitMath.h"
#include "analysis/FitRunControl.h"
#include "analysis/FitStrings.h"
#include "analysis/MergedTimeList.h"

using namespace analysis;

namespace {

TEST(MergedTimeList, MergesAscendingSourcesWithoutRepeats)
{
    EXPECT_TRUE(MergeTimeLists({}).empty());
    EXPECT_TRUE(MergeTimeLists({{}, {}}).empty());
    // Equal values within and across sources are taken once.
    EXPECT_EQ(MergeTimeLists({{1, 2, 2, 5}, {2, 3}, {}, {0, 5}}), (std::vector<double>{0, 1, 2, 3, 5}));
    // Values are compared as given: two that differ only beyond 14 digits
    // are two entries, each rounded to the same 14-digit value.
    const double a = 0.1, b = 0.1 + 1e-17 * 8;
    ASSERT_NE(a, b);
    EXPECT_EQ(MergeTimeLists({{a}, {b}}), (std::vector<double>{0.1, 0.1}));
    EXPECT_EQ(MergeTimeLists({{1.00000000000001, 1.000000000000011}}), (std::vector<double>{1.0, 1.0}));
}

// The abscissas of an X dataset come in the order the user left them, with
// empty cells among them: the list still ascends, and an empty cell (NaN)
// is no time.
TEST(MergedTimeList, TakesAbscissasInAnyOrderAndLeavesOutEmptyCells)
{
    const double empty = std::nan("");
    EXPECT_EQ(MergeTimeLists({{3, 1, 2}, {0.5, 4}}), (std::vector<double>{0.5, 1, 2, 3, 4}));
    EXPECT_EQ(MergeTimeLists({{empty, 2, empty, 1}, {empty}}), (std::vector<double>{1, 2}));
    EXPECT_TRUE(MergeTimeLists({{empty}}).empty());
}

TEST(MergedTimeList, EquidistantSetsGiveTheirEnds)
{
    EXPECT_EQ(TimeSetValues({2, 0.5, 1.5}), (std::vector<double>{0.5, 1.5}));
    const std::vector<double> tenths = TimeSetValues({11, 0.0, 1.0});
    ASSERT_EQ(tenths.size(), 11u);
    EXPECT_EQ(tenths[3], 0.3);
    EXPECT_EQ(tenths[10], 1.0);
}

TEST(FitMath, ClassifyFormatAndInvert)
{
    EXPECT_EQ(ClassifyDouble(DBL_MAX), 0);
    EXPECT_EQ(ClassifyDouble(-INFINITY), 1);
    EXPECT_EQ(ClassifyDouble(NAN), 2);
    EXPECT_EQ(FormatDuration(3723.25), "1 : 02 : 03.250");

    // A well-conditioned matrix of tiny elements is no singular matrix.
    std::vector<double> tiny = {4e-200, 2e-200, 2e-200, 3e-200};
    ASSERT_TRUE(InvertCurvature(tiny, 2));
    EXPECT_NEAR(tiny[0] * 4e-200 + tiny[1] * 2e-200, 1.0, 1e-12);
    std::vector<double> singular = {1, 2, 2, 4};
    EXPECT_FALSE(InvertCurvature(singular, 2));
    std::vector<double> noEffect = {1, 0, 0, 0}; // the second parameter changes nothing
    EXPECT_FALSE(InvertCurvature(noEffect, 2));
}

struct ReportCase {
    FitEndFacts facts;
    const char* text;
};

TEST(FitEndReport, StatusLineByOutcome)
{
    RegisterFitStrings();
    const ReportCase cases[] = {
        {{-1, false, 3, 0, 0, 10, 2, 1.5, 62.5},
         "Fitting stopped, because the minimum value of the sum of squared "
         "errors has been reached. Total fitting time 0 : 01 : 02.500."},
        {{0, true, 3, 200, 4, 10, 2, 1.5, 62.5}, "Fitting interrupted. Fitting time 0 : 00 : 01.500."},
        {{1, false, 0, 0, 0, 10, 2, 1, 1},
         "Fitting interrupted because of floating-point exceptions (such as division by zero)."},
        {{2, false, 0, 0, 0, 10, 2, 1, 1, {true, 4e-7, 1e-5}},
         "Fitting interrupted because of a failure to compute the entire set of model function values. The model run "
         "with the parameters of the fit ended at t = 4e-007; the fitted data need t = 1e-005."},
        {{2, false, 0, 0, 0, 10, 2, 1, 1, {false, 0, 1e-5}},
         "Fitting interrupted because of a failure to compute the entire set of model function values. The model run "
         "with the parameters of the fit stored no values."},
        {{4, false, 0, 0, 0, 0, 2, 1, 1}, "Fitting is not possible, because the number of fitted points is zero."},
        {{4, false, 0, 0, 0, 1, 2, 1, 1},
         "Fitting is not possible, because the number of fitted points (1) is less "
         "than the number of varied parameters (2)."},
        {{3, false, 5, 0, 0, 1, 2, 1, 1}, ""},
        {{0, false, 0, 0, 0, 1, 2, 1, 1}, ""},
        {{0, false, 0, 1, 1, 1, 2, 2, 2}, "One simplex iteration done. Duration of this stage 0 : 00 : 02.000."},
        {{0, false, 0, 7, 7, 1, 2, 2, 2}, "7 simplex iterations done. Duration of this stage 0 : 00 : 02.000."},
        {{0, false, 1, 0, 0, 1, 2, 2, 2},
         "One Levenberg-Marquardt iteration done. Duration of this stage 0 : 00 : 02.000."},
        {{0, false, 1, 1, 1, 1, 2, 2, 2},
         "1 Levenberg-Marquardt iteration and 1 simplex iteration done. Duration of "
         "this stage 0 : 00 : 02.000."},
        {{0, false, 1, 9, 9, 1, 2, 2, 2},
         "1 Levenberg-Marquardt iteration and 9 simplex iterations done. Duration "
         "of this stage 0 : 00 : 02.000."},
        {{0, false, 20, 0, 0, 1, 2, 2, 2},
         "20 Levenberg-Marquardt iterations done. Duration of this stage 0 : 00 : 02.000."},
        {{0, false, 20, 1, 1, 1, 2, 2, 2},
         "20 Levenberg-Marquardt iterations and 1 simplex iteration done. Duration "
         "of this stage 0 : 00 : 02.000."},
        {{0, false, 20, 200, 200, 1, 2, 2, 2},
         "20 Levenberg-Marquardt iterations and 200 simplex iterations done. "
         "Duration of this stage 0 : 00 : 02.000."},
    };
    for (const ReportCase& c : cases)
        EXPECT_EQ(FitEndReport(c.facts), c.text) << "result " << c.facts.result;
}

} // namespace
