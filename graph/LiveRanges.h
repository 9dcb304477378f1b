#pragma once
// Which stored data a graph can show: whether the model data reach into its
// X window and its current time is a stored one, which formulas and free
// curves have data there, the visible index ranges of the stored times, of
// each layer's nodes and of each X dataset, and the stored time nearest to
// the current time. They run at every stroke build and at every tick of a
// running simulation, so the ranges are found from the previous ones by
// interpolation and short stepping instead of a scan.
#include "graph/GraphModelData.h"
#include "graph/GraphViewState.h"

#include <optional>

// The model data intersect the X window (time graph: the stored times;
// coordinate graph: the model's grid, when the current time is a stored
// one). Sets m_liveTimeInView (the current time is valid) and m_pointWindow
// (model data in the window and some model curve plotted). Only tries the
// data lock: when it is busy the results of the last check stand. While an
// import fills the store, nothing is in the window.
bool CheckLiveTimeWindow(GraphViewState& s, GraphModelData& data);

// Some formula has data to draw. Sets each formula's has-data word
// (m_formulaHasData), each free curve's shown flag (m_freeCurveFlags: its X
// dataset overlaps the X window) and m_liveFormulaWords (some formula, some
// free curve). Tries the lock as CheckLiveTimeWindow does.
bool CheckLiveFormulas(GraphViewState& s, GraphModelData& data);

// The visible range of the stored times (time graphs) and the stored time
// nearest to the current time with its other neighbour; all -1 without
// stored times. The caller holds the data lock. `logTimeScale`: the times
// are spaced logarithmically, which guides the first guess.
void UpdateVisibleTimeRange(GraphViewState& s, const GraphModelData& data, bool logTimeScale);

// Coordinate graphs with a valid current time index: each layer's visible
// node range at that time. The caller holds the data lock.
void UpdateVisibleXRange(GraphViewState& s, const GraphModelData& data);

// A coordinate graph finds the stored time of its current time afresh
// (after new data, or when made from a record, whose index the store need
// not have) and each layer's visible node range at it. The caller holds the
// data lock.
void FindCurrentStoredTime(GraphViewState& s, const GraphModelData& data);

// The visible index range of X dataset `dataset`.
void UpdateXDatasetVisibleRange(GraphViewState& s, int dataset);

// The X windows of all X datasets.
void UpdateXDatasetVisibleRanges(GraphViewState& s);

// A coordinate graph's current time index names a stored time and its
// current time is a stored one, so the graph shows the profiles there. The
// caller holds the data lock.
bool CurrentTimeStored(const GraphViewState& s, const GraphModelData& data);

// The stored time that a coordinate graph shows: the one at its current
// time index while its current time is a stored one and the model's grid
// meets its X window; none otherwise and in time graphs. The caller holds the
// data lock.
std::optional<double> StoredCurrentTime(const GraphViewState& s, const GraphModelData& data);

// Whether a shown model function, or in a time graph an f(x=const,t) curve,
// has its line or symbols shown.
bool ModelCurvesShown(const GraphViewState& s);

// Whether two increasing times are stored.
bool TwoIncreasingTimes(const GraphModelData& data);
