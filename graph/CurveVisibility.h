#pragma once
// Hiding a formula curve while it keeps its look, and showing it again in
// its place: a hidden curve has its line and symbol codes negated and is out
// of the graph's drawing order.
#include "graph/GraphViewState.h"

// Formula j is drawn (in the drawing order).
bool FormulaShown(const GraphViewState& s, int32_t j);
// Takes formula j out of the drawing order, its codes negated; false when it
// was not shown.
bool HideFormula(GraphViewState& s, int32_t j);
// Puts formula j back before the next shown curve that follows it in the
// curve order (or at the end), its codes positive; a formula without line
// and symbols gets symbols when `abscissaCount` is at most 1, else a line.
// False when it was shown already.
bool ShowFormula(GraphViewState& s, int32_t j, int32_t abscissaCount);
