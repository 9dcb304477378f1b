#pragma once
// Keeping the look of a new curve apart from the curves a graph shows: the
// comparison of two curve formats, the test against every shown curve, and
// the choice of a colour, line appearance or symbol that few shown curves
// use.
#include "graph/GraphViewState.h"

#include <cstdint>
#include <vector>

// The four kinds of curve in the order of their selection numbers.

// Whether two curves look different: their line shown or not, its colour,
// width and style, and, when both show symbols, shape, interior (shapes that
// have one), size and edge.
bool FormatsDiffer(const CURVEFORMAT& a, const CURVEFORMAT& b);

// The formats of the shown curves of the graph other than curve `number` of
// `kind` and the curves of that kind listed in `ignored`.
std::vector<CURVEFORMAT> OtherShownFormats(const GraphViewState& s, CurveKind kind, int32_t number,
                                           const std::vector<int32_t>& ignored);

// Whether `format` looks different from every other shown curve.
bool IsFormatDistinct(const GraphViewState& s, CurveKind kind, int32_t number, const CURVEFORMAT& format,
                      const std::vector<int32_t>& ignored);

// The colour of a connected curve: the first of the colours 1, 2, 3, 0 that no
// other connected curve uses (curves told apart by their symbols not
// counted), else the least used of them.
void ChooseLineColour(const std::vector<CURVEFORMAT>& others, CURVEFORMAT& format);

// The line appearance of a connected curve of format's colour that the
// other connected curves of that colour use least (curves told apart by
// their symbols not counted).
void ChooseLineAppearance(const std::vector<CURVEFORMAT>& others, CURVEFORMAT& format);

// Makes `format` distinct from the other shown curves when it is not: a
// connected curve gets a colour and the least used line appearance of that
// colour, a curve of symbols alone the least used colour and shape.
void PickDistinctFormat(const GraphViewState& s, CurveKind kind, int32_t number, CURVEFORMAT& format,
                        const std::vector<int32_t>& ignored);
