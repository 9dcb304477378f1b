// NIST's nonlinear regression problems through the program's fitting: every
// model, as a formula of the language over its data as a free curve, gives
// the certified residual sum of squares at the certified values; a few of
// the lower difficulty problems are fitted from both starts.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "analysis/testing/NistFit.h"

using namespace analysis::testing;

namespace {

NistProblem Load(const std::string& name)
{
    NistProblem problem;
    std::string error;
    EXPECT_TRUE(ReadNistProblem(std::string(CURVIDOR_NIST_DATA) + "/" + name + ".dat", problem, error)) << error;
    return problem;
}

TEST(NistProblems, CertifiedValuesGiveTheCertifiedSumOfSquares)
{
    for (const std::string& name : NistProblemNames()) {
        const NistProblem problem = Load(name);
        ASSERT_FALSE(problem.x.empty()) << name;
        NistFit fit(problem);
        const double sse = fit.SseAt(problem.certified);
        // Lanczos1's data are exact: at its certified values, printed with 11
        // digits, the residuals are of the order of their last digit.
        const double tolerance = std::max(1e-9 * problem.certifiedSse, name == "Lanczos1" ? 1e-20 : 0.0);
        EXPECT_NEAR(sse, problem.certifiedSse, tolerance) << name;
    }
}

TEST(NistProblems, ReaderRefusesWhatIsNoProblem)
{
    NistProblem problem;
    std::string error;
    EXPECT_FALSE(ReadNistProblem(std::string(CURVIDOR_NIST_DATA) + "/missing.dat", problem, error));
    EXPECT_FALSE(error.empty());
}

TEST(NistProblems, LowerDifficultyProblemsFitToSixDigits)
{
    NistFitSettings settings;
    settings.lmLimit = 1000;
    settings.simplexLimit = 1000;
    settings.options.relStep = 1e-6;
    settings.options.minRelParmChange = 0.0;
    settings.options.minRelSseChangeLm = 0.0;
    settings.options.minRelSseChangeSimplex = 0.0;
    for (const char* name : {"Misra1a", "Chwirut2", "DanWood", "Misra1b"}) {
        const NistProblem problem = Load(name);
        for (int start = 1; start <= 2; ++start) {
            NistFit fit(problem);
            const NistFitOutcome outcome = fit.Fit(start, settings);
            ASSERT_TRUE(outcome.ran) << name;
            EXPECT_LE(outcome.result, 0) << name;
            for (size_t i = 0; i < problem.certified.size(); ++i)
                EXPECT_GE(LogRelativeError(outcome.values[i], problem.certified[i]), 6.0)
                    << name << " start " << start << " b" << i + 1;
        }
    }
}

} // namespace
