#pragma once
// The evenly spaced abscissas of a formula with its own points, and the
// provisional points of formulas that take their abscissas from the model
// (its times or a record's grid) while the model has no data for them.
#include <cstdint>
#include <vector>

class GraphViewState;

// The most evenly spaced points a formula window gives a formula.
constexpr int32_t kMaxFormulaOwnPoints = 100001;

// `n` values from `low` to `high` in equal steps, the first exactly `low`
// and the last exactly `high`; a single value lies at `low`.
void EvenlySpacedGrid(int32_t n, double low, double high, std::vector<double>& x);

// The formulas whose abscissas follow the X limits (their own evenly spaced
// points) and that may be computed (their evaluation state not negative), in
// formula order: after new X limits they are computed again.
std::vector<int32_t> FormulasOnOwnGrid(const GraphViewState& s);

// Every formula linked to the model that waits for model data (a negative
// point count -N) takes N points of its own over the graph's X limits, all
// of value 0, until it is computed; the formula counts follow. True when a
// formula changed, and then the graph's strokes are to be built anew. A
// count beyond kMaxFormulaOwnPoints takes that many.
bool InitFormulaCurvePoints(GraphViewState& s);
