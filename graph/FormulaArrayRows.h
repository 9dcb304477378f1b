#pragma once
// One graph's rows of the built-in arrays that a formula reads by graph,
// curve and point: XC and FC the X and Y values of each free curve, XF the X
// values each formula is computed at and FA the values computed. The rows
// point into the graph's own data (never copies), so they are taken anew
// before every access.
#include "formula/DatasetViews.h"
#include "graph/CurvePipeline.h"

#include <vector>

namespace formula {
struct ARRAYDATA;
}

// The graph's number of rows of array `which`: its free curves for XC and
// FC, its formulas for XF and FA.
int CurveRowCount(CurvePipeline& pipeline, int which);

// Points `rows` at each curve's row of array `which` (formula::ArrXC, ArrFC,
// ArrXF or ArrFA), null for a curve without points and past the graph's
// curves up to `width` entries. The caller holds the data lock.
void FillFormulaRows(CurvePipeline& pipeline, int which, int width, std::vector<void*>& rows);

// Sets the third extent and the element type of `array` (XC, FC, XF or FA)
// to those of curve j's row. The caller holds the data lock.
void DescribeFormulaRow(CurvePipeline& pipeline, int j, formula::ARRAYDATA& array);

// Free curve `curve` (0-based) of the graph as a formula reads it through the
// free-curve source: its X dataset's values beside its own; empty when there
// is none.
formula::FreeCurveData FreeCurveOf(const GraphViewState& s, int curve);
