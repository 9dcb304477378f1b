// Identifier codes, argument counts, call signatures, the operator scanner,
// the number reader, and the sharing rules of the code object.

#include "formula/testing/FakeFormulaContext.h"

#include "formula/IdentifierCodes.h"
#include "platform/StringTable.h"

#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace formula;
using namespace formula::testing;

namespace {

TEST(IdentifierCodes, SignaturesOfBuiltInsSubroutinesAndLibraryFunctions)
{
    // User codes run on from kFirstUserCode in order of registration, subroutines first: vr is +0,
    // four is +1, d2 is +2 and d4 is +3.
    FakeFormulaContext c;
    c.addSubroutine("vr", "a, loc(b)", {kFormalValue, kFormalReference});
    c.addSubroutine("four", "a,b,c,d", {0, 0, 0, 0});
    c.dlls = {{"d2", -2, true}, {"d4", 4, true}};
    // A signature packs one base-5 digit per argument, the first argument lowest. Select has three
    // value arguments: 1 + 5 + 25 = 31. In vr, a value followed by a reference gives 1 + 2 * 5 =
    // 11. Functions with four arguments give 255, as does the code after the last library
    // function.
    struct {
        int code;
        int signature;
    } cases[] = {
        {OpSin, 1},
        {OpArctg2, 6},
        {OpSelect, 31},
        {OpRand, 0},
        {OpInt, 255},
        {OpLoc, 1},
        {OpInvert, 4},
        {OpFind, 1 + 3 * 5 + 1 * 25},
        {kFirstUserCode + 0, 1 + 2 * 5},
        {kFirstUserCode + 1, 255},
        {kFirstUserCode + 2, 2 + 2 * 5},
        {kFirstUserCode + 3, 255},
        {kFirstUserCode + 4, 255},
    };
    for (auto [code, signature] : cases)
        EXPECT_EQ(GetIdentifierSignature(c, code), signature) << code;
}

TEST(IdentifierCodes, LookupOrderAndArgumentCounts)
{
    FakeFormulaContext c;
    c.userArrays = {{"M", 2}};
    // The table below is built for this subroutine, number 0, so its four formals join the names
    // that can be looked up.
    c.addSubroutine("s", "v, loc(r), a[,], f(,)", {0, 1, 3, static_cast<std::uint8_t>(22 + 6)});
    // The library count is stored as -3 but reported as 3 arguments.
    c.dlls = {{"lib", -3, true}};
    IdentifierTable table(c, 0);
    int code = -1;
    // Lookup ignores letter case and surrounding blanks, so SIN and a padded sin reach the same
    // code.
    EXPECT_TRUE(table.LookupIdentifier("SIN", code));
    EXPECT_EQ(code, OpSin);
    EXPECT_TRUE(table.LookupIdentifier("  sin\t", code));
    EXPECT_FALSE(table.LookupIdentifier("v", code)); // value and reference formals are variables
    EXPECT_FALSE(table.LookupIdentifier("r", code));
    EXPECT_TRUE(table.LookupIdentifier("a", code));
    // The offset is the formal's position in the whole list. v and r occupy offsets 0 and 1 even
    // though looking them up fails, so a gets 2.
    EXPECT_EQ(code, kFirstUserCode + 2);
    // One comma between the brackets means two indexes.
    EXPECT_EQ(table.GetArgumentCount(code), 2);
    EXPECT_TRUE(table.LookupIdentifier("f", code));
    EXPECT_EQ(table.GetArgumentCount(code), 2);
    EXPECT_TRUE(table.LookupIdentifier("s", code));
    EXPECT_EQ(code, table.firstSubroutineCode());
    EXPECT_EQ(table.GetArgumentCount(code), 4);
    EXPECT_TRUE(table.LookupIdentifier("lib", code));
    EXPECT_EQ(table.GetArgumentCount(code), 3);
    EXPECT_TRUE(table.LookupIdentifier("m", code));
    EXPECT_EQ(code, table.firstArrayCode());
    EXPECT_TRUE(table.LookupIdentifier("NF", code));
    // Built-in arrays follow the user arrays. With only M defined, they start one place after
    // firstArrayCode.
    EXPECT_EQ(code, table.firstArrayCode() + 1 + ArrNF);
    // The failed lookup overwrites the code left by NF with -1, so a caller can't mistake an old
    // code for a match.
    EXPECT_FALSE(table.LookupIdentifier("nothing", code));
    EXPECT_EQ(code, -1);
    for (int op : {OpAdd, OpEQ, OpArctg2, OpJn, OpYn, OpLdexp, OpFmod, OpGammp, OpMax, OpMin, OpMessage})
        EXPECT_EQ(table.GetArgumentCount(op), 2) << op;
    EXPECT_EQ(table.GetArgumentCount(OpCounterFreq), 0);
    EXPECT_EQ(table.GetArgumentCount(OpSelect), 3);
    EXPECT_EQ(table.GetArgumentCount(OpIntw2), 10);
}

TEST(IdentifierCodes, OperatorScannerAndBindingTable)
{
    // Each row gives the text, the expected opcode and how far the cursor must move. Two-character
    // operators win over their first character: >= consumes 2 and isn't read as > alone. A lone !
    // matches nothing and leaves the cursor at 0.
    struct {
        const char* text;
        int opcode;
        size_t length;
    } cases[] = {
        {"+", OpAdd, 1},      {"-", OpSubtract, 1}, {"/", OpDivide, 1}, {"*", OpMultiply, 1}, {"^", OpPower, 1},
        {"=", OpEquality, 1}, {"==", OpEQ, 2},      {">", OpGT, 1},     {">=", OpGE, 2},      {"<", OpLT, 1},
        {"<=", OpLE, 2},      {"<>", OpNE, 2},      {"!=", OpNE, 2},    {"&", OpAND, 1},      {"|", OpOR, 1},
        {"!", -1, 0},         {"a", -1, 0},
    };
    for (auto c : cases) {
        size_t cursor = 0;
        EXPECT_EQ(ScanOperator(c.text, cursor), c.opcode) << c.text;
        EXPECT_EQ(cursor, c.length) << c.text;
    }
    // The chain runs from tightest to loosest: power, multiply, add, comparison, AND, OR, and
    // finally the single =. Thus a + b < c groups as (a + b) < c.
    EXPECT_GT(OperatorPrecedence(OpPower), OperatorPrecedence(OpMultiply));
    EXPECT_GT(OperatorPrecedence(OpMultiply), OperatorPrecedence(OpAdd));
    EXPECT_GT(OperatorPrecedence(OpAdd), OperatorPrecedence(OpLT));
    EXPECT_GT(OperatorPrecedence(OpLT), OperatorPrecedence(OpAND));
    EXPECT_GT(OperatorPrecedence(OpAND), OperatorPrecedence(OpOR));
    EXPECT_GT(OperatorPrecedence(OpOR), OperatorPrecedence(OpEquality));
    // A function code isn't an infix operator, so it has precedence 0 and isn't left associative.
    EXPECT_EQ(OperatorPrecedence(OpSin), 0);
    EXPECT_TRUE(IsLeftAssociative(OpPower));
    EXPECT_FALSE(IsLeftAssociative(OpEquality));
    EXPECT_FALSE(IsLeftAssociative(OpSin));
}

TEST(IdentifierCodes, NumberReaderNeedsAnOperatorOrSeparatorAfter)
{
    // The return value is the number of characters consumed, and 0 means failure. The separator
    // itself isn't consumed, so "2.5)" gives 3.
    double value = 0;
    EXPECT_EQ(ParseNumberBeforeSeparator("2.5)", value), 3u);
    EXPECT_DOUBLE_EQ(value, 2.5);
    // One leading blank, three characters of number and two trailing blanks make 6; the cursor
    // then rests on the plus sign.
    EXPECT_EQ(ParseNumberBeforeSeparator(" 1e3  + x", value), 6u);
    EXPECT_FALSE(ParseNumberBeforeSeparator("2.5x", value));
    EXPECT_FALSE(ParseNumberBeforeSeparator("   ", value));
    EXPECT_FALSE(ParseNumberBeforeSeparator("x", value));
    std::string trimmed;
    // Blank text isn't reported as a non-number; the function returns true only for text such as
    // "ab" that can't be read.
    EXPECT_FALSE(IsNotNumber("  ", trimmed));
    EXPECT_FALSE(IsNotNumber(" 12 ", trimmed));
    EXPECT_EQ(trimmed, "12");
    EXPECT_TRUE(IsNotNumber("ab", trimmed));
    EXPECT_EQ(FindSign("ab-c+d", 0), 2);
    // The search includes the start index and returns an absolute position: from 3 it passes c and
    // finds the plus at 4.
    EXPECT_EQ(FindSign("ab-c+d", 3), 4);
    EXPECT_EQ(FindSign("abc", 0), -1);
}

// The reader looks only at the number's own characters, yet reads exactly
// what the C conversion reads from the whole text: forms that end on a
// letter (hexadecimal digits, inf, nan(...)), exponents, and text after it.
TEST(IdentifierCodes, NumberReaderReadsWhatTheConversionReads)
{
    const char* const cases[] = {"0x1e+1",   "1e+5x",  "1e+",       "2.5e-3)", ".5",         "0x",
                                 "0x.8p1+2", "0X1P-2", "infinity1", "INF+1",   "nan(abc)+1", "nan(a",
                                 "-.e1",     "+7",     " \n 3",     "1.2.3",   "00012e0012"};
    // In "0x1e+1" the e is a hexadecimal digit, so four characters are read, whereas in "1e+" the
    // exponent has no digits and only the 1 counts.
    for (const char* text : cases) {
        double expected = 0, value = 0;
        const size_t used = platform::parseDouble(text, expected);
        EXPECT_EQ(ReadNumber(text, value), used) << text;
        // Comparing bytes lets two equal NaN patterns match, which == would reject, and tells -0.0
        // from 0.0.
        EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text;
        EXPECT_EQ(NumberTextLength(text), used) << text;
    }
    // Random texts from the characters numbers are made of.
    std::mt19937 random(7);
    // The constant seed makes each run try the same texts, so a failure can be repeated.
    const std::string_view alphabet = "0123456789abcdefxXpPeEinfINFtyNA._()+- \t";
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        for (unsigned n = random() % 14; n > 0; --n)
            text += alphabet[random() % alphabet.size()];
        double expected = 0, value = 0;
        const size_t used = platform::parseDouble(text, expected);
        // Assertions end the test at the first mismatch rather than printing thousands of them.
        ASSERT_EQ(ReadNumber(text, value), used) << text;
        ASSERT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text;
    }
}

TEST(CodeObject, SetConstantGrowsInSteps)
{
    OPDATA code;
    // Capacity is rounded up to a multiple of 100 that holds the index. Index 5 needs 100 slots,
    // index 100 already needs 200, and index 250 needs 300. Constants stored earlier must survive
    // each growth.
    code.SetConstant(5, 1.0);
    EXPECT_EQ(code.valuesCapacity, 100);
    code.SetConstant(100, 2.0);
    EXPECT_EQ(code.valuesCapacity, 200);
    code.SetConstant(250, 3.0);
    EXPECT_EQ(code.valuesCapacity, 300);
    EXPECT_EQ(code.values[5], 1.0);
    EXPECT_EQ(code.values[100], 2.0);
}

TEST(CodeObject, CopiesShareValuesAndSurviveRecompilationOfTheSource)
{
    FakeFormulaContext project;
    // Copying from an object that was never compiled must leave the value table null.
    OPDATA never;
    OPDATA emptyCopy;
    emptyCopy.CopyFrom(never);
    EXPECT_EQ(emptyCopy.values, nullptr);

    CompileOutcome r = compile(project, "y = X + 1");
    OPDATA copy;
    // Set before the copy to show that CopyFrom leaves the target's own flag alone.
    copy.isSubroutine = 1;
    copy.CopyFrom(r.code);
    EXPECT_EQ(copy.isSubroutine, 1); // kept
    r.code.values[SysX] = 41.0;      // a run of the source writes a value
    EXPECT_EQ(copy.values[SysX], 41.0);
    EXPECT_EQ(r.code.valueTableHolders(), 2);

    // Recompiling the source gives it a new table; the copy keeps running on the old one.
    double* copyValues = copy.values;
    EQDATA eq;
    FormulaGraph graph;
    CompileProgram(project, "z = X * 2", &eq, &r.code, &graph, -1, 0);
    EXPECT_NE(r.code.values, copyValues);
    EXPECT_EQ(copy.values[SysX], 41.0);
    // The argument pointers must lead into the retained table too. The first instruction reads X,
    // so its first argument still shows 41.
    EXPECT_EQ(*copy.argPtrs[copy.instructions[0].argStart], 41.0);
}

TEST(CodeObject, SubroutineWithTwentyFormalsMarksEachUsed)
{
    FakeFormulaContext project;
    std::string list, body = "0";
    std::vector<std::uint8_t> bytes(20, kFormalValue);
    // Builds the list "p0, p1, ..." and the body "0+p0+p1+...", so each formal is read exactly
    // once.
    for (int i = 0; i < 20; ++i) {
        list += (i ? ", p" : "p") + std::to_string(i);
        body += "+p" + std::to_string(i);
    }
    project.addSubroutine("big", list, bytes);
    // The final 0 compiles the body as subroutine 0, which brings its formals into scope.
    CompileOutcome r = compile(project, body, Target::Expression, 0);
    ASSERT_EQ(r.eq.errorFlag, 0) << r.eq.message;
    EXPECT_EQ(r.eq.message, "");
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(r.code.formalUsed[i], 1) << i;
}

TEST(CodeObject, DependenciesReachThroughCalledSubroutines)
{
    FakeFormulaContext project;
    project.addSubroutine("inner", "", {});
    project.addSubroutine("outer", "", {});
    CompileOutcome inner = compile(project, "FT2 + rand() + iTime", Target::Expression, 0);
    // A subroutine may read model functions; it has no graph of its own.
    ASSERT_EQ(inner.eq.errorFlag, 0) << inner.eq.message;
    // Callees are compiled and attached first, because a caller's dependencies are gathered from
    // their code. The context holds plain pointers, so inner and outer must outlive the later
    // compilations.
    project.subroutines[0].code = &inner.code;
    CompileOutcome outer = compile(project, "inner() * 2", Target::Expression, 1);
    ASSERT_EQ(outer.eq.errorFlag, 0) << outer.eq.message;
    project.subroutines[1].code = &outer.code;
    CompileOutcome formula = compile(project, "outer()");
    ASSERT_EQ(formula.eq.errorFlag, 0) << formula.eq.message;
    // The formula names only outer, yet inner is marked as well. The FT2, rand and iTime uses
    // inside inner also surface here, and FT2 has index 1.
    EXPECT_EQ(formula.code.subDepends, (std::vector<std::uint8_t>{1, 1}));
    EXPECT_EQ(formula.code.ftDepends[1], 1);
    EXPECT_EQ(formula.code.usesFt, 1);
    EXPECT_EQ(formula.code.usesTimeNumber, 1);
    EXPECT_EQ(formula.code.usesVolatileFunctions, 1);
    EXPECT_EQ(formula.code.dependsOnShared, 1);
    // Called from a plain expression instead of a formula, outer ends with a message, although
    // outer itself compiled without error as subroutine 1.
    CompileOutcome expression = compile(project, "outer()", Target::Expression);
    EXPECT_EQ(expression.eq.message, platform::loadString(2779));
}

} // namespace
