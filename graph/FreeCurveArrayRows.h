#pragma once
// One graph's rows of the built-in arrays XC and FC, which a formula reads by
// graph, free curve and point: XC holds each free curve's X values (those of
// its X dataset), FC its values. Like the formula rows they point into the
// graph's own data and are taken anew before every access; a free curve is
// also read as a function through FreeCurveOf.
#include "formula/DatasetViews.h"

#include <vector>

namespace formula {
struct ARRAYDATA;
}

class GraphViewState;

// Points `rows` at each free curve's row of array `which` (formula::ArrXC or
// ArrFC), null past the graph's free curves up to `width` entries.
void FillFreeCurveRows(const GraphViewState& s, int which, int width, std::vector<void*>& rows);

// Sets the third extent and the element type of `array` (XC or FC) to those
// of free curve j's row.
void DescribeFreeCurveRow(const GraphViewState& s, int j, formula::ARRAYDATA& array);

// Free curve `curve` (0-based) of the graph; empty when there is none.
formula::FreeCurveData FreeCurveOf(const GraphViewState& s, int curve);
