// libFuzzer target: any text compiled as the formula of a coordinate graph
// (or as an expression) and evaluated along a curve twice, through the curve
// path (blocks of points where the code allows) and by single evaluations.
// The values, the value table, the parameters and the array afterwards must
// agree bit for bit. Texts with loops or with the iterating built-ins are
// left out: they could run for as long as they like.

#include "formula/testing/CurveTestProject.h"

#include "formula/RandomGenerator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace formula;
using namespace formula::testing;

namespace {

struct Run {
    std::vector<std::uint64_t> values, table, globals, array;
    std::int32_t errorLine = 0, errorSource = 0;
};

const std::vector<double>& abscissas()
{
    static const std::vector<double> xs = [] {
        const double inf = std::numeric_limits<double>::infinity();
        std::vector<double> v = {1, 0, -0.0, -1, 2, 3, 0.5, 1e-310, 1e300, -1e300, inf, -inf, std::nan(""), 4};
        while (v.size() < 70)
            v.push_back(-7.0 + 0.21 * static_cast<double>(v.size()));
        return v;
    }();
    return xs;
}

std::optional<Run> evaluate(const std::string& text, Target target, bool asCurve)
{
    auto project = makeCurveProject();
    auto formula = compileFormula(*project, text, target);
    if (formula->outcome.eq.errorFlag)
        return std::nullopt;
    Evaluator evaluator(*project);
    threadRandomGenerator().seed(1);
    EvalRequest request = requestFor(*formula);
    const std::vector<double>& xs = abscissas();
    std::vector<double> out(xs.size());
    if (asCurve) {
        evaluator.EvaluateSequence(request, xs.data(), out.data(), xs.size());
    } else {
        for (std::size_t i = 0; i < xs.size(); ++i) {
            request.x = xs[i];
            evaluator.Evaluate(request);
            out[i] = request.result;
        }
    }
    Run run;
    for (double v : out)
        run.values.push_back(bits(v));
    // The variables of the table. Temporaries are left out: the curve path
    // computes the instructions that give the same value at every point once,
    // also those of a branch that no point runs, whose temporaries single
    // evaluations never write (and no code reads before writing).
    const OPDATA& code = formula->outcome.code;
    std::vector<bool> temporary(static_cast<std::size_t>(code.nSlots), false);
    for (const Instruction& instruction : code.instructions)
        if (instruction.resultSlot >= 0 && instruction.resultSlot < code.nSlots)
            temporary[instruction.resultSlot] = true;
    for (int slot = 0; slot < code.nSlots; ++slot)
        if (!temporary[slot])
            run.table.push_back(bits(code.values[slot]));
    for (double v : project->context.globalValues)
        run.globals.push_back(bits(v));
    for (int i = 0; i < 5; ++i)
        run.array.push_back(bits(project->element(0, i)));
    run.errorLine = code.errorLine;
    run.errorSource = code.errorSource;
    return run;
}

bool mayRunLong(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* word : {"while", "sum", "iter", "int", "root", "hist", "find", "invert", "size", "message"})
        if (text.find(word) != std::string::npos)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > 300)
        return 0;
    const Target target = data[0] & 1 ? Target::Expression : Target::CoordinateFormula;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (mayRunLong(text))
        return 0;
    const std::optional<Run> single = evaluate(text, target, false);
    if (!single)
        return 0;
    const std::optional<Run> curve = evaluate(text, target, true);
    if (!curve || curve->values != single->values || curve->table != single->table ||
        curve->globals != single->globals || curve->array != single->array || curve->errorLine != single->errorLine ||
        curve->errorSource != single->errorSource)
        std::abort();
    return 0;
}
