#pragma once
#include "core/GraphCurveRecords.h"

// Sizes of the main frame's style tables that the indices of a curve format
// point into.
inline constexpr int kPaletteColorCount = 13;
inline constexpr int kLineWidthCount = 10;
inline constexpr int kLineStyleCount = 5;
inline constexpr int kSymbolShapeCount = 6;
inline constexpr int kSymbolInteriorCount = 2;
inline constexpr int kSymbolSizeCount = 9;
inline constexpr int kSymbolEdgeCount = 4;

// The formats that new curves of a graph take: model functions and XTDATA
// curves, formulas and the free curves that users create, and the free curves
// that the elementary analysis creates.
CURVEFORMAT DefaultModelFormat();
CURVEFORMAT DefaultFormulaFormat();
CURVEFORMAT DefaultFreeCurveFormat();

// Moves every style index into the range of its table, so that a format read
// from a file or the clipboard never indexes past a table.
void ClampStyleIndices(CURVEFORMAT& format);
