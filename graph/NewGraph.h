#pragma once
// A new graph window's state from the project's settings and the time state
// the main frame keeps for new graphs.
#include "core/DefaultSettings.h"
#include "frame/GraphRegistry.h"
#include "graph/GraphViewState.h"

class ModelHost;

struct NewGraphSettings {
    bool timeGraph = true;
    int32_t familyCount = 0;   // model functions of the graph's kind
    DefaultSettings project;   // the project's copy of the settings of new graphs
    frame::SyncDefaults sync;  // the time bar's check boxes
    frame::SliderState slider; // limits and current time for new graphs
};

// Sets everything a new graph takes from its settings: kind, model function
// slots, synchronisation switches, legend font, axis records (a graph of time
// functions shows the time multiplier on its X axis), options, limits and
// current time.
void InitNewGraph(GraphViewState& state, const NewGraphSettings& settings);

// Fills the main frame's limits for new graphs: where they are empty, the
// time window from the model's time range (the current time becomes the last
// stored time, or the model's next output time) and the X window of
// coordinate graphs from the model's coordinates and the stored nodes; and
// always the slider from the model's time range, the current time within it.
void FillNewGraphLimits(ModelHost& host, bool tSync, frame::SliderState& slider);
