// The array store's insertion, removal and exchange renumber compiled code in
// place: programs compiled before keep reading the same user and built-in
// arrays, proved by running them without recompiling.
#include "program/ArrayStore.h"

#include "core/GraphApp.h"
#include "formula/Compiler.h"
#include "formula/Evaluator.h"
#include "formula/Opcodes.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

using namespace formula;

namespace {

// Holds an app with two user arrays of one element each, A = 7 and B = 11, and the formulas
// compiled against them. A test compiles first, then changes the array list through Store() and
// runs the same code again, so an unchanged result shows that the instructions were renumbered.
// Both containers are deques because growing one at its end keeps references to its elements
// valid: the arrays point into storage, and tests hold on to entries of formulas.
class ArrayStoreTest : public ::testing::Test {
protected:
    struct Formula {
        EQDATA eq;
        OPDATA code;
    };

    void SetUp() override
    {
        app = std::make_unique<CGraphApp>();
        AddArray("A", 7.0);
        AddArray("B", 11.0);
    }

    UserArrays& arrays() { return app->workspace().userArrays(); }
    // The record points at the caller's double instead of holding a copy, so that value must live
    // as long as the array is read.
    ARRAYDATA Array(const char* name, double* value)
    {
        ARRAYDATA array = app->workspace().arrayTemplate();
        std::snprintf(array.name, sizeof array.name, "%s", name);
        array.extents[0] = 1;
        array.data = value;
        return array;
    }
    // User arrays fill the positions below count and the built-in ones follow, so a new array goes
    // in at count, not at the end. Its view is added alongside.
    void AddArray(const char* name, double value)
    {
        storage.push_back(value);
        arrays().arrays.insert(arrays().arrays.begin() + arrays().count, Array(name, &storage.back()));
        arrays().views.emplace_back();
        ++arrays().count;
    }
    Formula& CompileFormula(const std::string& text)
    {
        Formula& f = formulas.emplace_back();
        CompileProgram(app->formulas(), text, &f.eq, &f.code, &graph, -1, 0);
        EXPECT_EQ(f.eq.errorFlag, 0) << text << ": " << f.eq.message;
        return f;
    }
    double Run(Formula& f)
    {
        Evaluator evaluator(app->formulas());
        EvalRequest request;
        request.code = &f.code;
        request.equation = &f.eq;
        request.graph = &graph;
        evaluator.Evaluate(request);
        return request.result;
    }
    // The array numbers the code's array instructions name.
    std::vector<int> NamedArrays(const OPDATA& code)
    {
        // Array opcodes start above those of subroutines and DLL functions, so the first one
        // depends on both counts; an opcode less this start is the position in the array list.
        const int first =
            kFirstUserCode + app->workspace().subroutines().Count() + app->workspace().dllFunctions().Count();
        std::vector<int> named;
        for (const Instruction& instruction : code.instructions)
            if (instruction.opcode >= first)
                named.push_back(instruction.opcode - first);
        return named;
    }
    program::ArrayStore Store()
    {
        Workspace& w = app->workspace();
        // The visitor walks formulas at the time it is called, so formulas compiled after the
        // store was made are reached too. It captures the fixture, which must outlive the store.
        return program::ArrayStore(w.userArrays(), w.subroutines(), w.dllFunctions(),
                                   [this](const std::function<void(OPDATA&)>& visit) {
                                       for (Formula& f : formulas)
                                           visit(f.code);
                                   });
    }
    using Workspace = FormulaWorkspace;

    std::unique_ptr<CGraphApp> app;
    FormulaGraph graph{false, 0};
    std::deque<Formula> formulas;
    std::deque<double> storage;
};

TEST_F(ArrayStoreTest, CompiledCodeReadsTheSameArraysAfterInsertRemoveAndSwap)
{
    Formula& sum = CompileFormula("A[1]*10+B[1]");
    Formula& builtIn = CompileFormula("TA[1]+B[1]");
    Formula& passed = CompileFormula("size(loc(B))");
    ASSERT_DOUBLE_EQ(Run(sum), 81);
    const int ta = 2 + ArrTA;
    ASSERT_EQ(NamedArrays(builtIn.code).front(), ta);

    program::ArrayStore store = Store();
    double inserted = 1000.0;
    // Each pass ends with A and B alone again, so every position is tried from the same state.
    // While C is present the built-in arrays stand one higher, even for p = 2, because an appended
    // user array still goes before them.
    for (int p : {0, 1, 2}) { // in front, in between, appended
        ASSERT_EQ(store.Insert(p, Array("C", &inserted), {}), p);
        EXPECT_DOUBLE_EQ(Run(sum), 81) << "after insert at " << p;
        EXPECT_EQ(NamedArrays(builtIn.code).front(), ta + 1) << "built-in array after insert at " << p;
        EXPECT_EQ(builtIn.code.arrayRead.size(), arrays().arrays.size());
        EXPECT_EQ(builtIn.code.arrayRead[static_cast<size_t>(ta + 1)], 1);
        EXPECT_DOUBLE_EQ(Run(passed), 1);
        EXPECT_EQ(arrays().views[static_cast<size_t>(p)].arrayPosition, p);
        EXPECT_EQ(arrays().views.back().arrayPosition, 2);

        arrays().arrays[static_cast<size_t>(p)].data = nullptr; // the test owns the storage
        EXPECT_FALSE(store.Remove(p)) << "no code named the inserted array";
        EXPECT_DOUBLE_EQ(Run(sum), 81) << "after removal at " << p;
        EXPECT_EQ(NamedArrays(builtIn.code).front(), ta);
    }

    ASSERT_TRUE(store.Swap(0, +1));
    EXPECT_EQ(std::string(arrays().arrays[0].name), "B");
    // Code left with its old numbers would now give 11*10+7 = 117.
    EXPECT_DOUBLE_EQ(Run(sum), 81);
    EXPECT_EQ(sum.code.arrayRead[0], 1);
    EXPECT_EQ(arrays().views[1].arrayPosition, 1);
    EXPECT_FALSE(store.Swap(1, +1)) << "the last array moves no further down";
    EXPECT_FALSE(store.Swap(0, -1));
}

TEST_F(ArrayStoreTest, RemovingAnArrayThatCodeNamesAsksForRecompilation)
{
    CompileFormula("B[1]");
    program::ArrayStore store = Store();
    arrays().arrays[1].data = nullptr;
    EXPECT_TRUE(store.Remove(1));
    arrays().arrays[0].data = nullptr;
    // Only A is left and no formula names it, so nothing asks for recompilation.
    EXPECT_FALSE(store.RemoveAll());
    // The 18 built-in arrays stay, at positions 0 to 17.
    EXPECT_EQ(arrays().count, 0);
    ASSERT_EQ(arrays().arrays.size(), size_t(kBuiltInArrayCount));
    EXPECT_EQ(arrays().arrays[ArrTA].builtInNumber, ArrTA + 1);
    EXPECT_EQ(formulas.front().code.arrayRead.size(), size_t(kBuiltInArrayCount));
}

TEST_F(ArrayStoreTest, AFullStoreRefusesAnotherArray)
{
    program::ArrayStore store = Store();
    // Only the count is raised; the list still holds two user arrays. The count goes back to 2 at
    // the end so that it matches the list again before the fixture is destroyed.
    arrays().count = program::kMaxUserArrays;
    EXPECT_TRUE(store.full());
    double value = 0;
    EXPECT_EQ(store.Insert(0, Array("C", &value), {}), -1);
    arrays().count = 2;
}

} // namespace
