#pragma once
// The handler functions of the special built-ins, by group (internal to
// SpecialBuiltIns*.cpp; SpecialBuiltIns.cpp installs them).

#include "formula/Evaluator.h"

namespace formula::special {

// SpecialIntegration.cpp: Int, Int2, Inti, Inti2 and Intw, Intw2.
EvalStatus IntegrateHandler(Evaluator& evaluator, Activation& activation, int opcode, int position);
EvalStatus IntegrateOscillatoryHandler(Evaluator& evaluator, Activation& activation, int opcode, int position);

// SpecialSums.cpp: Sum, Iter, Sum2, Root and Root2.
EvalStatus SumHandler(Evaluator& evaluator, Activation& activation, int opcode, int position);
EvalStatus SumWithStepHandler(Evaluator& evaluator, Activation& activation, int opcode, int position);
EvalStatus RootHandler(Evaluator& evaluator, Activation& activation, int opcode, int position);

// SpecialArrays.cpp: Invert, Size, Size2, Find, Find2, Hist, Hist2.
EvalStatus InvertHandler(Evaluator& evaluator, Activation& activation, int opcode, int position);
EvalStatus SizeHandler(Evaluator& evaluator, Activation& activation, int opcode, int position);
EvalStatus SizeOfDimensionHandler(Evaluator& evaluator, Activation& activation, int opcode, int position);
EvalStatus FindHandler(Evaluator& evaluator, Activation& activation, int opcode, int position);
EvalStatus HistogramHandler(Evaluator& evaluator, Activation& activation, int opcode, int position);

} // namespace formula::special
