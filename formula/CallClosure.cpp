/*
 * Finds reached subroutines by a depth-first walk over the direct-call flags, with an explicit
 * stack instead of recursion, and folds flags by OR, so a fold can set a flag but not clear one.
 */
#include "formula/CallClosure.h"

#include <algorithm>

namespace formula {

std::vector<std::uint8_t> ReachableSubroutines(const OPDATA& code, int subroutineCount,
                                               const SubroutineCodeLookup& codeOf)
{
    std::vector<std::uint8_t> reached(static_cast<size_t>(subroutineCount), 0);
    std::vector<int> stack;
    auto pushCallees = [&](const OPDATA& caller) {
        // A caller's table may be shorter than the subroutine count; entries it lacks count as no
        // call.
        int known = std::min(subroutineCount, static_cast<int>(caller.subDepends.size()));
        for (int t = 0; t < known; ++t)
            if (caller.subDepends[t] && !reached[t])
                stack.push_back(t);
    };
    pushCallees(code);
    while (!stack.empty()) {
        int s = stack.back();
        stack.pop_back();
        // A number can be on the stack twice: if `code` calls 0 and 1, and 1 calls 0, the stack
        // holds 0, 0 after 1 is popped. Marking before expanding is what ends cycles.
        if (reached[s])
            continue;
        reached[s] = 1;
        // The callees of `code` were pushed before the loop, so meeting it again on a cycle only
        // marks it.
        if (const OPDATA* callee = codeOf(s); callee && callee != &code)
            pushCallees(*callee);
    }
    return reached;
}

// `subDepends` is left alone, so it still names direct calls only.
void FoldCalleeFlags(OPDATA& code, const OPDATA& callee)
{
    auto merge = [](std::vector<std::uint8_t>& into, const std::vector<std::uint8_t>& from) {
        for (size_t i = 0; i < into.size() && i < from.size(); ++i)
            into[i] |= from[i];
    };
    merge(code.fxDepends, callee.fxDepends);
    merge(code.ftDepends, callee.ftDepends);
    merge(code.arrayRead, callee.arrayRead);
    merge(code.arrayWritten, callee.arrayWritten);
    code.usesGraphVariables |= callee.usesGraphVariables;
    code.usesX |= callee.usesX;
    code.usesT |= callee.usesT;
    code.usesTimeNumber |= callee.usesTimeNumber;
    code.usesVolatileFunctions |= callee.usesVolatileFunctions;
    code.usesGlobals |= callee.usesGlobals;
    code.callsDll |= callee.callsDll;
    code.writesArrays |= callee.writesArrays;
    code.writesByReference |= callee.writesByReference;
    code.writesGlobals |= callee.writesGlobals;
    code.passesGlobalLoc |= callee.passesGlobalLoc;
}

} // namespace formula
