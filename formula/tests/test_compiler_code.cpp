// The code the compiler generates: operator precedence and associativity
// (checked by running straight-line code with a tiny interpreter of the
// operators), the code object's layout, warnings and control-flow segments.

#include "formula/testing/FakeFormulaContext.h"

#include "formula/CompilerMessages.h"
#include "platform/StringTable.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace formula;
using namespace formula::testing;

namespace {

// Runs straight-line code of operators and assignments; the result is the
// value of the last instruction.
double runOperators(OPDATA& code, double x)
{
    code.values[SysX] = x;
    double result = 0;
    for (const Instruction& in : code.instructions) {
        double a = *code.argPtrs[in.argStart];
        double b = in.argCount > 1 ? *code.argPtrs[in.argStart + 1] : 0.0;
        switch (in.opcode) {
        case OpAdd: result = a + b; break;
        case OpSubtract: result = a - b; break;
        case OpDivide: result = a / b; break;
        case OpMultiply: result = a * b; break;
        case OpPower: result = std::pow(a, b); break;
        case OpEquality:
            result = b;
            *code.argPtrs[in.argStart] = b;
            break;
        case OpGT: result = a > b; break;
        case OpLT: result = a < b; break;
        case OpGE: result = a >= b; break;
        case OpLE: result = a <= b; break;
        case OpEQ: result = a == b; break;
        case OpNE: result = a != b; break;
        case OpAND: result = a != 0 && b != 0; break;
        case OpOR: result = a != 0 || b != 0; break;
        default: ADD_FAILURE() << "opcode " << in.opcode; break;
        }
        code.values[in.resultSlot] = result;
    }
    return result;
}

struct PrecedenceCase {
    const char* text;
    double x;
    double expected;
};

class OperatorPrecedence : public ::testing::TestWithParam<PrecedenceCase> { };

TEST_P(OperatorPrecedence, GeneratedCodeComputesTheExpectedValue)
{
    FakeFormulaContext project;
    CompileOutcome r = compile(project, GetParam().text);
    ASSERT_EQ(r.eq.errorFlag, 0) << r.eq.message;
    EXPECT_DOUBLE_EQ(runOperators(r.code, GetParam().x), GetParam().expected) << GetParam().text;
}

const PrecedenceCase kPrecedence[] = {
    {"2+3*4", 0, 14},
    {"2*3^2", 0, 18},
    {"2^3^2", 0, 64}, // left-associative: (2^3)^2
    {"10-4-3", 0, 3},
    {"100/10/5", 0, 2},
    {"-X^2", 3, -9},     // 0-(x^2)
    {"2^-X^2", 1, 0.25}, // (2^(0-x))^2
    {"X*-2", 3, -6},
    {"X--2", 3, 5}, // a minus of a negative number
    {"X-+2", 3, 1},
    // A sign after "+" or "-" binds as a leading one: its operand's powers first.
    {"3+-3^2", 0, -6},
    {"3--3^2", 0, 12},
    {"3 - - X ^ 2", 3, 12},
    {"3+-X^2^2", 3, -78},
    {"3+-2^-1^2", 0, 2.75}, // 3-((2^(0-1))^2)
    {"3+-X^2*2", 3, -15},
    {"1--(1+1)^2", 0, 5},
    {"y = 3--X^2", 3, 12},
    {"3+-1e1^2", 0, -97},
    {"3+-2e-1^2", 0, 3 - 0.2 * 0.2},
    // After "*" "/" "^" the sign wraps its operand alone.
    {"2*-X^2", 3, 18},
    {"8/-2^2", 0, 2},
    {"1+2>2+0", 0, 1},           // arithmetic before comparison
    {"1 < 2 & 3 > 4 | 1", 0, 1}, // & before |
    {"1 | 0 & 0", 0, 1},
    {"X == 3", 3, 1},
    {"X <> 3", 3, 0},
    {"X != 2", 3, 1},
    {"X >= 3 & X <= 3", 3, 1},
    {"y = 2*X\ny", 4, 8},
    {"y = 2*X", 4, 8},
    {"(1+2)*(3+4)", 0, 21},
    {"X", 7, 7},
    {"1.5e-1*2", 0, 0.3},
};

INSTANTIATE_TEST_SUITE_P(Table, OperatorPrecedence, ::testing::ValuesIn(kPrecedence));

TEST(CompilerCode, SingleOperandCompilesToOneAdd)
{
    FakeFormulaContext project;
    CompileOutcome r = compile(project, "X");
    ASSERT_EQ(r.code.nInstr, 1);
    const Instruction& in = r.code.instructions[0];
    EXPECT_EQ(in.opcode, OpAdd);
    EXPECT_EQ(r.code.argSlots[in.argStart + 1], SysX);
    EXPECT_EQ(*r.code.argPtrs[in.argStart], 0.0);
}

TEST(CompilerCode, ValueTableIsTwiceTheSlotsAndSystemVariablesLiveOutside)
{
    FakeFormulaContext project;
    CompileOutcome r = compile(project, "y = nPoints + X");
    EXPECT_EQ(r.code.valuesCapacity, 2 * r.code.nSlots);
    const Instruction& add = r.code.instructions[0];
    EXPECT_EQ(r.code.argPtrs[add.argStart], project.systemVariableValues.data() + SysNPoints);
    EXPECT_EQ(r.code.argPtrs[add.argStart + 1], r.code.values + SysX);
    EXPECT_EQ(r.code.instructions[0].srcLine, 0);
}

TEST(CompilerCode, IfElseAndWhileLayOutSegments)
{
    FakeFormulaContext project;
    CompileOutcome r = compile(project, "y = 0\nif (X > 1) y = 1\nelse y = 2\nwhile (y < 5) y = y + 1\ny");
    ASSERT_EQ(r.eq.errorFlag, 0) << r.eq.message;
    const OPDATA& c = r.code;
    // Segments: if-condition, if-part, while-condition, loop back, after loop, end.
    ASSERT_EQ(c.nSegments, 6);
    EXPECT_EQ(c.segCond[0], 1);
    EXPECT_EQ(c.segEnd[0], 2);    // y = 0; X > 1
    EXPECT_EQ(c.segJumpPc[0], 3); // past the if part
    EXPECT_EQ(c.segEnd[1], 3);
    EXPECT_EQ(c.segJumpPc[1], 4); // past the else part
    EXPECT_EQ(c.segCond[2], 1);   // y < 5
    EXPECT_EQ(c.segJumpPc[3], 4); // back to the while header
    EXPECT_EQ(c.segJumpSeg[3], 2);
    EXPECT_EQ(c.segJumpPc[2], c.segEnd[4]); // past the loop
    EXPECT_EQ(c.segEnd[5], c.nInstr);
}

TEST(CompilerCode, NestedBuiltInArgumentsAreReversedAndInnerExpressionIsSkipped)
{
    FakeFormulaContext project;
    CompileOutcome r = compile(project, "Int(u^2, u, 0, 1)");
    ASSERT_EQ(r.eq.errorFlag, 0) << r.eq.message;
    const OPDATA& c = r.code;
    const Instruction& call = c.instructions.back();
    ASSERT_EQ(call.opcode, OpInt);
    EXPECT_EQ(call.argCount, 4);
    // 0+1, 0+0 first, then the inner expression u^2 in its own segment.
    EXPECT_EQ(c.instructions[call.innerStart].opcode, OpPower);
    EXPECT_EQ(c.segEnd[0], call.innerStart);
    EXPECT_EQ(c.segJumpPc[0], c.nInstr - 1);
    // Entry 0 is the last written argument; the last entry the inner expression.
    EXPECT_EQ(c.argSlots[call.argStart + 3], c.instructions[call.innerStart].resultSlot);
}

TEST(CompilerCode, TimeFormulaAssigningXOpensAnXBlock)
{
    FakeFormulaContext project;
    CompileOutcome r = compile(project, "X = 3\ny = FX1 + FX2 + FX1", Target::TimeFormula);
    ASSERT_EQ(r.eq.errorFlag, 0) << r.eq.message;
    ASSERT_EQ(r.code.nXBlocks, 2);
    EXPECT_EQ(r.code.xBlockEnd[0], 0);
    EXPECT_EQ(r.code.xBlockFxList[0], (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(r.code.xBlockFxCount(1), 0);
    EXPECT_EQ(r.code.fxUsed, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(r.code.instructions[0].resultSlot, SysX);
}

TEST(CompilerCode, LocOfAVariableAndOfAnArray)
{
    FakeFormulaContext project;
    project.userArrays = {{"M", 2}};
    project.addSubroutine("s", "loc(r), v[,]", {kFormalReference, kFormalFirstArray + 1});
    CompileOutcome r = compile(project, "y = 1\ns(loc(y), loc(M[2]))");
    ASSERT_EQ(r.eq.errorFlag, 0) << r.eq.message;
    const OPDATA& c = r.code;
    const Instruction& locY = c.instructions[1];
    EXPECT_EQ(locY.opcode, OpLoc);
    EXPECT_EQ(*c.argPtrs[locY.argStart], 1.0);
    // The part of M given by one leading index: index, filled constant, count 1.
    const Instruction& part = c.instructions[2];
    EXPECT_EQ(part.argCount, 3);
    EXPECT_EQ(*c.argPtrs[part.argStart + 2], 1.0);
    EXPECT_EQ(c.subDepends[0], 1);
}

TEST(CompilerCode, ElementAssignmentIsTargetThenStore)
{
    FakeFormulaContext project;
    project.userArrays = {{"V", 1}};
    CompileOutcome r = compile(project, "V[2] = X");
    ASSERT_EQ(r.eq.errorFlag, 0) << r.eq.message;
    EXPECT_EQ(r.code.instructions[0].targetFlag, 1);
    EXPECT_EQ(r.code.instructions[0].argCount, 2); // index and count -1
    EXPECT_EQ(r.code.instructions.back().storeFlag, 1);
    EXPECT_EQ(r.code.arrayWritten[0], 1);
    EXPECT_EQ(r.code.writesArrays, 1);
}

struct WarningCase {
    const char* text;
    std::uint32_t id; // 0: no warning
    int subroutine = -1;
};

class CompilerWarnings : public ::testing::TestWithParam<WarningCase> { };

TEST_P(CompilerWarnings, AtMostOneWarningWithoutErrorFlag)
{
    FakeFormulaContext project;
    project.addSubroutine("s", "a, b", {kFormalValue, kFormalValue});
    const WarningCase& c = GetParam();
    CompileOutcome r =
        compile(project, c.text, c.subroutine >= 0 ? Target::Expression : Target::CoordinateFormula, c.subroutine);
    EXPECT_EQ(r.line, -1);
    EXPECT_EQ(r.eq.errorFlag, 0) << r.eq.message;
    std::string expected = c.id ? platform::loadString(c.id) : std::string();
    std::string head = expected.substr(0, expected.find('%'));
    EXPECT_EQ(r.eq.message.substr(0, head.size()), head) << c.text;
    if (!c.id) {
        EXPECT_EQ(r.eq.message, "");
    }
}

const WarningCase kWarnings[] = {
    {"y = 1\nif (X > 1) y = 2", WarnResultMayBeUndefined},
    {"if (X > 1) {\n}\nelse y = 2", WarnResultMayBeUndefined},
    {"y = 1\nif (X > 1) y = 2\nelse y = 3", 0},
    {"y = 0\nwhile (y < 3) y = y + 1", 0},
    {"if (X > 1) y = 2\nz = y", WarnMayBeUsedBeforeSet},
    {"if (X > 1) y = 2\nelse y = 3\nz = y", 0},
    {"while (X > 1) {\ny = 2\nX1 = 0\n}\nz = y", WarnMayBeUsedBeforeSet},
    // A program that ends inside a block warns of its result, not of a read.
    {"if (X > 1) y = 2\nz = y\nif (X > 1) w = 1", WarnResultMayBeUndefined},
    {"if (X > 1) y = 2\nz = y\nif (X > 1) w = 1\nelse w = 2", 0},
    {"a + 1", WarnFormalNotUsed, 0},
    {"a + b", 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, CompilerWarnings, ::testing::ValuesIn(kWarnings));

TEST(CompilerCode, WarningNamesTheVariableAndItsLine)
{
    FakeFormulaContext project;
    CompileOutcome r = compile(project, "if (X > 1) y = 2\n\nz = y");
    EXPECT_EQ(
        r.eq.message,
        "Warning: variable \"y\" may be used before its value is set (see previous \"if\" or \"while\" operators).");
    EXPECT_EQ(r.code.firstUnsetReadLine, 2);
}

TEST(CompilerCode, BlockStructure)
{
    FakeFormulaContext project;
    const char* accepted[] = {
        "if (X > 1) {\ny = 1\nz = 2 }\nelse {\ny = 3\n}\ny",
        "if (X > 1)\n  if (X > 2) y = 1\n  else y = 2\nelse y = 3\ny",
        "IF (X > 1) y = 1\nELSE y = 2\ny",
        "i = 0\nwhile (i < 3) {\ni = i + 1\n}\ni",
        "y = 1 // comment\n// line\ny",
        // A statement after a header, an else or a brace may begin with a sign.
        "if (X > 1) -1\nelse +2",
        "if (X > 1) {-X\n}\nelse - 2",
    };
    for (const char* text : accepted) {
        CompileOutcome r = compile(project, text);
        EXPECT_EQ(r.eq.errorFlag, 0) << text << " -> " << r.eq.message;
    }
    // A line feed alone does not end a line.
    CompileOutcome lf = CompileOutcome();
    FormulaGraph graph;
    EXPECT_EQ(CompileProgram(project, "y = 1\nz = 2", &lf.eq, &lf.code, &graph, -1, 0), 0);
}

} // namespace

TEST(CompilerCode, LocalParametersAreReadFromTheProgramsOneArray)
{
    FakeFormulaContext project;
    const FormulaGraph graph{false, 0};
    EQDATA eq;
    eq.localCount = 2;
    eq.locals[0] = {"a", 2.0, ""};
    eq.locals[1] = {"b", 5.0, ""};
    OPDATA code;
    ASSERT_EQ(CompileProgram(project, "a*b+X", &eq, &code, &graph, -1, 0), -1) << eq.message;
    // A program without an array of its count gets one with the record's values.
    ASSERT_EQ(code.localValues.count(), 2);
    EXPECT_EQ(runOperators(code, 1.0), 11.0);

    // Another copy of the program reads and writes the same values; compiled
    // again with the same count, it keeps them.
    OPDATA working;
    working.localValues = code.localValues;
    ASSERT_EQ(CompileProgram(project, "a*b+X", &eq, &working, &graph, -1, 0), -1);
    EXPECT_EQ(working.localValues.data(), code.localValues.data());
    working.localValues[0] = 3.0;
    EXPECT_EQ(runOperators(code, 1.0), 16.0);

    // Another count: a new array, from the record.
    eq.localCount = 1;
    ASSERT_EQ(CompileProgram(project, "a+X", &eq, &working, &graph, -1, 0), -1);
    EXPECT_NE(working.localValues.data(), code.localValues.data());
    EXPECT_EQ(runOperators(working, 1.0), 3.0);

    // Writers take the live values into the record; a copy is an array of its own.
    TakeLiveValues(eq, code.localValues);
    EXPECT_EQ(eq.locals[0].value, 3.0);
    LocalValues copy = code.localValues.Copy();
    copy[0] = 7.0;
    EXPECT_EQ(code.localValues[0], 3.0);
}
