// libFuzzer target: any text through the compiler, as a formula of a
// coordinate or time graph, a subroutine or an expression. The compiler must
// never crash and must leave a consistent code object.

#include "formula/testing/FakeFormulaContext.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace formula;
using namespace formula::testing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static FakeFormulaContext project = [] {
        FakeFormulaContext c;
        c.globals = {"g"};
        c.globalValues = {1.0};
        c.userArrays = {{"V", 1}, {"M", 2}};
        c.dlls = {{"dval", 2, true}, {"daddr", -1, true}, {"dgone", 1, false}};
        c.addSubroutine("sv", "a, loc(r)", {kFormalValue, kFormalReference});
        c.addSubroutine("sa", "v[], f()", {kFormalFirstArray, static_cast<std::uint8_t>(kFormalFirstFunction + 1)});
        c.initialiserDimensions = 0;
        return c;
    }();
    Target target = static_cast<Target>(data[0] % 3);
    int subroutine = (data[0] / 3) % 3 - 1; // -1, 0 or 1
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    CompileOutcome r;
    FormulaGraph graph;
    graph.timeGraph = target == Target::TimeFormula;
    graph.freeCurveCount = 1;
    const FormulaGraph* g = target == Target::Expression ? nullptr : &graph;
    r.line = CompileProgram(project, text, &r.eq, &r.code, g, subroutine, data[0] & 0x80 ? 1 : 0);
    if (r.eq.errorFlag)
        return 0;
    // A compiled program is runnable: its counts are the lengths of their
    // tables (none wrapped), every argument address is bound and every
    // segment and block position lies inside the code.
    const OPDATA& c = r.code;
    if (c.nInstr <= 0 || c.argPtrs.size() != c.argSlots.size() ||
        static_cast<size_t>(c.nInstr) != c.instructions.size() || static_cast<size_t>(c.nSegments) != c.segEnd.size() ||
        static_cast<size_t>(c.nXBlocks) != c.xBlockEnd.size())
        std::abort();
    for (double* p : c.argPtrs)
        if (!p)
            std::abort();
    for (int slot : c.argSlots)
        if (slot < 0 || slot >= c.nSlots)
            std::abort();
    for (int k = 0; k < c.nSegments; ++k)
        if (c.segEnd[k] > c.nInstr || c.segJumpPc[k] > c.nInstr || c.segJumpSeg[k] > c.nSegments)
            std::abort();
    for (int j = 0; j < c.nXBlocks; ++j)
        if (c.xBlockEnd[j] >= c.nInstr)
            std::abort();
    return 0;
}
