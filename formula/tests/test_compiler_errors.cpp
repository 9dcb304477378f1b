// Every message of the compiler's error table from a text that triggers it,
// with the line the compiler reports.

#include "formula/testing/FakeFormulaContext.h"

#include "formula/CompilerMessages.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <gtest/gtest.h>

using namespace formula;
using namespace formula::testing;

namespace {

// Rows are aggregates that may stop after the line number. {"X*", MsgEndsWithOperator, 0} is
// therefore compiled as a coordinate formula and outside any subroutine.
struct ErrorCase {
    const char* text;
    std::uint32_t id;
    int line;
    Target target = Target::CoordinateFormula;
    // Index into the subroutines of makeProject, whose formals the text may then use: "a = 1" with
    // index 0 is refused because "a" is the formal of "sv". The rows that set it also set
    // Target::Expression.
    int subroutine = -1;
};

// A project with one subroutine of each kind of formal, library functions,
// arrays and a global parameter.
FakeFormulaContext makeProject()
{
    // The order of the addSubroutine calls below is part of the tables: rows select "sv" as 0 and
    // "sf" as 3, so a new subroutine belongs at the end.
    FakeFormulaContext c;
    c.globals = {"g"};
    c.globalValues = {1.0};
    // The number is the count of dimensions. "Mat[1]" therefore has too few indices and "Vec[1,
    // 2]" too many.
    c.userArrays = {{"Vec", 1}, {"Mat", 2}};
    // The -1 of "daddr" still means exactly one argument, but one that must be a variable whose
    // address can be passed: daddr(2) and daddr(FT1) are refused for their kind, daddr() and
    // daddr(qq, 2) for their count. The false of "dmissing" makes a call to it fail with
    // MsgDllNotLoaded.
    c.dlls = {{"dval", 1, true}, {"daddr", -1, true}, {"dmissing", 1, false}};
    c.addSubroutine("sv", "a", {kFormalValue});                                          // 0
    c.addSubroutine("sr", "loc(r)", {kFormalReference});                                 // 1
    // Array kinds start at one dimension, so the bare constant is v[]. The function kind below
    // needs + 1 for one value, so the two offsets do not count alike.
    c.addSubroutine("sa", "v[]", {static_cast<std::uint8_t>(kFormalFirstArray)});        // 2: one-dimensional array
    c.addSubroutine("sf", "f()", {static_cast<std::uint8_t>(kFormalFirstFunction + 1)}); // 3: function of one value
    c.addSubroutine("bad", "", {});                                                      // 4
    // Index 4 exists only after the fifth addSubroutine call. The flag alone makes "z = bad()"
    // fail at the line of the call, without any message of the subroutine itself.
    c.subroutines[4].hasErrors = true;
    return c;
}

class CompilerErrorTable : public ::testing::TestWithParam<ErrorCase> { };

// Flag, status, line and message are compared with EXPECT, so a row that fails one comparison
// still reports the others, which helps to see which check of the compiler answered instead.
TEST_P(CompilerErrorTable, ReportsTheMessageAtTheLine)
{
    const ErrorCase& c = GetParam();
    // Each row gets a project of its own, so nothing one compilation leaves behind can reach the
    // next.
    FakeFormulaContext project = makeProject();
    CompileOutcome r = compile(project, c.text, c.target, c.subroutine);
    EXPECT_EQ(r.eq.errorFlag, 1) << c.text;
    EXPECT_EQ(r.eq.status, 2);
    EXPECT_EQ(r.line, c.line) << c.text << " -> " << r.eq.message;
    // The line is delivered twice, as the result of the compilation and inside the code object,
    // and the two must agree, also for -1.
    EXPECT_EQ(r.code.compileErrorLine, c.line);
    // The message is the one of the id (its fixed start before any placeholder).
    std::string text = platform::loadString(c.id);
    // For a text without a placeholder find gives npos, and substr then keeps the whole text. With
    // one, only the part before '%' is compared; the names filled in are checked by
    // MessagesShowTheOffendingNameAndArgument.
    std::string head = text.substr(0, text.find('%'));
    EXPECT_EQ(r.eq.message.substr(0, head.size()), head) << c.text << " -> " << r.eq.message;
}

// The expected message depends on the target as well as on the text: "X = 1" gives
// MsgNotAssignableInFormula as a coordinate formula but MsgNotAssignableInSubroutine inside
// subroutine 0. Many rows hold more than one fault and so fix the order of the checks: "y(1 = 2"
// must report the parentheses, not what stands before the assignment.
const ErrorCase kErrorCases[] = {
    {"if ( ) y = 1", MsgHeaderEmpty, 0},
    {"if (X > 1) {\ny = 1\n} z = 2", MsgBraceNotLast, 2},
    {"if (a = 1) y = 2", MsgAssignmentInHeader, 0},
    // The header's own test wins over the count of assignments.
    {"if (a = b = 1) y = 2", MsgAssignmentInHeader, 0},
    {"y = 1\nwhile (a = b = 1) y = 2", MsgAssignmentInHeader, 1},
    {"if (X > 0) if (a = b = 1) y = 2", MsgAssignmentInHeader, 0},
    {"y = 1\n*X", MsgBeginsWithOperator, 1},
    {"(y) = 2", MsgBeginsWithParenthesis, 0},
    {")X", MsgMismatchedParentheses, 0},
    {",X", MsgBeginsWithComma, 0},
    {"X*", MsgEndsWithOperator, 0},
    {"X,", MsgEndsWithComma, 0},
    {"(X+1", MsgMismatchedParentheses, 0},
    {"Vec[1", MsgMismatchedBrackets, 0},
    {"Vec[(1]+X)", MsgMismatchedParenthesesOrBrackets, 0},
    {"X + (1, 2)", MsgCommaUsage, 0},
    {"y, z = 1", MsgCommaUsage, 0},
    {"(X)(X)", MsgCloseBeforeOpen, 0},
    {"y(1 = 2", MsgMismatchedParentheses, 0},
    {"y(1) = 2", MsgIllegalBeforeAssignment, 0},
    {"foo(X)", MsgUnknownFunction, 0},
    {"a = b = 3", MsgTwoAssignments, 0},
    {"a + b = 3", MsgOperatorBeforeAssignment, 0},
    {"X ! 1", MsgExclamationUsage, 0},
    {"X + sin", MsgMissingParenthesisAfterFunction, 0},
    {"2 = X", MsgConstantBeforeAssignment, 0},
    {"=X", MsgBeginsWithOperator, 0},
    {"y 2 = X", MsgConstantBeforeAssignment, 0},
    {"(X) 2", MsgCloseBeforeConstant, 0},
    {"a b = 3", MsgIncorrectSyntax, 0},
    {"X + * 2", MsgTwoOperators, 0},
    {"sin(X + )", MsgTwoOperators, 0},
    {"(X) sin(X)", MsgCloseBeforeFunction, 0},
    {"(X) y", MsgCloseBeforeVariable, 0},
    {"X + a.b", MsgUnknownSeparator, 0},
    {"X + 2y", MsgUnknownGluedIdentifier, 0},
    {"X + y", MsgUnknownIdentifier, 0},
    {"rand(X)", MsgTooManyArguments, 0},
    {"y = 1\nif (X > 1) {\ny = 2", MsgKeywordUsage, -1},
    {"else y = 1", MsgKeywordUsage, 0},
    {"X + 1", MsgUninitializedVariable, 0, Target::TimeFormula},
    {"y = FX1", MsgUsedBeforeX, 0, Target::TimeFormula},
    {"a b", MsgSyntaxOrMissingArguments, 0},
    {"X T", MsgTooManyOperands, 0},
    {"T = 1", MsgNotAssignable, 0},
    {"FT1 = 1", MsgNotAssignable, 0},
    {"a = 1", MsgNotAssignable, 0, Target::Expression, 0},
    {"X = 1", MsgNotAssignableInFormula, 0},
    {"y = 1\nz = dmissing(y)", MsgDllNotLoaded, 1},
    {"if (X > 0) {\ny = 1\nif (X > 1) z = 2 }", MsgBraceOfHigherLevel, 2},
    {"y = 1\nz = bad()", MsgErrorsInSubroutine, 1},
    {"Vec = 2", MsgArrayUsedIncorrectly, 0},
    {"B[1] = 2", MsgUnknownArray, 0},
    {"X + Vec", MsgMissingBracketAfterArray, 0},
    {"X + q[1]", MsgUnknownArray, 0},
    {"(X) Vec[1]", MsgCloseBeforeArray, 0},
    {"// nothing", MsgSubroutineEmpty, -1, Target::Expression, 0},
    {"Vec[1] = ", MsgEndsWithOperator, 0},
    {"sr(loc(2))", MsgLocOfConstant, 0},
    {"y = 1\nsr(loc(FT1))", MsgLocOfReadOnly, 1},
    {"sr(loc(a))", MsgLocOfReadOnly, 0, Target::Expression, 0},
    {"sr(loc(X + 1))", MsgLocOfExpression, 0},
    {"daddr(2)", MsgDllArgumentType, 0},
    {"daddr(FT1)", MsgDllReadOnlyArgument, 0},
    {"sr(X)", MsgSubroutineArgumentType, 0},
    {"sin()", MsgTooFewArguments, 0},
    {"max(1, 2, 3)", MsgTooManyArguments, 0},
    {"Mat[1]", MsgTooFewIndices, 0},
    {"Vec[1, 2]", MsgTooManyIndices, 0},
    {"Size(loc(X))", MsgLocOfSystemVariable, 0},
    {"y = 1\nSize(loc(y))", MsgBuiltInArgumentType, 1},
    {"sf(loc(loc))", MsgLocPassedOn, 0},
    {"X = 1", MsgNotAssignableInSubroutine, 0, Target::Expression, 0},
    {"y = FT1", MsgModelFunctionWithoutGraph, 0, Target::Expression},
    {"XC[1, 1, 1] = 2", MsgBuiltInArrayReadOnly, 0},
    // The target of an element assignment is checked with the parentheses,
    // before the assignment operators and the statement's ends.
    {"XC[1, 1, 1] = 2 = 3", MsgBuiltInArrayReadOnly, 0},
    {"B[1] = 2 +", MsgUnknownArray, 0},
    {"Invert(loc(LFT))", MsgBuiltInArrayReadOnly, 0},
    {"Invert(loc(Vec))", MsgBuiltInArgumentType, 0},
    {"TA = 1", MsgBuiltInArrayBeforeAssignment, 0},
    {"sin = 1", MsgBuiltInFunctionBeforeAssignment, 0},
    {"f = 1", MsgFormalFunctionBeforeAssignment, 0, Target::Expression, 3},
    {"sv = 1", MsgSubroutineBeforeAssignment, 0},
    {"dval = 1", MsgDllFunctionBeforeAssignment, 0},
    {"y = T", MsgNamedSystemVariableWithoutGraph, 0, Target::Expression},
    {"daddr(iTime)", MsgDllSystemVariableAddress, 0},
    {"Int(u, T, 0, 1)", MsgSystemVariableAsArgument, 0},
    {"Int(u, nPoints, 0, 1)", MsgSystemVariableAsArgument, 0},
    {"Int(u, 2, 0, 1)", MsgConstantAsArgument, 0},
    {"Int(X, X + 1, 0, 1)", MsgExpressionAsArgument, 0},
    {"sf(loc(sin(X)))", MsgLocFunctionNotClosed, 0},
    {"f(loc(y))", MsgFormalFunctionArgumentType, 0, Target::Expression, 3},
    {"sv(loc(sin))", MsgSubroutineArgumentType, 0},
};

// The rows are named by their index in the table, so a row inserted in the middle renumbers the
// tests after it.
INSTANTIATE_TEST_SUITE_P(AllMessages, CompilerErrorTable, ::testing::ValuesIn(kErrorCases));

// Line -1 and an empty message also describe a successful compilation, so only errorFlag and
// status tell an empty formula apart. An empty subroutine is different: the table expects
// MsgSubroutineEmpty for it.
TEST(CompilerErrors, EmptyFormulaHasErrorFlagAndNoMessage)
{
    FakeFormulaContext project;
    for (const char* text : {"", "   \n\t", "// only a comment\n  // another"}) {
        CompileOutcome r = compile(project, text);
        EXPECT_EQ(r.line, -1);
        EXPECT_EQ(r.eq.errorFlag, 1);
        EXPECT_EQ(r.eq.status, 2);
        EXPECT_EQ(r.eq.message, "");
    }
}

TEST(CompilerErrors, NamesInMessagesAreCutTo50Characters)
{
    FakeFormulaContext project;
    // Sixty characters are ten more than a message shows. The closing quote expected right after
    // the fiftieth proves that the name is cut and not the finished message.
    std::string name(60, 'q');
    CompileOutcome r = compile(project, "X + " + name);
    EXPECT_EQ(r.eq.message, "Unknown identifier \"" + std::string(50, 'q') + "\"");
}

// Here the whole message is compared, including what replaces the placeholders. For "2y" the name
// shown is the glued text with its digit, not just "y".
TEST(CompilerErrors, MessagesShowTheOffendingNameAndArgument)
{
    FakeFormulaContext project = makeProject();
    EXPECT_EQ(compile(project, "foo(X)").eq.message, "Unknown function \"foo\"");
    EXPECT_EQ(compile(project, "X + a?b").eq.message, "Unknown separator '?'");
    EXPECT_EQ(compile(project, "X + 2y").eq.message, "Unknown identifier \"2y\"");
    EXPECT_EQ(compile(project, "sr(X)").eq.message, "Error: wrong argument type (subroutine \"sr\", argument No. 1).");
    // Arguments are numbered from 1 in written order, although those of Int are read from the last
    // to the first. The constant 2 is the third one read here, yet it is reported as No. 2.
    EXPECT_EQ(compile(project, "Int(u, 2, 0, 1)").eq.message,
              "Error: a constant is used as argument No. 2 of function \"Int\".");
}

// Of two faults in a statement the one the reading meets first is told: the
// reading goes from left to right (the arguments of Int ... Root2 from the
// last to the first), finds unknown functions and arrays where their
// parenthesis or bracket opens, and counts a call's arguments at its closing
// parenthesis; names without a parenthesis and the operands' kinds are
// checked only once the whole statement was read.
TEST(CompilerErrors, OfTwoFaultsTheOneReadFirstIsTold)
{
    // In "sin(Qq(1), 2)" the parenthesis of Qq opens before that of sin closes, so the unknown
    // function wins over the count. In "Int(Qq(u), Zz(1), 0, 1)" the backward reading meets Zz
    // first. In "sin(qq, 2)" the plain name waits until the statement is read, so the count wins.
    const struct {
        const char* text;
        const char* message;
        int subroutine = -1;
    } cases[] = {
        // An unknown function or array inside a call with a wrong count.
        {"sin(Qq(1), 2)", "Unknown function \"Qq\""},
        {"max(Qq(1))", "Unknown function \"Qq\""},
        {"sin(max(Qq(1)), 2)", "Unknown function \"Qq\""},
        {"Int(Qq(X), X, 0, 1, 2)", "Unknown function \"Qq\""},
        {"Int(Qq(u), u, 0)", "Unknown function \"Qq\""},
        {"Int(Qq(u), Zz(1), 0, 1)", "Unknown function \"Zz\""},
        {"sv(Qq(1), 2)", "Unknown function \"Qq\""},
        {"sa(Qq[1], 2)", "Unknown array \"Qq\"."},
        {"dval(Qq(1), 2)", "Unknown function \"Qq\""},
        {"daddr()", "Error: a call to function \"daddr\" has too few arguments."},
        {"f(Qq(1), 2)", "Unknown function \"Qq\"", 3},
        {"sr(loc(Qq(1), 2))", "Unknown function \"Qq\""},
        {"Mat[Qq(1)]", "Unknown function \"Qq\""},
        {"Vec[1, Qq[2]]", "Unknown array \"Qq\"."},
        {"Mat[Qq(1)] = 2", "Unknown function \"Qq\""},
        {"Mat[1, 2] = sin(Qq(1), 2)", "Unknown function \"Qq\""},
        // An unknown variable, a function name without its parenthesis or an
        // argument of the wrong kind inside a call with a wrong count.
        {"sin(qq, 2)", "Error: a call to function \"sin\" has too many arguments."},
        {"max(qq)", "Error: a call to function \"max\" has too few arguments."},
        {"daddr(qq, 2)", "Error: a call to function \"daddr\" has too many arguments."},
        {"Int(qq, 2, 0, 1, 2)", "Error: a call to function \"Int\" has too many arguments."},
        {"sv(loc(2), 1)", "Error: a call to function \"sv\" has too many arguments."},
        {"Mat[qq]", "Error: a reference to array \"Mat\" has too few indices."},
        {"sin + max(1)", "Error: a call to function \"max\" has too few arguments."},
        // Read before an operand of an earlier operator is checked.
        {"qq*2 + Qq(1)", "Unknown function \"Qq\""},
    };
    FakeFormulaContext project = makeProject();
    for (const auto& c : cases) {
        // Formals such as "f" are known only while their subroutine is compiled, so a row with an
        // index is compiled as an expression of that subroutine.
        CompileOutcome r =
            compile(project, c.text, c.subroutine < 0 ? Target::CoordinateFormula : Target::Expression, c.subroutine);
        EXPECT_EQ(r.eq.message, c.message) << c.text;
    }
}

// An expression without a graph that reaches a graph's values through a
// subroutine: model functions are named first, system variables otherwise.
TEST(CompilerErrors, ExpressionReachingGraphValuesThroughASubroutine)
{
    // "T + FT1" holds both kinds with the system variable first, and the model function is still
    // the one reported. The last row expects a message other than the
    // MsgNamedSystemVariableWithoutGraph that a direct "y = T" gives.
    const struct {
        const char* subroutineText;
        std::uint32_t id;
    } cases[] = {
        {"T + FT1", MsgModelFunctionWithoutGraph},
        {"FX1 * curGraph", MsgModelFunctionWithoutGraph},
        {"T * 2", MsgSystemVariableWithoutGraph},
    };
    for (const auto& c : cases) {
        FakeFormulaContext project;
        project.addSubroutine("reader", "", {});
        // The body must compile without error as subroutine 0, though "y = FT1" is refused in a
        // plain expression. The refusal comes only when an expression without a graph calls the
        // subroutine.
        CompileOutcome reader = compile(project, c.subroutineText, Target::Expression, 0);
        ASSERT_EQ(reader.eq.errorFlag, 0) << reader.eq.message;
        // The project only points to this code object, so "reader" has to stay alive until the
        // caller below is compiled.
        project.subroutines[0].code = &reader.code;
        CompileOutcome r = compile(project, "y = 1\nz = reader()", Target::Expression);
        EXPECT_EQ(r.eq.message, platform::loadString(c.id)) << c.subroutineText;
        EXPECT_EQ(r.line, 1) << c.subroutineText;
    }
}

TEST(CompilerErrors, FxInTimeFormulaWithOwnTGridIsRejected)
{
    FakeFormulaContext project;
    // Each pass sets exactly one of the three settings and leaves the others neutral (0 points,
    // link -1, no own values), which shows that each is enough by itself. A dataset link of 0 is a
    // valid index, not "none".
    for (int which = 0; which < 3; ++which) {
        EQDATA eq;
        eq.ownPointCount = which == 0 ? 100 : 0;
        eq.xDatasetLink = which == 1 ? 0 : -1;
        eq.ownValues = which == 2;
        OPDATA code;
        FormulaGraph graph;
        graph.timeGraph = true;
        // CompileProgram is called directly, so the text needs "\r\n": a line feed alone does not
        // end a line. X is assigned first because FX1 would otherwise be refused with
        // MsgUsedBeforeX. The result is -1 despite the error, so errorFlag has to be checked too.
        EXPECT_EQ(CompileProgram(project, "X = 2\r\ny = FX1", &eq, &code, &graph, -1, 0), -1);
        EXPECT_EQ(eq.errorFlag, 1);
        EXPECT_EQ(eq.message, platform::loadString(MsgFxNotModelTimes));
    }
}

TEST(CompilerErrors, SubroutineErrorsAreIgnoredWhileAllAreCompiled)
{
    FakeFormulaContext project = makeProject();
    EQDATA eq;
    OPDATA code;
    FormulaGraph graph;
    // The last argument 1 says that all subroutines are being compiled, and the hasErrors flag of
    // "bad" is then ignored. With 0 the same call would fail with MsgErrorsInSubroutine. Here -1
    // together with errorFlag 0 means success.
    EXPECT_EQ(CompileProgram(project, "bad()", &eq, &code, &graph, -1, 1), -1);
    EXPECT_EQ(eq.errorFlag, 0) << eq.message;
}

TEST(CompilerErrors, EveryMessageIsRegisteredAsBuiltInString)
{
    // Nothing is compiled in this test, so it registers the texts itself before looking them up.
    // Two entries with one id but different texts would fail the loop, since an id can return only
    // one of them.
    registerCompilerMessages();
    for (const platform::StringEntry& entry : compilerMessageTexts())
        EXPECT_EQ(platform::loadString(entry.id), entry.text);
}

} // namespace
