#pragma once
// Choosing which model functions a graph shows: the list the user picks
// from, and what the graph does with the choice: new drawn functions get a
// look of their own, the legend is marked and the axes are rescaled as the
// graph's settings ask.
#include "graph/GraphModelData.h"
#include "graph/GraphViewState.h"

#include <string>
#include <vector>

// One entry per model function of the graph's kind: "%d\t%s" of its number
// + 1 and its name.
std::vector<std::string> ModelFunctionEntries(const GraphModelData& data, bool timeGraph);

// How the graph is brought up to date after a choice.
enum class ChoiceScaling { RecalcPlotRect, RescaleX, RescaleY, RescaleBoth };

// The scaling after the drawn curves changed, or not, as the axes' settings
// for curve changes ask.
ChoiceScaling ScalingAfterCurveChange(const GraphViewState& s, bool drawnChanged);

// Shows the functions `chosen` (kept in ascending order, without repeats and
// numbers outside 0 .. familyCount - 1, at most 2000): the list, its slots
// and the curve count follow; every function drawn now that was not before
// takes a format distinct from the shown curves.
ChoiceScaling ApplyModelFunctionChoice(GraphViewState& s, std::vector<int32_t> chosen, int32_t familyCount);
