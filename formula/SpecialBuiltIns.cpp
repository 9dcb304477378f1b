/*
 * Connects opcodes to handler functions through one constant table, which installing and removing
 * both walk, so a new built-in needs just a new row.
 */
#include "formula/SpecialBuiltIns.h"

#include "formula/Opcodes.h"
#include "formula/SpecialHandlers.h"

namespace formula {

using namespace special;

namespace {

struct Binding {
    int opcode;
    SpecialHandler handler;
};

// Variants can share a handler, which then tells them apart by the opcode it is passed, as
// FindHandler does for OpFind2.
constexpr Binding kBindings[] = {
    {OpInvert, &InvertHandler},
    {OpSize, &SizeHandler},
    {OpSize2, &SizeOfDimensionHandler},
    {OpInt, &IntegrateHandler},
    {OpInt2, &IntegrateHandler},
    {OpInti, &IntegrateHandler},
    {OpInti2, &IntegrateHandler},
    {OpIntw, &IntegrateOscillatoryHandler},
    {OpIntw2, &IntegrateOscillatoryHandler},
    {OpSum, &SumHandler},
    {OpSum2, &SumWithStepHandler},
    {OpIter, &SumHandler},
    {OpRoot, &RootHandler},
    {OpRoot2, &RootHandler},
    {OpFind, &FindHandler},
    {OpFind2, &FindHandler},
    {OpHist, &HistogramHandler},
    {OpHist2, &HistogramHandler},
};

} // namespace

void InstallSpecialBuiltIns()
{
    for (const Binding& binding : kBindings)
        SetSpecialHandler(binding.opcode, binding.handler);
}

void RemoveSpecialBuiltIns()
{
    // A null handler stands for the evaluator's own "not available" one.
    for (const Binding& binding : kBindings)
        SetSpecialHandler(binding.opcode, nullptr);
}

} // namespace formula
