/*
 * Joins the two sides a test needs: the context that formulas are compiled against and the
 * environment that the evaluator calls back while it runs them. A test first declares subroutines,
 * arrays and globals, then compiles the subroutines, then compiles a formula and evaluates it.
 * User arrays and subroutines are entered both in the context and in this class under the same
 * index, so an index fixed at compile time finds its storage at run time. Model values come from
 * simple formulas that make function, time and argument recognisable in a result.
 */
#pragma once
// A small project for evaluator tests: subroutines compiled with the real
// compiler, user arrays with contiguous storage and a fake of the model data.

#include "formula/testing/FakeFormulaContext.h"

#include "formula/ArrayElementTypes.h"
#include "formula/EvalEnvironment.h"
#include "formula/Evaluator.h"
#include "formula/RuntimeErrors.h"

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace formula::testing {

struct TestArray {
    ARRAYDATA record;
    std::vector<unsigned char> storage;
};

class EvalTestProject : public EvalEnvironment {
public:
    FakeFormulaContext context;
    // A deque keeps its elements in place when it grows at the end, so the code pointers stored in
    // the context stay valid when more subroutines are added.
    std::deque<CompileOutcome> subroutineCode;
    // Growth at the end does not move the records either, so references returned by addArray and
    // pointers returned by array() survive later additions.
    std::deque<TestArray> arrays; // user arrays, in the context's order
    int ftCalls = 0;

    EvalTestProject()
    {
        context.ft = 2;
        context.fx = 2;
    }

    // Declares a subroutine; compileSubroutines() compiles all declared ones.
    void declareSubroutine(std::string name, std::string formals, std::vector<std::uint8_t> bytes, std::string text)
    {
        context.addSubroutine(std::move(name), std::move(formals), std::move(bytes));
        m_texts.push_back(std::move(text));
    }
    void compileSubroutines()
    {
        // All outcomes exist before the first compilation. The texts are then compiled in order of
        // declaration, and on the first run a subroutine's code pointer in the context is still
        // null while it and those before it are being compiled.
        subroutineCode.resize(m_texts.size());
        for (size_t i = 0; i < m_texts.size(); ++i) {
            CompileOutcome& outcome = subroutineCode[i];
            outcome.line = CompileProgram(context, withCrLf(m_texts[i]), &outcome.eq, &outcome.code, nullptr,
                                          static_cast<int>(i), 1);
            context.subroutines[i].code = &outcome.code;
        }
    }

    // A contiguous user array with the given extents and element type.
    TestArray& addArray(std::string name, std::vector<std::uint32_t> extents, int type = 0)
    {
        context.userArrays.push_back({name, static_cast<int>(extents.size())});
        TestArray& array = arrays.emplace_back();
        ARRAYDATA& r = array.record;
        r.dimensionCount = static_cast<int>(extents.size());
        r.elementType = type;
        // Strides are counted in elements and built from the last dimension backwards, so the last
        // index varies fastest. Extents {2, 3} give strides {3, 1}, and the loop ends with stride
        // 6, the element count that sizes the storage.
        std::int64_t stride = 1;
        for (int d = r.dimensionCount - 1; d >= 0; --d) {
            r.extents[d] = extents[d];
            r.strides[d] = static_cast<std::int32_t>(stride);
            stride *= extents[d];
        }
        array.storage.assign(static_cast<size_t>(stride) * GetElementSize(type), 0);
        // The record points into the vector's buffer, so the storage must not be resized after
        // this.
        r.data = array.storage.data();
        return array;
    }
    // The index is flat and zero-based, and the fixed step of 8 bytes suits only arrays whose
    // elements are doubles. Neither index is checked.
    double element(int array, int index)
    {
        double v;
        std::memcpy(&v, arrays[array].storage.data() + index * 8, 8);
        return v;
    }
    void setElement(int array, int index, double v) { std::memcpy(arrays[array].storage.data() + index * 8, &v, 8); }

    int ftTotal() const override { return context.ft; }
    int fxTotal() const override { return context.fx; }
    double storedTime(int timeIndex) const override { return 10.0 * timeIndex; }
    // Counts its calls so that a test can see how often the model is asked; the cast is needed
    // because the interface is const. Function 1 at time 30 gives 230, the same as ftAtTimeIndex
    // for time index 3, whose stored time is 30, but that route is not counted.
    double ftAt(int ft, double t) const override
    {
        ++const_cast<EvalTestProject*>(this)->ftCalls;
        return 100.0 * (ft + 1) + t;
    }
    double ftAtTimeIndex(int ft, int timeIndex) const override { return 100.0 * (ft + 1) + 10.0 * timeIndex; }
    // Function 0 at x = 2 and time index 1 gives 1003. The last argument is left untouched.
    double fxAt(int fx, double x, int timeIndex, int&) const override { return 1000.0 * (fx + 1) + x + timeIndex; }
    double freeCurveAt(const FormulaGraph*, int curve, double x) const override { return -(curve + 1) * x; }
    int subroutineCount() const override { return static_cast<int>(subroutineCode.size()); }
    SubroutineEntry subroutine(int index) override
    {
        CompileOutcome& outcome = subroutineCode[index];
        return {&outcome.code, &outcome.eq, &context.subroutines[index].arguments};
    }
    int userArrayCount() const override { return static_cast<int>(arrays.size()); }
    // An index out of range gives null, whereas subroutine() expects a valid one.
    ARRAYDATA* array(int index) override
    {
        return index >= 0 && index < userArrayCount() ? &arrays[index].record : nullptr;
    }

private:
    std::vector<std::string> m_texts;
};

// One compiled formula and a way to evaluate it.
struct CompiledFormula {
    CompileOutcome outcome;
    FormulaGraph graph;
    Target target = Target::CoordinateFormula;
};

// The result is returned even when compilation failed, so a caller must look at
// outcome.eq.errorFlag before evaluating. The object lives on the heap, so pointers to its code
// and graph stay valid while the owner is passed around.
inline std::unique_ptr<CompiledFormula> compileFormula(EvalTestProject& project, const std::string& text,
                                                       Target target = Target::CoordinateFormula)
{
    auto formula = std::make_unique<CompiledFormula>();
    formula->target = target;
    formula->graph.timeGraph = target == Target::TimeFormula;
    formula->graph.freeCurveCount = 2;
    const FormulaGraph* graph = target == Target::Expression ? nullptr : &formula->graph;
    formula->outcome.line =
        CompileProgram(project.context, withCrLf(text), &formula->outcome.eq, &formula->outcome.code, graph, -1, 0);
    return formula;
}

// The graph is null under the same condition as in compileFormula, so the code runs with the kind
// of graph it was compiled for.
inline double evaluate(Evaluator& evaluator, CompiledFormula& formula, double x, int timeIndex = -1)
{
    EvalRequest request;
    request.code = &formula.outcome.code;
    request.equation = &formula.outcome.eq;
    request.graph = formula.target == Target::Expression ? nullptr : &formula.graph;
    request.x = x;
    request.timeIndex = timeIndex;
    evaluator.Evaluate(request);
    return request.result;
}

} // namespace formula::testing
