// The curve path of the evaluator: every point bit for bit what a single
// evaluation yields, with the same error records and side effects, and the
// invariant instructions it computes once per curve.

#include "formula/testing/CurveTestProject.h"

#include "formula/CurveInvariants.h"
#include "formula/RandomGenerator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>

namespace formula::testing {
namespace {

// The trace of one pass over kAbscissas: the values and error lines are taken at each point, the
// rest once after the last point. Values are kept as bits, since a NaN never equals itself as a
// double and 0 would pass for -0.
struct RunRecord {
    std::vector<std::uint64_t> values;
    std::vector<int> errorLines;
    std::vector<double> globals;
    // Bits here too: in the case A[2]=A[2]+X the element has gathered 18 after nine points and
    // turns NaN at the tenth, which must still compare equal between the passes.
    std::vector<std::uint64_t> array;
    std::int32_t activations = 0, curPos = 0, errorSource = 0;
};

// Adds the state that outlives the points, so it has to run after the last one. A side effect lost
// or repeated on the way shows up here even if every point's value agrees.
RunRecord finish(RunRecord record, EvalTestProject& project, const OPDATA& code)
{
    record.globals = project.context.globalValues;
    for (int i = 0; i < 5; ++i)
        record.array.push_back(bits(project.element(0, i)));
    record.activations = code.activations;
    record.curPos = code.curPos;
    record.errorSource = code.errorSource;
    return record;
}

// The order matters, as globals and array elements carry over from point to point. The second 2
// follows a NaN, so anything left over from the point before would make it differ.
const std::vector<double> kAbscissas = {-1, 0, 0.5, 1, 2, 2.5, 3, 4, 6, std::nan(""), 2, 7};

// The reference pass: one full Evaluate per point. Only this pass checks that the text compiles;
// runCurve compiles the same text.
RunRecord runSingle(const char* text, Target target)
{
    // Each pass needs its own project, because formulas write to g and A and would otherwise hand
    // their changes to the other pass.
    auto project = makeCurveProject();
    auto formula = compileFormula(*project, text, target);
    EXPECT_FALSE(formula->outcome.eq.errorFlag) << text << ": " << formula->outcome.eq.message;
    Evaluator evaluator(*project);
    // Both passes start from the same seed, or the cases with rand() would draw different numbers.
    threadRandomGenerator().seed(1);
    EvalRequest request = requestFor(*formula);
    RunRecord record;
    for (double x : kAbscissas) {
        request.x = x;
        // Setting T along with X lets the same abscissas drive coordinate and time formulas.
        request.t = x;
        evaluator.Evaluate(request);
        record.values.push_back(bits(request.result));
        // Read at every point because A[X] fails only at some; the final record alone would not
        // tell which.
        record.errorLines.push_back(formula->outcome.code.errorLine);
    }
    return finish(record, *project, formula->outcome.code);
}

// BeginCurve takes the request once; EvaluatePoint then reads x and t from that same object and
// leaves the result in it. The request must therefore stay alive and in place until EndCurve.
RunRecord runCurve(const char* text, Target target)
{
    auto project = makeCurveProject();
    auto formula = compileFormula(*project, text, target);
    Evaluator evaluator(*project);
    threadRandomGenerator().seed(1);
    EvalRequest request = requestFor(*formula);
    RunRecord record;
    evaluator.BeginCurve(request);
    for (double x : kAbscissas) {
        request.x = x;
        request.t = x;
        evaluator.EvaluatePoint();
        record.values.push_back(bits(request.result));
        record.errorLines.push_back(formula->outcome.code.errorLine);
    }
    evaluator.EndCurve();
    return finish(record, *project, formula->outcome.code);
}

struct CurveCase {
    const char* text;
    Target target = Target::CoordinateFormula;
};

class CurvePath : public ::testing::TestWithParam<CurveCase> { };

TEST_P(CurvePath, MatchesSingleEvaluationsBitForBit)
{
    const CurveCase& c = GetParam();
    RunRecord single = runSingle(c.text, c.target);
    RunRecord curve = runCurve(c.text, c.target);
    EXPECT_EQ(curve.values, single.values) << c.text;
    EXPECT_EQ(curve.errorLines, single.errorLines) << c.text;
    EXPECT_EQ(curve.globals, single.globals) << c.text;
    EXPECT_EQ(curve.array, single.array) << c.text;
    EXPECT_EQ(curve.activations, single.activations) << c.text;
    EXPECT_EQ(curve.curPos, single.curPos) << c.text;
    EXPECT_EQ(curve.errorSource, single.errorSource) << c.text;
}

// Some cases reach an instruction late: cos(h) and exp(h) first run at the sixth abscissa, 2.5,
// where X>2 holds. Others accumulate: g=g*2 takes g from 1.5 to 6144 over the twelve points.
INSTANTIATE_TEST_SUITE_P(
    Formulas, CurvePath,
    ::testing::Values(CurveCase{"sin(X)*exp(-X^2)+X^3"}, CurveCase{"pi=3.14159265358979\n(g^2/sin(2*pi/h))-g/2"},
                      CurveCase{"s=0\ni=1\nwhile (i<=10) {\ns=s+X*i\ni=i+1\n}\ns"},
                      CurveCase{"y=sin(g)\nif (X>2) {\nz=cos(h)*X+exp(h)\n}\nelse z=2\ny+z"},
                      CurveCase{"s=0\ni=0\nwhile (i<3) {\ns=s+sqrt(h)*i+X\ni=i+1\n}\ns"},
                      CurveCase{"i=0\nwhile (i<2) {\nw=g*2\ni=i+1\n}\nw+X"}, // an invariant inside a loop
                      CurveCase{"g=g*2\nh*X"},                               // a global written at every point
                      CurveCase{"c=g+h\nc^3+X"}, CurveCase{"g^2"}, CurveCase{"7"},
                      CurveCase{"A[X]+g"},                                    // run-time errors at some points only
                      CurveCase{"A[2]=A[2]+X\nA[2]*h"},                       // array writes accumulate
                      CurveCase{"twice(X)+twice(g)"}, CurveCase{"bump(1)+X"}, // subroutine calls, one writing a global
                      CurveCase{"FT1+FX2*X+FC1+g"},                           // model data and free curves
                      CurveCase{"rand()*g+X"}, CurveCase{"q=srand(3)\nrand()+g*2"},
                      CurveCase{"Sum(g*i+X,i,1,4)"}, // special built-in with an inner expression
                      CurveCase{"if (X>1) Return(g*h)\nX*h"}, CurveCase{"FT1*g+T", Target::TimeFormula},
                      CurveCase{"X=T*2\nFX1+g*h", Target::TimeFormula}));

// Checks the selection directly, since the comparisons above would also pass if nothing were
// computed ahead.
TEST(CurvePath, FindsTheInstructionsThatDoNotDependOnX)
{
    struct Case {
        const char* text;
        // Instruction indices in ascending order. In sin(g)*X the call is 0 and the product, which
        // needs X, is 1. A variable written twice is ruled out because w=v*2 needs v at 1, while
        // each point ends with v at g.
        std::vector<std::int32_t> invariants;
    } cases[] = {
        {"pi=3.14159265358979\n(g^2/sin(2*pi/h))-g/2", {0, 1, 2, 3, 4, 5, 6, 7}},
        {"sin(X)*exp(-X^2)+X^3", {}},
        {"sin(g)*X", {0}},
        {"i=0\nwhile (i<2) {\nw=g*2\ni=i+1\n}\nw+X", {2}}, // g*2, not the assignment outside the first segment
        {"v=1\nw=v*2\nv=g\nw+v", {}},                      // v is written twice
        {"q=srand(3)\nrand()+g*2", {3}},                   // only g*2: srand and rand are volatile
        {"Message(1,2)*0+g", {}},
        {"g=g*2\nh*X", {}},      // g is written at every point
        {"twice(g)+sin(h)", {}}, // calls could write anything: nothing qualifies
    };
    for (const Case& c : cases) {
        auto project = makeCurveProject();
        auto formula = compileFormula(*project, c.text);
        ASSERT_FALSE(formula->outcome.eq.errorFlag) << c.text << ": " << formula->outcome.eq.message;
        EXPECT_EQ(FindCurveInvariants(formula->outcome.code, 2 + 2 + 2), c.invariants) << c.text;
    }
}

TEST(CurvePath, VolatileBuiltInsRunAtEveryPoint)
{
    auto project = makeCurveProject();
    auto formula = compileFormula(*project, "q=srand(3)\nrand()+g*2");
    Evaluator evaluator(*project);
    EvalRequest request = requestFor(*formula);
    // Equal abscissas, so only the generator can make the values differ.
    std::vector<double> xs(6, 1.0), values(6);
    ASSERT_EQ(evaluator.EvaluateSequence(request, xs.data(), values.data(), xs.size()), xs.size());
    RandomGenerator reference;
    reference.seed(3);
    // The first number after seed 3, plus g*2 with g at 1.5. Running srand only once would let
    // later points draw further numbers.
    const double expected = reference.next() + 3.0;
    for (double value : values)
        EXPECT_EQ(value, expected); // reseeded at every point

    // Without srand in the text, a rand() computed only once would repeat its number. The formula
    // above could not show that, as reseeding yields the same number anyway.
    auto drawing = compileFormula(*project, "rand()+g");
    EvalRequest draw = requestFor(*drawing);
    threadRandomGenerator().seed(9);
    ASSERT_EQ(evaluator.EvaluateSequence(draw, xs.data(), values.data(), xs.size()), xs.size());
    reference.seed(9);
    for (double value : values)
        EXPECT_EQ(value, reference.next() + 1.5); // a new number at every point
}

TEST(CurvePath, StopFlagEndsTheCurveLikeASingleEvaluation)
{
    auto project = makeCurveProject();
    auto formula = compileFormula(*project, "X*2");
    Evaluator evaluator(*project);
    std::atomic<bool> stop{true};
    EvalRequest request = requestFor(*formula);
    request.stop = &stop;
    // The fill of -1 differs from the results 2, 4 and 6, so an output written despite the stop
    // would be noticed.
    std::vector<double> xs = {1, 2, 3}, values(3, -1.0);
    EXPECT_EQ(evaluator.EvaluateSequence(request, xs.data(), values.data(), xs.size()), 0u);
    EXPECT_EQ(values, std::vector<double>(3, -1.0));
    EXPECT_EQ(formula->outcome.code.activations, 1); // marked as cut off, as Evaluate leaves it

    // The evaluator is free again for single evaluations and new curves.
    stop = false;
    // Clears the cut-off mark that the stopped curve left in the code object.
    formula->outcome.code.Reset();
    EXPECT_EQ(evaluate(evaluator, *formula, 4), 8.0);
    // The request still points to the flag, which is now false, so it can be used again unchanged.
    EXPECT_EQ(evaluator.EvaluateSequence(request, xs.data(), values.data(), xs.size()), 3u);
    EXPECT_EQ(values, (std::vector<double>{2, 4, 6}));
}

} // namespace
} // namespace formula::testing
