// The engine on a small objective of its own: convergence with error
// estimates, refused start values, the singular matrix, trial steps beyond a
// bound, and a run stopped in each phase that continues to the same minimum.
#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/FitEngine.h"
#include "analysis/FitStrings.h"
#include "platform/StringTable.h"

using namespace analysis;

namespace {

// y = a exp(-b x) at 30 points, from a = 3, b = 0.7 with a little noise; with
// `bIgnored` the model does not depend on b at all.
class ExponentialObjective : public FitObjective {
public:
    ExponentialObjective(FittingState& fitting, bool bIgnored = false)
        : m_fitting(fitting)
        , m_bIgnored(bIgnored)
    {
        for (int i = 0; i < 30; ++i) {
            const double x = 0.2 * i;
            m_x.push_back(x);
            m_y.push_back(3.0 * std::exp(-0.7 * x) + 0.01 * std::sin(7.0 * i));
            m_w.push_back(1.0);
        }
    }
    int pointCount() const override { return static_cast<int>(m_x.size()); }
    const std::vector<double>& measuredValues() const override { return m_y; }
    const std::vector<double>& errorFactors() const override { return m_w; }
    int evaluate(const std::vector<std::vector<double>>& vectors, bool derivatives, const std::vector<char>* skip,
                 FitEvaluation& out) override
    {
        ++calls;
        phases.push_back(m_fitting.state().work.phase);
        maxLambda = std::max(maxLambda, m_fitting.state().work.lambda);
        out.sse.assign(vectors.size(), 0.0);
        out.sad.assign(vectors.size(), 0.0);
        out.values.resize(derivatives ? vectors.size() : 0);
        for (size_t b = 0; b < vectors.size(); ++b) {
            if (skip && (*skip)[b]) {
                out.sse[b] = out.sad[b] = DBL_MAX;
                continue;
            }
            evaluatedB.push_back(vectors[b][1]);
            std::vector<double> values(m_x.size());
            for (size_t p = 0; p < m_x.size(); ++p) {
                values[p] = vectors[b][0] * std::exp(-(m_bIgnored ? 0.7 : vectors[b][1]) * m_x[p]);
                const double r = m_y[p] - values[p];
                out.sse[b] += r * r;
                out.sad[b] += std::fabs(r);
            }
            if (derivatives)
                out.values[b] = std::move(values);
        }
        if (calls == stopAtCall)
            m_fitting.setStopRequest(true);
        const bool undefined = undefinedCalls.count(calls), shortRun = shortRunCalls.count(calls);
        if (undefined || shortRun) {
            // As an overflow of the model, or a model run that diverged on
            // its way, would leave it.
            std::fill(out.sse.begin(), out.sse.end(), HUGE_VAL);
            return undefined ? EvaluationNotFinite : EvaluationIncompleteRun;
        }
        return EvaluationDone;
    }

    double Sse(const std::vector<double>& ab) const
    {
        double sse = 0.0;
        for (size_t p = 0; p < m_x.size(); ++p)
            sse += std::pow(m_y[p] - ab[0] * std::exp(-ab[1] * m_x[p]), 2);
        return sse;
    }

    // The least-squares a and b, to the last digits: for a given b the best
    // a is linear; b is where the SSE's derivative, by the envelope theorem
    // 2 a sum(r x exp(-b x)), changes sign.
    std::pair<double, double> Minimum() const
    {
        auto bestA = [&](double b) {
            double num = 0.0, den = 0.0;
            for (size_t p = 0; p < m_x.size(); ++p)
                num += m_y[p] * std::exp(-b * m_x[p]), den += std::exp(-2 * b * m_x[p]);
            return num / den;
        };
        auto slope = [&](double b) {
            const double a = bestA(b);
            double sum = 0.0;
            for (size_t p = 0; p < m_x.size(); ++p)
                sum += (m_y[p] - a * std::exp(-b * m_x[p])) * m_x[p] * std::exp(-b * m_x[p]);
            return sum;
        };
        double low = 0.5, high = 0.9;
        for (int i = 0; i < 200; ++i) {
            const double middle = 0.5 * (low + high);
            (slope(middle) > 0) == (slope(low) > 0) ? low = middle : high = middle;
        }
        return {bestA(low), low};
    }

    int calls = 0;
    int stopAtCall = -1;
    std::set<int> undefinedCalls; // calls where the model is not finite
    std::set<int> shortRunCalls;  // calls whose model run falls short
    std::vector<int> phases;
    std::vector<double> evaluatedB;
    double maxLambda = 0.0;

private:
    FittingState& m_fitting;
    bool m_bIgnored;
    std::vector<double> m_x, m_y, m_w;
};

class RecordingObserver : public FitObserver {
public:
    int showMessage(const std::string& text, unsigned) override
    {
        messages.push_back(text);
        return 1;
    }
    std::vector<std::string> messages;
};

class FitEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterFitStrings();
        records.assign(2, fitting.parameterTemplate());
        for (PARMFITDATA& r : records)
            r.varied = r.listed = 1;
        records[0].initialValue = 1.0;
        records[1].initialValue = 0.2;
    }
    FitRunBlock Block(int lm, int simplex, std::vector<double> values = {1.0, 0.2})
    {
        FitRunBlock block;
        block.values = std::move(values);
        block.parameters = {{-2, 0, &records[0]}, {-2, 1, &records[1]}};
        block.lmLimit = lm;
        block.simplexLimit = simplex;
        return block;
    }
    FitRunBlock Run(FitObjective& objective, FitRunBlock block)
    {
        FitEngine(fitting, objective, observer, {}).Run(block);
        return block;
    }

    FittingState fitting;
    std::vector<PARMFITDATA> records;
    RecordingObserver observer;
};

TEST_F(FitEngineTest, ConvergesAndEstimatesErrors)
{
    ExponentialObjective objective(fitting);
    const FitRunBlock block = Run(objective, Block(50, 200));
    const FitResults& r = fitting.state().results;
    EXPECT_EQ(r.result, FitMinimumReached);
    EXPECT_NEAR(block.values[0], 3.0, 0.01);
    EXPECT_NEAR(block.values[1], 0.7, 0.01);
    EXPECT_EQ(fitting.state().work.phase, FitWork::Completed);
    EXPECT_GT(r.sse, 0.0);
    EXPECT_DOUBLE_EQ(r.ssePerDf, r.sse / 28);
    for (const PARMFITDATA& record : records) {
        EXPECT_GT(record.standardError, 0.0);
        EXPECT_NEAR(record.standardError, std::sqrt(record.variance * record.ssePerDf), 1e-15);
    }
    EXPECT_TRUE(observer.messages.empty());
}

TEST_F(FitEngineTest, ReachesTheMinimumToItsLastDigitsWithTheDefaultDerivativeSteps)
{
    ExponentialObjective objective(fitting);
    const FitRunBlock block = Run(objective, Block(50, 0));
    EXPECT_EQ(fitting.state().results.result, FitMinimumReached);
    const auto [a, b] = objective.Minimum();
    // Derivatives of SSE differences over the default steps (1e-3) would
    // leave both some 2e-7 off; the stop on the SSE change leaves 3e-10.
    EXPECT_NEAR(block.values[0], a, 1e-9 * a);
    EXPECT_NEAR(block.values[1], b, 1e-9 * b);
}

TEST_F(FitEngineTest, UndefinedTrialsAreRejectedAndFailuresKeepTheAcceptedValues)
{
    const struct {
        int lm, simplex;
        std::set<int> undefinedCalls;
        std::set<int> shortRunCalls;
        int result;
    } cases[] = {
        {50, 0, {2, 3}, {}, FitMinimumReached},     // two trials damped further
        {0, 200, {2, 3, 4}, {}, FitMinimumReached}, // vertices taken as beyond a bound
        {50, 0, {1}, {}, FitFloatingPointFailure},  // the start itself
        {50, 0, {}, {2, 3}, FitMinimumReached},     // trials whose model runs fell short: shorter steps
        {0, 200, {}, {2, 3, 4}, FitMinimumReached}, // vertices whose model runs fell short
        {50, 0, {}, {1}, FitIncompleteModelRun},    // the start itself
    };
    for (const auto& c : cases) {
        fitting.state() = FitState();
        SetUp();
        ExponentialObjective objective(fitting);
        objective.undefinedCalls = c.undefinedCalls;
        objective.shortRunCalls = c.shortRunCalls;
        const FitRunBlock block = Run(objective, Block(c.lm, c.simplex));
        const FitResults& r = fitting.state().results;
        EXPECT_EQ(r.result, c.result) << c.lm << " " << c.simplex;
        if (c.result == FitMinimumReached) {
            EXPECT_NEAR(block.values[1], 0.7, 0.01);
            EXPECT_TRUE(observer.messages.empty());
        }
        // The values written back are those the reported SSE belongs to.
        if (r.sse >= 0.0)
            EXPECT_NEAR(objective.Sse(block.values), r.sse, 1e-12 * r.sse) << c.lm << " " << c.simplex;
        else
            EXPECT_EQ(block.values, (std::vector<double>{1.0, 0.2}));
    }
}

TEST_F(FitEngineTest, RefusesUndefinedOrOutOfBoundsStartValuesAndWarnsOnceAboutScales)
{
    ExponentialObjective objective(fitting);
    Run(objective, Block(5, 5, {NAN, 0.2}));
    EXPECT_EQ(fitting.state().results.result, FitInvalidParameters);
    EXPECT_EQ(observer.messages.back(), platform::loadString(fitString::ParametersUndefined));

    records[1].lowerBound = 0.2;
    Run(objective, Block(5, 5));
    EXPECT_EQ(observer.messages.back(), platform::loadString(fitString::ParametersOutsideBounds));
    EXPECT_EQ(objective.calls, 0);

    // Both parameters start at zero without bounds: one warning, both unnormalized.
    records[1].lowerBound = -DBL_MAX;
    records[0].initialValue = records[1].initialValue = 0.0;
    observer.messages.clear();
    Run(objective, Block(5, 0, {1.0, 0.2}));
    ASSERT_EQ(observer.messages.size(), 1u);
    EXPECT_EQ(observer.messages[0], platform::loadString(fitString::NotNormalizedZero));
    EXPECT_EQ(records[0].normalized, 0);
    EXPECT_EQ(records[1].normalized, 0);
    EXPECT_LE(fitting.state().results.result, FitLimitsOrStopped);
}

// The duration that the status line reports is the fit's: the time the user
// takes to read a warning about the scales before the run is left out.
TEST_F(FitEngineTest, TheRunsDurationLeavesOutTheWarningBeforeIt)
{
    class SlowReader : public FitObserver {
    public:
        int showMessage(const std::string&, unsigned) override
        {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            return 1;
        }
    } reader;
    records[0].initialValue = 0.0;
    ExponentialObjective objective(fitting);
    FitRunBlock block = Block(5, 0);
    FitEngine(fitting, objective, reader, {}).Run(block);
    const FitResults& r = fitting.state().results;
    ASSERT_LE(r.result, FitLimitsOrStopped);
    // The fit itself takes a few milliseconds, the wait a whole second: a
    // duration below the wait left the wait out, even on a busy machine.
    EXPECT_LT(static_cast<double>(r.stageTicks) / static_cast<double>(r.ticksPerSecond), 1.0);
}

TEST_F(FitEngineTest, AParameterWithoutEffectGivesTheSingularMatrix)
{
    ExponentialObjective objective(fitting, true);
    Run(objective, Block(20, 0));
    EXPECT_EQ(fitting.state().results.result, FitFloatingPointFailure);
    ASSERT_EQ(observer.messages.size(), 1u);
    EXPECT_EQ(observer.messages[0], platform::loadString(fitString::SingularInIteration));
}

TEST_F(FitEngineTest, TrialsBeyondABoundAreRejectedWithoutEvaluation)
{
    // b's minimum lies near its upper bound; the first steps overshoot it.
    records[1].upperBound = 0.71;
    ExponentialObjective objective(fitting);
    const FitRunBlock block = Run(objective, Block(50, 0));
    EXPECT_GT(objective.maxLambda, 0.001); // rejections made the damping grow
    // Only the half steps of the derivative stencil may lie beyond it.
    for (double b : objective.evaluatedB)
        EXPECT_LT(b, 0.71 + 1e-3);
    EXPECT_LT(block.values[1], 0.71);
    EXPECT_NEAR(block.values[1], 0.7, 0.01);
}

TEST_F(FitEngineTest, AStopInEachPhaseContinuesToTheSameMinimum)
{
    ExponentialObjective reference(fitting);
    const FitRunBlock uninterrupted = Run(reference, Block(3, 40));
    const int totalCalls = reference.calls;
    std::set<int> phasesStopped;
    for (int stopAt = 1; stopAt < totalCalls; ++stopAt) {
        fitting.state() = FitState();
        SetUp();
        ExponentialObjective objective(fitting);
        objective.stopAtCall = stopAt;
        FitRunBlock block = Run(objective, Block(3, 40));
        phasesStopped.insert(objective.phases.back());
        EXPECT_EQ(fitting.state().results.result, FitLimitsOrStopped) << "stop at call " << stopAt;
        // A stop that came before the first iteration leaves a fresh state to start again.
        ExponentialObjective rest(fitting);
        block.lmLimit = 3;
        block = Run(rest, block);
        EXPECT_EQ(fitting.state().results.result, FitMinimumReached) << "stop at call " << stopAt;
        EXPECT_NEAR(block.values[0], uninterrupted.values[0], 1e-3) << "stop at call " << stopAt;
        EXPECT_NEAR(block.values[1], uninterrupted.values[1], 1e-3) << "stop at call " << stopAt;
    }
    for (int phase : {FitWork::InIteration, FitWork::BuildingSimplex, FitWork::Reflection, FitWork::Expansion,
                      FitWork::Contraction})
        EXPECT_TRUE(phasesStopped.count(phase)) << "no stop in phase " << phase;
}

TEST_F(FitEngineTest, AStopPressedOnlyWhileTheErrorsAreComputedLeavesNoStopBehind)
{
    ExponentialObjective reference(fitting);
    Run(reference, Block(3, 500));
    ASSERT_EQ(fitting.state().results.result, FitMinimumReached);
    const double referenceSse = fitting.state().results.sse;

    // The last evaluation of a run is that of the errors.
    fitting.state() = FitState();
    SetUp();
    ExponentialObjective objective(fitting);
    objective.stopAtCall = reference.calls;
    Run(objective, Block(3, 500));
    EXPECT_FALSE(fitting.stopRequested());
    EXPECT_EQ(fitting.state().results.result, FitMinimumReached);
    EXPECT_EQ(fitting.state().work.phase, FitWork::Completed);
    EXPECT_DOUBLE_EQ(fitting.state().results.sse, referenceSse);
    // The errors come from the curvature kept from the iterations.
    for (const PARMFITDATA& record : records)
        EXPECT_GT(record.standardError, 0.0);
}

TEST_F(FitEngineTest, AStopDuringAShrinkResumesTheShrink)
{
    // The simplex rarely shrinks on this objective: a contraction point
    // where the model is undefined forces it, and the shrink is stopped.
    ExponentialObjective reference(fitting);
    Run(reference, Block(0, 500));
    const auto contraction = std::find(reference.phases.begin(), reference.phases.end(), FitWork::Contraction);
    ASSERT_NE(contraction, reference.phases.end());
    const int contractionCall = static_cast<int>(contraction - reference.phases.begin()) + 1;

    fitting.state() = FitState();
    SetUp();
    ExponentialObjective objective(fitting);
    objective.undefinedCalls = {contractionCall};
    objective.stopAtCall = contractionCall + 1;
    FitRunBlock block = Run(objective, Block(0, 500));
    ASSERT_EQ(objective.phases.back(), FitWork::Shrink);
    EXPECT_EQ(fitting.state().results.result, FitLimitsOrStopped);

    ExponentialObjective rest(fitting);
    block = Run(rest, block);
    ASSERT_FALSE(rest.phases.empty());
    EXPECT_EQ(rest.phases.front(), FitWork::Shrink); // the stopped step is evaluated again
    EXPECT_EQ(fitting.state().results.result, FitMinimumReached);
    EXPECT_NEAR(block.values[0], 3.0, 0.01);
    EXPECT_NEAR(block.values[1], 0.7, 0.01);
}

} // namespace
