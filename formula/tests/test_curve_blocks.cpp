// Curves evaluated in blocks of points: every point, the value table, the
// parameters and the error records afterwards bit for bit what single
// evaluations leave, for code that runs in blocks (NaNs, infinities and
// powers among them), code that falls back to the point-by-point path, a
// curve written over its abscissas, and a stop that ends a curve between
// blocks.

#include "formula/testing/CurveTestProject.h"

#include "formula/CurveBlocks.h"
#include "formula/RandomGenerator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>

namespace formula::testing {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Special values first, then a sweep; 150 points: the first point, two full
// blocks and a short one.
std::vector<double> abscissas()
{
    std::vector<double> xs = {1, 0, -0.0, -1, 2, 3, 0.5, 1e-310, 1e-170, 1e160, -1e300, kInf, -kInf, std::nan(""), 4};
    while (xs.size() < 150)
        xs.push_back(-20.0 + 0.37 * static_cast<double>(xs.size()));
    return xs;
}

struct Outcome {
    std::vector<std::uint64_t> values;
    std::vector<std::uint64_t> table; // the value table after the last point
    std::vector<std::uint64_t> globals;
    std::vector<std::uint64_t> array;
    std::int32_t errorLine = 0, errorSource = 0, curPos = 0, activations = 0;
};

Outcome finish(Outcome outcome, EvalTestProject& project, const OPDATA& code)
{
    for (int slot = 0; slot < code.nSlots; ++slot)
        outcome.table.push_back(bits(code.values[slot]));
    for (double value : project.context.globalValues)
        outcome.globals.push_back(bits(value));
    for (int i = 0; i < 5; ++i)
        outcome.array.push_back(bits(project.element(0, i)));
    outcome.errorLine = code.errorLine;
    outcome.errorSource = code.errorSource;
    outcome.curPos = code.curPos;
    outcome.activations = code.activations;
    return outcome;
}

Outcome evaluateEach(const char* text, Target target, const std::vector<double>& xs)
{
    auto project = makeCurveProject();
    auto formula = compileFormula(*project, text, target);
    EXPECT_FALSE(formula->outcome.eq.errorFlag) << text << ": " << formula->outcome.eq.message;
    Evaluator evaluator(*project);
    threadRandomGenerator().seed(1);
    EvalRequest request = requestFor(*formula);
    Outcome outcome;
    for (double x : xs) {
        request.x = x;
        evaluator.Evaluate(request);
        outcome.values.push_back(bits(request.result));
    }
    return finish(outcome, *project, formula->outcome.code);
}

Outcome evaluateSequence(const char* text, Target target, const std::vector<double>& xs)
{
    auto project = makeCurveProject();
    auto formula = compileFormula(*project, text, target);
    Evaluator evaluator(*project);
    threadRandomGenerator().seed(1);
    EvalRequest request = requestFor(*formula);
    std::vector<double> out(xs.size());
    EXPECT_EQ(evaluator.EvaluateSequence(request, xs.data(), out.data(), xs.size()), xs.size()) << text;
    Outcome outcome;
    for (double value : out)
        outcome.values.push_back(bits(value));
    return finish(outcome, *project, formula->outcome.code);
}

// Whether the code qualifies for blocks, planned on its own instruction
// stream (the curve stream differs only in skipping invariants).
bool plansBlocks(const char* text, Target target)
{
    auto project = makeCurveProject();
    auto formula = compileFormula(*project, text, target);
    OPDATA& code = formula->outcome.code;
    Activation activation;
    activation.frame.code = &code;
    activation.values = code.values;
    activation.args = code.argPtrs.data();
    activation.instructions = code.instructions.data();
    CurveBlocks blocks;
    return blocks.Plan(activation, target == Target::Expression ? nullptr : &formula->graph);
}

struct BlockCase {
    const char* text;
    bool inBlocks;
    Target target = Target::CoordinateFormula;
};

void PrintTo(const BlockCase& c, std::ostream* out)
{
    *out << c.text;
}

class CurveBlocksCase : public ::testing::TestWithParam<BlockCase> { };

TEST_P(CurveBlocksCase, MatchesSingleEvaluationsBitForBit)
{
    const BlockCase& c = GetParam();
    EXPECT_EQ(plansBlocks(c.text, c.target), c.inBlocks) << c.text;
    const std::vector<double> xs = abscissas();
    const Outcome single = evaluateEach(c.text, c.target, xs);
    const Outcome sequence = evaluateSequence(c.text, c.target, xs);
    EXPECT_EQ(sequence.values, single.values) << c.text;
    EXPECT_EQ(sequence.table, single.table) << c.text;
    EXPECT_EQ(sequence.globals, single.globals) << c.text;
    EXPECT_EQ(sequence.array, single.array) << c.text;
    EXPECT_EQ(sequence.errorLine, single.errorLine) << c.text;
    EXPECT_EQ(sequence.errorSource, single.errorSource) << c.text;
    EXPECT_EQ(sequence.curPos, single.curPos) << c.text;
    EXPECT_EQ(sequence.activations, single.activations) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Formulas, CurveBlocksCase,
    ::testing::Values(BlockCase{"sin(X)*exp(-X^2)+X^3", true},
                      BlockCase{"pi=3.14159265358979\n(g^2/sin(2*pi/h))-g/2", true}, // all invariant
                      BlockCase{"7", true}, BlockCase{"X", true}, BlockCase{"-X", true},
                      BlockCase{"1/X+X/0+(0/0)*X", true},                           // infinities and NaN
                      BlockCase{"abs(0/0)+sqrt(-1-X*X)+abs(0/0)*ln(-1-X*X)", true}, // NaNs of either sign meet
                      BlockCase{"ln(X)+sqrt(X)+lg(X)+arcsin(X)", true},
                      BlockCase{"X^2+X^3+X^0.5+X^-1+2^X+X^X+(-X)^3+0^X", true}, // pow edge cases
                      BlockCase{"(X*1e150)^2+(X*1e-170)^3+(X*1e200)^3", true},  // outside the shortcut's range
                      BlockCase{"g^X+X^g+X^h", true},                           // exponents from parameters
                      BlockCase{"select(X>1,X,-X)+max(X,g)+min(X,h)+arctg2(X,g)+fmod(X,h)+ldexp(X,3)+jn(2,X)", true},
                      BlockCase{"gamma(X)+erf(X)+near(X)+abs(X)+(X==3)+(X!=2)", true},
                      BlockCase{"y=sin(X)\ny*y+g", true}, // a local variable
                      BlockCase{"g=X*2\ng+h", true},      // a parameter written at every point
                      BlockCase{"y=X\ny=y*2\ny+1", true}, // written twice in one point
                      BlockCase{"FT1+X*g", true},         // model data that does not vary with X
                      // Code that runs point by point.
                      BlockCase{"s=0\ni=1\nwhile (i<=10) {\ns=s+X*i\ni=i+1\n}\ns", false},
                      BlockCase{"if (X>1) {\ny=X\n}\nelse y=2\ny", false},
                      BlockCase{"A[X]+g", false}, // run-time errors at some points
                      BlockCase{"rand()*g+X", false}, BlockCase{"bump(1)+X", false},
                      BlockCase{"g=g+X\ng", false},                         // carried from point to point
                      BlockCase{"FX1+X", false}, BlockCase{"FC1+X", false}, // model data read at every X
                      BlockCase{"Sum(g*i+X,i,1,4)", false}, BlockCase{"FT1*g+T", false, Target::TimeFormula}));

TEST(CurveBlocks, WritesTheValuesOverTheAbscissas)
{
    const std::vector<double> xs = abscissas();
    for (const char* text : {"sin(X)*exp(-X^2)+X^3", "X"}) {
        const Outcome single = evaluateEach(text, Target::CoordinateFormula, xs);
        auto project = makeCurveProject();
        auto formula = compileFormula(*project, text);
        Evaluator evaluator(*project);
        EvalRequest request = requestFor(*formula);
        std::vector<double> values = xs;
        ASSERT_EQ(evaluator.EvaluateSequence(request, values.data(), values.data(), values.size()), xs.size());
        std::vector<std::uint64_t> inPlace;
        for (double value : values)
            inPlace.push_back(bits(value));
        EXPECT_EQ(inPlace, single.values) << text;
        EXPECT_EQ(bits(formula->outcome.code.values[SysX]), bits(xs.back())) << text;
        EXPECT_EQ(bits(request.x), bits(xs.back())) << text;
    }
}

TEST(CurveBlocks, StopFlagSetMidCurveEndsTheRunBeforeABlock)
{
    auto project = makeCurveProject();
    auto formula = compileFormula(*project, "sin(X)*exp(-X^2)+X^3");
    const OPDATA& code = formula->outcome.code;
    const std::size_t n = 2'000'000;
    std::vector<double> xs(n);
    for (std::size_t i = 0; i < n; ++i)
        xs[i] = static_cast<double>(i) * 1e-6;
    const double untouched = -7.0;
    std::vector<double> out;
    std::size_t done = 0;
    // The flag comes from another thread a moment after the curve starts;
    // should the curve end before (or the flag come before its first point),
    // it runs again.
    for (int attempt = 0; attempt < 20 && (done == 0 || done == n); ++attempt) {
        formula->outcome.code.Reset();
        Evaluator evaluator(*project);
        std::atomic<bool> stop{false}, started{false};
        EvalRequest request = requestFor(*formula);
        request.stop = &stop;
        out.assign(n, untouched);
        std::thread stopper([&] {
            while (!started)
                std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            stop = true;
        });
        started = true;
        done = evaluator.EvaluateSequence(request, xs.data(), out.data(), n);
        stopper.join();
    }
    ASSERT_GT(done, 0u);
    ASSERT_LT(done, n);
    // The first point runs alone, then whole blocks; the point the stop ended
    // in was bound (its X stands in the table) and the code marked cut off,
    // as a single evaluation leaves it.
    EXPECT_EQ((done - 1) % CurveBlocks::kBlockSize, 0u);
    EXPECT_EQ(code.values[SysX], xs[done]);
    EXPECT_EQ(code.activations, 1);
    for (std::size_t i = done; i < n; ++i)
        ASSERT_EQ(out[i], untouched) << i;

    Evaluator single(*project);
    for (std::size_t i : {std::size_t{0}, std::size_t{1}, done / 2, done - 1}) {
        if (i < done) {
            EXPECT_EQ(bits(out[i]), bits(evaluate(single, *formula, xs[i]))) << i;
        }
    }
}

} // namespace
} // namespace formula::testing
