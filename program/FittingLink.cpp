/*
 * Searches the fitting functions in order and returns the index of the first one the program
 * feeds.
 */
#include "program/FittingLink.h"

namespace program {

int FitFunctionOfProgram(const FitState& state, int graph, int formula, int subroutine,
                         const std::function<const formula::OPDATA*(int graph, int formula)>& codeOf)
{
    for (int k = 0; k < static_cast<int>(state.functions.size()); ++k) {
        const FitFunction& function = state.functions[static_cast<size_t>(k)];
        if (!function.isFormula())
            continue;
        // A formula document is matched by graph and curve alone, so codeOf is called only for a
        // subroutine.
        if (formula >= 0) {
            if (function.graph == graph && function.curve == formula)
                return k;
            continue;
        }
        const formula::OPDATA* code = codeOf ? codeOf(function.graph, function.curve) : nullptr;
        // The index is checked against subDepends first; an index past its end counts as not
        // called.
        if (code && subroutine >= 0 && static_cast<size_t>(subroutine) < code->subDepends.size() &&
            code->subDepends[static_cast<size_t>(subroutine)] != 0)
            return k;
    }
    return -1;
}

} // namespace program
