/*
 * Supplies the parameter dialog with the rows of one program and finds which fitting function, if
 * any, a formula is.
 */
#include "program/LocalParameters.h"

#include <algorithm>

namespace program {

int FittingFunctionOf(const FitState& state, int graph, int formula)
{
    for (size_t k = 0; k < state.functions.size(); ++k)
        if (state.functions[k].graph == graph && state.functions[k].curve == formula)
            return static_cast<int>(k);
    return -1;
}

ParameterList LocalParameterList(const formula::EQDATA& record, const formula::LocalValues& live,
                                 const std::vector<PARMFITDATA>* fitRecords, const PARMFITDATA& fitTemplate)
{
    // The live values go into a copy, so the stored record keeps its own.
    formula::EQDATA current = record;
    formula::TakeLiveValues(current, live);
    // The clamp keeps the range below inside the array: a count of -1 gives no rows.
    const int count = std::clamp(current.localCount, 0, formula::kMaxLocalParameters);
    std::vector<formula::PARMDATA> rows(current.locals.begin(), current.locals.begin() + count);
    return ParameterList(std::move(rows), true, fitRecords != nullptr,
                         fitRecords ? *fitRecords : std::vector<PARMFITDATA>{}, fitTemplate);
}

} // namespace program
