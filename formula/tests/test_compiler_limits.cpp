// Hostile texts through the real compiler and evaluator: nesting at and past
// the deepest allowed level, programs too long for the code object's
// segment and x-block counts, megabyte lines, long numbers, NUL bytes and
// invalid UTF-8. Each compiles to the right value or is refused with its
// message; none may crash, and the sanitizer build runs them too.

#include "formula/testing/EvalTestProject.h"

#include "formula/Compiler.h"
#include "formula/CompilerMessages.h"
#include "platform/DetachedThread.h"
#include "platform/StringTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <limits>
#include <memory>
#include <ostream>

namespace formula::testing {
namespace {

std::string repeat(std::string_view piece, int count)
{
    std::string text;
    text.reserve(piece.size() * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

// `open` count times, then `inner`, then `close` as often.
std::string nested(std::string_view open, std::string_view inner, std::string_view close, int depth)
{
    return repeat(open, depth) + std::string(inner) + repeat(close, depth);
}

std::string nestedIfBlocks(int depth)
{
    return "s=0\n" + repeat("if (1) {\n", depth) + "s=1\n" + repeat("}\n", depth) + "s";
}

constexpr int kLimit = kMaxNestingDepth;
// Segments: two per if, three per while, one closing the program.
constexpr int kMaxSegments = std::numeric_limits<std::int16_t>::max();
constexpr int kIfsThatFit = (kMaxSegments - 1) / 2;
constexpr int kWhilesThatFit = (kMaxSegments - 1) / 3;
// X blocks: one per read of FX after an assignment of X, one closing.
constexpr int kXBlocksThatFit = std::numeric_limits<std::int16_t>::max() - 1;

// The texts are made when a test runs, not when the table is, so that no
// other test of the program pays for them.
struct HostileCase {
    std::string name;
    std::string (*text)();
    double value = 0;        // the result when the text compiles
    std::uint32_t error = 0; // else the compile error,
    int line = -1;           // reported at this line
    Target target = Target::CoordinateFormula;
};

void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

HostileCase refused(std::string name, std::string (*text)(), std::uint32_t error, int line,
                    Target target = Target::CoordinateFormula)
{
    return HostileCase{std::move(name), text, 0, error, line, target};
}

std::vector<HostileCase> hostileCases()
{
    return {
        {"ParenthesesAtTheLimit", [] { return nested("(", "1", ")", kLimit); }, 1},
        refused(
            "ParenthesesPastTheLimit", [] { return nested("(", "1", ")", kLimit + 1); }, MsgNestingTooDeep, 0),
        refused(
            "TwentyThousandParentheses", [] { return "y=1\n" + nested("(", "1", ")", 20000); }, MsgNestingTooDeep, 1),
        {"CallsAtTheLimit", [] { return nested("max(1,", "2", ")", kLimit); }, 2},
        refused(
            "CallsPastTheLimit", [] { return nested("max(1,", "2", ")", kLimit + 1); }, MsgNestingTooDeep, 0),
        refused(
            "TwentyThousandNestedSin", [] { return nested("sin(", "1", ")", 20000); }, MsgNestingTooDeep, 0),
        {"IndicesAtTheLimit", [] { return nested("V[", "1", "]", kLimit); }, 1},
        refused(
            "IndicesPastTheLimit", [] { return nested("V[", "1", "]", kLimit + 1); }, MsgNestingTooDeep, 0),
        // The header's own parentheses come on top of its condition's.
        {"ConditionAtTheLimit", [] { return "s=0\nif " + nested("(", "1", ")", kLimit + 1) + " s=1\ns"; }, 1},
        refused(
            "ConditionPastTheLimit", [] { return "s=0\nif " + nested("(", "1", ")", kLimit + 2) + " s=1\ns"; },
            MsgNestingTooDeep, 1),
        // A sign after "*" is wrapped as (0-...): each written level is two.
        {"WrappedSignsAtTheLimit", [] { return nested("2*-(", "1", ")", kLimit / 2); }, std::ldexp(1.0, kLimit / 2)},
        refused(
            "WrappedSignsPastTheLimit", [] { return nested("2*-(", "1", ")", kLimit / 2 + 1); }, MsgNestingTooDeep, 0),

        {"FortyThousandStatements", [] { return "s=0\n" + repeat("s=s+1\n", 40000) + "s"; }, 40000},
        {"OneLineIfsThatFit", [] { return "s=0\n" + repeat("if (1) s=s+1\n", kIfsThatFit) + "s"; }, kIfsThatFit},
        refused(
            "OneLineIfsPastTheSegments", [] { return "s=0\n" + repeat("if (1) s=s+1\n", kIfsThatFit + 1) + "s"; },
            MsgProgramTooLong, kIfsThatFit + 1),
        {"NestedIfBlocksThatFit", [] { return nestedIfBlocks(kIfsThatFit); }, 1},
        // The last closing brace needs the segment that is one too many.
        refused(
            "NestedIfBlocksPastTheSegments", [] { return nestedIfBlocks(kIfsThatFit + 1); }, MsgProgramTooLong,
            2 * (kIfsThatFit + 1) + 1),
        // The headers alone use up the segments.
        refused(
            "FortyThousandNestedBlocks", [] { return nestedIfBlocks(40000); }, MsgProgramTooLong, kMaxSegments + 1),
        {"WhilesThatFit", [] { return "s=0\n" + repeat("while (s<0) s=1\n", kWhilesThatFit) + "s"; }, 0},
        refused(
            "WhilesPastTheSegments", [] { return "s=0\n" + repeat("while (s<0) s=1\n", kWhilesThatFit + 1) + "s"; },
            MsgProgramTooLong, kWhilesThatFit + 1),
        // FX1 at x = 2 and time index -1 is 1000 + 2 - 1.
        {"XBlocksThatFit", [] { return repeat("X=2\ny=FX1\n", kXBlocksThatFit) + "y"; }, 1001, 0, -1,
         Target::TimeFormula},
        // The closing block is the one too many: it belongs to no line.
        refused(
            "XBlocksPastTheLimit", [] { return repeat("X=2\ny=FX1\n", kXBlocksThatFit + 1) + "y"; }, MsgProgramTooLong,
            -1, Target::TimeFormula),

        {"MegabyteLine", [] { return "1" + repeat("+1", 500000); }, 500001},
        {"MegabyteLineOfSigns", [] { return "1" + repeat("*-1", 333333); }, -1},
        {"FiveThousandDigitNumber", [] { return "0." + repeat("0", 4999) + "1e5000"; }, 1},
        {"FiveThousandDigitOverflow", [] { return repeat("9", 5000) + "+1"; }, std::numeric_limits<double>::infinity()},
        refused(
            "FiveThousandDigitsGluedToAName", [] { return repeat("1", 5000) + "x"; }, MsgUnknownGluedIdentifier, 0),
        // 0x1e is a hexadecimal number whose last digit reads like an exponent.
        {"HexadecimalBeforeASign", [] { return std::string("0x1e+1"); }, 31},

        {"NulInsideNames", [] { return std::string("y\0z = 2\ny\0z + 1", 15); }, 3},
        refused(
            "NulAsAnOperand", [] { return std::string("1 + \0", 5); }, MsgUnknownIdentifier, 0),
        {"InvalidUtf8Names", [] { return std::string("\xff\xfe = 3\n\xff\xfe * 2"); }, 6},
        refused(
            "InvalidUtf8Call", [] { return std::string("\xc3(1)"); }, MsgUnknownFunction, 0),
    };
}

class HostileText : public ::testing::TestWithParam<HostileCase> { };

TEST_P(HostileText, CompilesToItsValueOrIsRefused)
{
    const HostileCase& c = GetParam();
    EvalTestProject project;
    project.addArray("V", {1});
    project.setElement(0, 0, 1.0);
    auto formula = compileFormula(project, c.text(), c.target);
    const CompileOutcome& outcome = formula->outcome;
    if (c.error != 0) {
        EXPECT_EQ(outcome.eq.errorFlag, 1);
        const std::string text = platform::loadString(c.error);
        EXPECT_EQ(outcome.eq.message.substr(0, text.find('%')), text.substr(0, text.find('%'))) << outcome.eq.message;
        EXPECT_EQ(outcome.line, c.line);
        return;
    }
    ASSERT_FALSE(outcome.eq.errorFlag) << outcome.eq.message;
    // The counts the evaluator walks are the lengths of their tables.
    EXPECT_EQ(static_cast<size_t>(outcome.code.nSegments), outcome.code.segEnd.size());
    EXPECT_EQ(static_cast<size_t>(outcome.code.nXBlocks), outcome.code.xBlockEnd.size());
    Evaluator evaluator(project);
    EXPECT_EQ(evaluate(evaluator, *formula, 0), c.value);
    EXPECT_FALSE(hasRuntimeError(formula->outcome.code));
}

INSTANTIATE_TEST_SUITE_P(Limits, HostileText, ::testing::ValuesIn(hostileCases()),
                         [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

TEST(CompilerLimits, MessagesNameTheLimit)
{
    EvalTestProject project;
    auto formula = compileFormula(project, nested("(", "1", ")", kLimit + 1));
    EXPECT_EQ(formula->outcome.eq.message,
              "Error: parentheses, brackets or function calls are nested too deeply (more than 256 levels).");
}

// The deepest statements allowed, of each kind of nesting, compile on a
// stack far smaller than the window thread's and the calculation worker's.
TEST(CompilerLimits, DeepestNestingFitsASmallStack)
{
    constexpr std::size_t kSmallStack = std::size_t(2) << 20;
    const std::string texts[] = {
        nested("(", "1", ")", kLimit),
        nested("max(1,", "2", ")", kLimit),
        nested("V[", "1", "]", kLimit),
        nested("Sum(", "k", ",k,1,2)", kLimit),
        "V[" + nested("V[", "1", "]", kLimit - 1) + "]=2",
    };
    for (const std::string& text : texts) {
        auto outcome = std::make_shared<std::promise<std::string>>();
        std::future<std::string> message = outcome->get_future();
        ASSERT_TRUE(platform::startDetachedThread(
            [outcome, text] {
                EvalTestProject project;
                project.addArray("V", {1});
                auto formula = compileFormula(project, text);
                outcome->set_value(formula->outcome.eq.errorFlag ? formula->outcome.eq.message : "");
            },
            kSmallStack));
        EXPECT_EQ(message.get(), "") << text.substr(0, 20);
    }
}

} // namespace
} // namespace formula::testing
