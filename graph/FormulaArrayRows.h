#pragma once
// One graph's rows of the built-in arrays XF and FA, which a formula reads
// by graph, formula and point: XF holds the X values each formula is computed
// at, FA the values computed. The rows point into the graph's own data
// (never copies), so they are taken anew before every access.
#include "graph/CurvePipeline.h"

#include <vector>

namespace formula {
struct ARRAYDATA;
}

// Points `rows` at each formula's row of array `which` (formula::ArrXF or
// ArrFA), null for a formula without points and past the graph's formulas
// up to `width` entries. The caller holds the data lock.
void FillFormulaRows(CurvePipeline& pipeline, int which, int width, std::vector<void*>& rows);

// Sets the third extent and the element type of `array` (XF or FA) to those
// of formula j's row. The caller holds the data lock.
void DescribeFormulaRow(CurvePipeline& pipeline, int j, formula::ARRAYDATA& array);
