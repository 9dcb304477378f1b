#pragma once
// Between free-form lines and curves: a line read back into data values
// becomes a free curve on an X dataset of its own, and the plotted points of
// a curve become a line of the same shape.
#include "graph/FreeCurveCreation.h"
#include "graph/GraphLines.h"
#include "graph/Stroke.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GraphViewState;

namespace lines {

// The data values of a line's vertices, X rising.
struct LineValues {
    std::vector<double> x;
    std::vector<double> y;
};

// The values of free-form line `line` under the graph's axes (on the log10 |y|
// axis positive values). Equal neighbouring X values are allowed; none when
// X goes back against the direction of its first change (message 2534). A
// line drawn from right to left comes out reversed.
std::optional<LineValues> FreeLineValues(const GraphViewState& s, int32_t line);

// The request that adds `values` as one free curve named `name` on a new X
// dataset named `xName`, with the graph's default formula format, shown as
// far as the graph's hide limit allows.
FreeCurveRequest LineCurveRequest(const GraphViewState& s, LineValues values, std::string name, std::string xName);

// The check of the name typed for a new function: none when it is good,
// else the message (2238 with 2549: the name is empty or only blanks).
std::optional<std::string> CheckNewFunctionName(std::string_view name);
// The name as the dialog reads it: at most 499 characters.
std::string NewFunctionNameFromEntry(std::string_view text);

// The plotted points of a curve stroke in client pixels, none for fewer
// than two.
std::optional<std::vector<PixelPoint>> StrokeLinePoints(const CStroke& stroke);

} // namespace lines
