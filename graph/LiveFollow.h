#pragma once
// A graph's share of taking over new model data: its time window and current
// time follow the newest time, its f(x=const,t) curves and formula curves
// grow by the new points (or are computed anew when the data changed), and it
// decides how it is to be redrawn. The window does what the decision says.
#include "frame/FollowTime.h"
#include "frame/LiveGraph.h"
#include "graph/CurvePipeline.h"

// How a graph is redrawn after new data.
enum class GraphRedraw {
    None,           // it stays as it is
    Redraw,         // new strokes on the same limits
    MoveTimeMarker, // the limits and curves stay; only the current-time marker moves
    RescaleX,
    RescaleY,
    RescaleBoth,
};

// Brings the graph's current time to `t` and, with Auto on, moves a time
// graph's window after it (see frame::FollowCurrentTime). True when the
// window moved. The slider range is asked of the store when t leaves it.
bool TimeToSliderPos(GraphViewState& s, GraphModelData& data, double t);

// The graph's part of CMainFrame::UpdateGraphsFromModelData. `rescaleX`: the
// graph is the one of its synchronised group that rescales X.
GraphRedraw TakeOverModelData(CurvePipeline& pipeline, const frame::ModelDataTakeOver& update, bool rescaleX);

// Whether the graph's X axis rescales after an update of this mode.
bool WantsXRescale(CurvePipeline& pipeline, int32_t mode);
