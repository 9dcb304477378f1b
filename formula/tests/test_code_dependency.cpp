// Which compiled code depends on which object of the project: each kind of
// object on compiled snippets, model functions by record and by number,
// recursion among subroutines, and a walk that recursion must not cut short.

#include "formula/testing/EvalTestProject.h"

#include "formula/CodeDependency.h"
#include "formula/Opcodes.h"

#include <gtest/gtest.h>

namespace formula::testing {
namespace {

// A project with the global g, the user arrays A and Other, a library
// function and five subroutines, two of them calling each other.
class CodeDependency : public ::testing::Test {
protected:
    static constexpr int S = 5; // subroutines
    static constexpr int U = 2; // user arrays

    void SetUp() override
    {
        project.context.globals = {"g"};
        project.context.globalValues = {1.0};
        project.context.dlls.push_back({"lib", 1, true});
        project.addArray("A", {3});
        project.addArray("Other", {3});
        project.declareSubroutine("readsA", "p", {kFormalValue}, "A[1]+p");
        project.declareSubroutine("setb", "loc(b)", {kFormalReference}, "b=b+5\nb*1");
        project.declareSubroutine("self", "p", {kFormalValue}, "self(p)+FT2");
        project.declareSubroutine("ping", "p", {kFormalValue}, "pong(p)");
        project.declareSubroutine("pong", "p", {kFormalValue}, "ping(p)+g");
        project.compileSubroutines();
        for (auto& s : project.subroutineCode)
            ASSERT_FALSE(s.eq.errorFlag) << s.eq.message;
        tables.subroutineCount = S;
        tables.userArrayCount = U;
        tables.ftTotal = project.context.ft;
        tables.fxTotal = project.context.fx;
        tables.recordCount = 2;
        tables.subroutineCode = [this](int s) { return project.context.subroutineCode(s); };
        // Function i of either kind belongs to record i.
        tables.ftRecord = [](int i) { return i; };
        tables.fxRecord = [](int i) { return i; };
    }

    bool formulaDependsOn(const char* text, int object, int kind, Target target = Target::CoordinateFormula)
    {
        auto formula = compileFormula(project, text, target);
        EXPECT_FALSE(formula->outcome.eq.errorFlag) << text << ": " << formula->outcome.eq.message;
        return CodeDependsOn(tables, formula->outcome.code, object, kind);
    }

    const OPDATA& subroutine(int s) { return project.subroutineCode[s].code; }

    EvalTestProject project;
    DependencyTables tables;
};

constexpr int arrayObject(int a)
{
    return -1 - a;
}
constexpr int kFtArray = arrayObject(2 + ArrFT);
constexpr int kFxArray = arrayObject(2 + ArrFX);

TEST_F(CodeDependency, EachObjectKindOnCompiledSnippets)
{
    struct Case {
        const char* text;
        int object;
        int kind;
        bool expected;
        Target target = Target::CoordinateFormula;
    } cases[] = {
        {"readsA(X)", 0, 0, true},
        {"readsA(X)", 1, 0, false},
        {"T+1", S, 0, true, Target::TimeFormula},
        {"X+1", S, 0, false},
        {"FT1+X", S, 1, true},
        {"FT1+X", S, 2, false},
        {"X+1", S + 1, 0, true},
        {"FX2", S + 1, 2, true},
        {"FX2", S + 1, 1, false},
        {"nPoints+X", S + 2, 0, true},
        {"rand()+X", S + 3, 0, true},
        {"X+1", S + 3, 0, false},
        {"g*X", S + 4, 0, true},
        {"A[1]", S + 5, 0, true},
        {"A[1]", S + 6, 0, true},
        {"lib(X)", S + 7, 0, true},
        {"A[1]=X\nX", S + 8, 0, true},
        {"v=1\nw=setb(loc(v))\nv+w", S + 9, 0, true},
        {"g=X\ng", S + 10, 0, true},
        {"g=X\ng", S + 11, 0, false},
        {"setb(loc(g))", S + 11, 0, true},
        {"A[1]", arrayObject(0), 0, true},
        {"readsA(X)", arrayObject(0), 0, true}, // read in the subroutine
        {"A[1]", arrayObject(0), 1, false},
        {"A[1]=X\nX", arrayObject(0), 1, true},
        {"Other[1]", arrayObject(0), 0, false},
        {"A[1]", arrayObject(0), 5, false}, // other kinds never depend
    };
    for (const Case& c : cases)
        EXPECT_EQ(formulaDependsOn(c.text, c.object, c.kind, c.target), c.expected)
            << c.text << " on " << c.object << "/" << c.kind;
}

TEST_F(CodeDependency, ModelFunctionArraysByFunctionAndByRecord)
{
    struct Case {
        const char* text;
        int object;
        int kind;
        bool expected;
    } cases[] = {
        {"FT1+X", kFtArray, -1, true},                                // function 0
        {"FT1+X", kFtArray, -2, false}, {"FT1+X", kFtArray, 1, true}, // record 0
        {"FT1+X", kFtArray, 2, false},  {"FT1+X", kFtArray, 0, true}, // any function
        {"FT1+X", kFtArray, 3, true},                                 // beyond the records: any function
        {"FT1+X", kFtArray, -3, true},                                // beyond the functions: any function
        {"X+1", kFtArray, 0, false},    {"FX2", kFxArray, -2, true},  {"FX2", kFxArray, -1, false},
        {"FX2", kFxArray, 2, true},     {"FX2", kFxArray, 1, false},  {"FX2", kFtArray, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formulaDependsOn(c.text, c.object, c.kind), c.expected)
            << c.text << " on " << c.object << "/" << c.kind;
}

TEST_F(CodeDependency, RecursiveSubroutinesEndTheWalkAndStillFindTheObject)
{
    // self calls itself and reads FT2; ping was compiled before pong, so only
    // the walk through pong finds its global.
    ASSERT_EQ(subroutine(3).usesGlobals, 0);
    EXPECT_TRUE(CodeDependsOn(tables, subroutine(2), S, 2));
    EXPECT_TRUE(CodeDependsOn(tables, subroutine(2), 2, 0));
    EXPECT_FALSE(CodeDependsOn(tables, subroutine(2), S + 4, 0));
    EXPECT_TRUE(CodeDependsOn(tables, subroutine(3), S + 4, 0));
    EXPECT_TRUE(CodeDependsOn(tables, subroutine(4), S + 4, 0));
    EXPECT_FALSE(CodeDependsOn(tables, subroutine(3), S + 3, 0));
    EXPECT_TRUE(formulaDependsOn("ping(X)", S + 4, 0));
    EXPECT_TRUE(formulaDependsOn("ping(X)", 4, 0));
}

// Codes with their own flags only, as after a subroutine was changed and its
// callers not compiled again.
OPDATA callerOf(std::initializer_list<int> callees, int subroutines)
{
    OPDATA code;
    code.subDepends.assign(subroutines, 0);
    for (int s : callees)
        code.subDepends[s] = 1;
    code.callsSubroutines = callees.size() > 0;
    return code;
}

TEST(CodeDependencyWalk, ACallCutAtTheCurrentPathDoesNotHideTheObjectFromALaterFormula)
{
    // a calls b and c, b calls a back, c uses X. A walk from a that caches
    // "b does not depend" when it meets a on its path would answer the
    // formula calling only b wrongly.
    std::vector<OPDATA> subroutines = {callerOf({1, 2}, 3), callerOf({0}, 3), callerOf({}, 3)};
    subroutines[2].usesX = 1;
    DependencyTables tables;
    tables.subroutineCount = 3;
    tables.subroutineCode = [&](int s) { return &subroutines[s]; };
    OPDATA callsA = callerOf({0}, 3);
    OPDATA callsB = callerOf({1}, 3);
    OPDATA callsNothing = callerOf({}, 3);

    DependencyQuestion usesX(tables, 3 + 1, 0);
    EXPECT_TRUE(usesX.CodeDependsOn(callsA));
    EXPECT_TRUE(usesX.CodeDependsOn(callsB));
    EXPECT_FALSE(usesX.CodeDependsOn(callsNothing));
    DependencyQuestion usesT(tables, 3, 0);
    EXPECT_FALSE(usesT.CodeDependsOn(callsA));
    EXPECT_FALSE(usesT.CodeDependsOn(callsB));
}

} // namespace
} // namespace formula::testing
