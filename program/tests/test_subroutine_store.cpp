// The subroutine store's insertion and removal renumber compiled code in
// place: programs compiled before keep calling the same subroutines, user
// arrays and passed functions, proved by running them without recompiling.
#include "program/SubroutineStore.h"

#include "core/GraphApp.h"
#include "formula/Compiler.h"
#include "formula/Evaluator.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

using namespace formula;

namespace {

// Tests write plain "\n" and the stored programs get CR LF. The text must not hold CR LF already,
// or its CR would be doubled.
std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

class SubroutineStoreTest : public ::testing::Test {
protected:
    struct Formula {
        EQDATA eq;
        OPDATA code;
    };

    void SetUp() override
    {
        app = std::make_unique<CGraphApp>();
        AddArray("Arr", 7.0);
    }

    Subroutines& subroutines() { return app->workspace().subroutines(); }

    // The number of signature bytes becomes the argument count, so pass one byte for each formal
    // parameter. The text is stored uncompiled; CompileSubroutines follows once all are added, and
    // a body can then name any of them.
    void AddSubroutine(const char* name, const char* formals, std::vector<uint8_t> bytes, const char* text)
    {
        FUNCARGINFO arguments;
        arguments.count = static_cast<int32_t>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), arguments.signatures.begin());
        arguments.formalList = formals;
        subroutines().Add(name, WithCrLf(text), arguments);
    }
    void CompileSubroutines()
    {
        Subroutines& s = subroutines();
        for (int j = 0; j < s.Count(); ++j) {
            // A subroutine compiles under its own index j and without a graph, a formula under -1
            // with the fixture's graph. A failed ASSERT leaves just this helper, not the test that
            // called it.
            CompileProgram(app->formulas(), s.texts[j], &s.equations[j], &s.codes[j], nullptr, j, 1);
            ASSERT_EQ(s.equations[j].errorFlag, 0) << s.equations[j].message;
        }
    }
    Formula& CompileFormula(const std::string& text)
    {
        // Tests keep the returned reference while they compile more formulas. Appending to a deque
        // leaves references to its elements valid, which a vector would not.
        Formula& f = formulas.emplace_back();
        CompileProgram(app->formulas(), WithCrLf(text), &f.eq, &f.code, &graph, -1, 0);
        EXPECT_EQ(f.eq.errorFlag, 0) << text << ": " << f.eq.message;
        return f;
    }
    // Runs the code as it stands, with no compilation. A wrong result after an insertion or
    // removal therefore means that the indexes inside the code were not renumbered correctly.
    double Run(Formula& f, double x)
    {
        Evaluator evaluator(app->formulas());
        EvalRequest request;
        request.code = &f.code;
        request.equation = &f.eq;
        request.graph = &graph;
        request.x = x;
        evaluator.Evaluate(request);
        return request.result;
    }
    void AddArray(const char* name, double value)
    {
        ARRAYDATA array = app->workspace().arrayTemplate();
        std::snprintf(array.name, sizeof array.name, "%s", name);
        array.dimensionCount = 1;
        array.extents[0] = 1;
        array.strides[0] = 1;
        storage.push_back(value);
        // The array points straight into `storage`, a deque, so the address holds when later
        // arrays append their values.
        array.data = &storage.back();
        UserArrays& arrays = app->workspace().userArrays();
        // The new array goes in at position `count`, behind the arrays already counted, and any
        // entries beyond that stay behind it. `count` has to grow with each insertion.
        arrays.arrays.insert(arrays.arrays.begin() + arrays.count, array);
        arrays.views.emplace_back();
        ++arrays.count;
    }
    program::SubroutineStore Store()
    {
        // The visitor walks `formulas` at the time of the call, so formulas compiled after the
        // store was made are reached too. It captures the fixture, which must outlive the store.
        return program::SubroutineStore(subroutines(), [this](const std::function<void(OPDATA&)>& visit) {
            for (Formula& f : formulas)
                visit(f.code);
        });
    }

    std::unique_ptr<CGraphApp> app;
    FormulaGraph graph{false, 0};
    std::deque<Formula> formulas;
    std::deque<double> storage;
};

TEST_F(SubroutineStoreTest, CompiledCallsRunTheSameSubroutinesAfterInsertionAndRemoval)
{
    AddSubroutine("twice", "p", {kFormalValue}, "p*2");
    // f(x) takes one argument, hence kFormalFirstFunction + 1. With `twice` passed in, the body
    // gives twice(5) + Arr[1] = 10 + 7.
    AddSubroutine("apply", "loc(f(x))", {kFormalFirstFunction + 1}, "f(5)+Arr[1]");
    AddSubroutine("count", "", {}, "twice(10)+Arr[1]");
    CompileSubroutines();
    struct Case {
        const char* text;
        double expected; // at X = 1
    } cases[] = {
        {"twice(X)+count()", 2 + 27},
        {"apply(loc(twice))", 10 + 7}, // a subroutine passed by loc()
        {"Arr[1]*X", 7},               // an array after the subroutines
    };
    for (const Case& c : cases)
        CompileFormula(c.text);

    program::SubroutineStore store = Store();
    // Each round ends by removing what it inserted, so every k meets the same three subroutines,
    // and 3 is the append position.
    for (int k : {0, 1, 3}) { // in front, in between, appended
        program::NewSubroutine added;
        added.equation.name = "FUNC1";
        ASSERT_EQ(store.Insert(k, std::move(added)), k);
        ASSERT_EQ(subroutines().Count(), 4);
        for (size_t i = 0; i < std::size(cases); ++i)
            EXPECT_DOUBLE_EQ(Run(formulas[i], 1.0), cases[i].expected) << cases[i].text << " after insert at " << k;
        EXPECT_EQ(subroutines().views[k].subroutine, k);
        EXPECT_EQ(subroutines().views.back().subroutine, 3);

        // The inserted subroutine has no callers among the compiled programs, the condition for
        // this removal. Later indexes must now step back down.
        store.RemoveUncalled(k);
        ASSERT_EQ(subroutines().Count(), 3);
        for (size_t i = 0; i < std::size(cases); ++i)
            EXPECT_DOUBLE_EQ(Run(formulas[i], 1.0), cases[i].expected) << cases[i].text << " after removal at " << k;
    }
}

TEST_F(SubroutineStoreTest, EachProgramIsRenumberedWithItsOwnFormalParameterCount)
{
    // Inserting in front of a subroutine without formals that calls itself,
    // behind one with two formals: the recursive call still reaches itself.
    AddSubroutine("pair", "a, b", {kFormalValue, kFormalValue}, "a+b");
    AddSubroutine("down", "", {}, "r=0\nif (Arr[1]>0) {\nArr[1]=Arr[1]-1\nr=1+down()\n}\nr");
    CompileSubroutines();
    // The formula sets Arr[1] itself, so it can be run twice with the same outcome: down() calls
    // itself until the element is 0 and returns 3, and pair(10, 1) adds 11.
    Formula& formula = CompileFormula("Arr[1]=3\ndown()+pair(X, 1)");
    ASSERT_DOUBLE_EQ(Run(formula, 10.0), 3 + 11);

    program::SubroutineStore store = Store();
    program::NewSubroutine copy;
    copy.equation.name = "pair1";
    store.Insert(1, std::move(copy));
    EXPECT_DOUBLE_EQ(Run(formula, 10.0), 3 + 11);
    // Position 2 is the subroutine itself: `down` moved from 1 to 2, and its dependence on itself
    // has to move along with it.
    EXPECT_EQ(subroutines().codes[2].subDepends, (std::vector<uint8_t>{0, 0, 1}));
}

TEST_F(SubroutineStoreTest, LaterSubroutinesAndTheirWindowsLearnTheirNewIndex)
{
    struct Window : ProgramEditState {
        int index = -1;
        void subroutineMoved(int moved) override { index = moved; }
    };
    AddSubroutine("a", "", {}, "1");
    AddSubroutine("b", "", {}, "2");
    CompileSubroutines();
    subroutines().CompleteWindowStates({});
    auto window = std::make_shared<Window>();
    subroutines().editStates[1] = window;
    subroutines().views[1].fontSize = 20;

    program::SubroutineStore store = Store();
    // "b" goes from index 1 to 2, and its window is told so. The -1 in Window would show that no
    // notice came.
    store.Insert(0, {});
    EXPECT_EQ(window->index, 2);
    EXPECT_EQ(subroutines().views[2].fontSize, 20); // the window state stays with its subroutine
    store.RemoveUncalled(0);
    EXPECT_EQ(window->index, 1);
    EXPECT_EQ(subroutines().views[1].fontSize, 20);
    // Two subroutines are left, so 2 is the last valid position. An insertion at 5 is refused with
    // -1.
    EXPECT_EQ(store.Insert(5, {}), -1);
}

} // namespace

TEST_F(SubroutineStoreTest, SwappedSubroutinesKeepTheirCallersAndWindows)
{
    struct Window : ProgramEditState {
        int index = -1;
        void subroutineMoved(int moved) override { index = moved; }
    };
    AddSubroutine("one", "", {}, "1");
    AddSubroutine("two", "", {}, "2");
    AddSubroutine("calls", "", {}, "one()*10+two()");
    CompileSubroutines();
    subroutines().CompleteWindowStates({});
    auto window = std::make_shared<Window>();
    subroutines().editStates[0] = window;
    subroutines().views[0].fontSize = 20;
    Formula& formula = CompileFormula("calls()+one()*100");
    // calls() gives 1*10 + 2 = 12, and one()*100 adds 100. Different weights make an exchange of
    // "one" and "two" show in the sum.
    ASSERT_DOUBLE_EQ(Run(formula, 0.0), 112);

    PRGVIEWDATA defaults;
    program::SubroutineStore store = Store();
    ASSERT_TRUE(store.Swap(0, +1, app->formulas(), defaults));
    EXPECT_EQ(subroutines().equations[0].name, "two");
    EXPECT_EQ(subroutines().texts[1], "1");
    EXPECT_EQ(window->index, 1);
    EXPECT_EQ(subroutines().views[1].fontSize, 20);
    EXPECT_EQ(subroutines().views[1].subroutine, 1);
    // The calling subroutine was compiled anew; the formula is the caller's.
    ASSERT_TRUE(program::CallsEither(formula.code, 0, 1));
    // The swap leaves code outside the store as it was, so the formula is compiled again here to
    // bind the names to their new indexes. CallsEither tells a caller which programs need this.
    CompileProgram(app->formulas(), "calls()+one()*100", &formula.eq, &formula.code, &graph, -1, 0);
    EXPECT_DOUBLE_EQ(Run(formula, 0.0), 112);

    // With three subroutines the partners would be at -1, 3 and 3, all outside 0 to 2, and each
    // swap is refused.
    EXPECT_FALSE(store.Swap(0, -1, app->formulas(), defaults));
    EXPECT_FALSE(store.Swap(2, +1, app->formulas(), defaults));
    EXPECT_FALSE(store.Swap(1, 2, app->formulas(), defaults));
}
