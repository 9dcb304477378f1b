#pragma once
// What OK of "Axis and slider limits" hands on besides the graph's own
// values: the new time multiplier to the other time graphs and coordinate
// graphs, the new X multiplier to the other coordinate graphs, and both to
// the settings of new graphs and new projects, as the dialog's boxes say.
#include "graph/SetLimitsDialogLogic.h"

#include <vector>

class AppSettings;

namespace frame {
class OptionsGraph;
}

namespace graph {

// `others` are the open graphs other than the dialog's. A time graph that
// takes a new time multiplier is redrawn at once; a coordinate graph that
// takes a new X multiplier too. Writing a program default marks the defaults
// to be written at exit.
void HandOnMultipliers(const ApplyBoxes& boxes, bool timeGraph, double timeMultiplier, double xMultiplier,
                       const std::vector<frame::OptionsGraph*>& others, AppSettings& settings);

} // namespace graph
